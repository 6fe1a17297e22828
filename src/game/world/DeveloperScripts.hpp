#pragma once
// Small scripts beside the game: the low-memory clean-up, two rendering switches, the curved-world
// grid preview driven by a small embedded script, a breathing scale effect, the walk-speed animator
// feeder, an animation-state message sender and a procedural sound source. None takes part in the
// entity worlds.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/extensions/SmoothedValue.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Task.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/Component.hpp"
#include "platform/script/ScriptInterpreter.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Misc {

// Frees memory in three steps 250 ms apart when the system warns; warnings within a second of the
// end of a run are ignored.
class LowMemoryManager final : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    ~LowMemoryManager() override;
    void Initialize() override;
    void Dispose() override;
    void LowMemory();
    // Unused assets only.
    static void Unload();
    int Index() const { return _index; }

private:
    Platform::Task<> ClearAll(Platform::CancellationToken token);
    void Clear();

    float _lastTime = 0.0f;
    int _index = 0;
    int _subscription = -1;
    Platform::CancellationSource _cancel;
};

class CurvedWorldBehaviour final : public Platform::Behaviour {
public:
    static constexpr const char* Keyword = "CURVED_WORLD_ENABLED";
    std::string TypeName() const override { return "CurvedWorldBehaviour"; }
    void Update() override;
    void EnableExampleFeature() { Platform::Render::Shader::EnableKeyword(Keyword); }
    void DisableExampleFeature() { Platform::Render::Shader::DisableKeyword(Keyword); }

private:
    bool _enabled = false;
};

class SetShadowResolution final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "SetShadowResolution"; }
    void Update() override;
    Platform::Weak<Platform::Render::Light> _light;
    int _resolution = 512;
};

// A scene-view preview of the world's curvature: each grid point is lifted by curvature x result^2,
// where the script computes the result from "camera", "offset", "m" and the point's "z".
class GridDrawBehaviour final : public Platform::Behaviour {
public:
    static constexpr const char* HostFunction = "pass_result_value_to_unity";
    std::string TypeName() const override { return "GridDrawBehaviour"; }
    void OnDrawGizmos() override;
    void CreateInterpreter();
    Platform::Vector3 Convert(Platform::Vector3 point);

    float _curvature = 0.0f;
    float _cameraOffset = 0.0f;
    float _cameraOffsetMultiplier = 0.0f;
    float _someOffset = 0.0f;
    Platform::Color _gridColor = Platform::Color::White();
    std::string _code = "pass_result_value_to_unity(0);";

    double Result() const { return _result; }
    bool IsOk() const { return _isOk; }
    const std::string& LastPrint() const { return _lastPrint; }
    // Compiles a changed script and sets the camera globals (the drawing's first step).
    void Prepare(float cameraZ);

private:
    std::unique_ptr<Platform::Script::ScriptInterpreter> _interpreter;
    double _result = 0.0;
    std::string _codeIn = "-1";
    bool _isOk = false;
    std::string _lastPrint = "-1";
};

// Paths between random points of a circle, their corners drawn as a ring of 100 spheres.
class NavmeshTestBehaviour final : public Platform::Behaviour {
public:
    static constexpr int RingSize = 100;
    std::string TypeName() const override { return "NavmeshTestBehaviour"; }
    // 100 random points inside a circle of _radius on the plane y = 0.
    void GeneratePoints();
    // Picks two points at least a squared distance of 0.1 apart and finds the path between them.
    void Update() override;
    const Platform::Nav::NavMeshPath* Path() const { return _path.get(); }
    void OnDrawGizmos() override;

    std::vector<Platform::Vector3> _points;
    float _radius = 10.0f;
    const std::vector<Platform::Vector3>& Corners() const { return _corners; }
    int Last() const { return _last; }

private:
    std::vector<Platform::Vector3> _corners = std::vector<Platform::Vector3>(RingSize);
    int _last = 0;
    std::unique_ptr<Platform::Nav::NavMeshPath> _path;
};

class NonUniformScaleAnimationBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "NonUniformScaleAnimationBehaviour"; }
    void Start() override;
    void Update() override;
    // The scale at the current _time.
    Platform::Vector3 Scale() const;

    float _time = 0.0f;
    float _duration = 1.0f;
    Platform::Vector3 _random{};
    Platform::Vector3 _scaleMinumum{1.0f, 1.0f, 1.0f};
    Platform::Vector3 _scaleMaximum{1.0f, 1.0f, 1.0f};
};

// Feeds the animator's "Walk" with the object's smoothed speed over its maximum speed.
class PlayerWalkBehaviour final : public Platform::Behaviour {
public:
    static const int Walk;
    std::string TypeName() const override { return "PlayerWalkBehaviour"; }
    void Start() override;
    void Update() override;
    void OnDrawGizmos() override;

    Platform::Weak<Platform::Render::Animator> _animator;
    float _maximumSpeed = 1.0f;
    int _collisionMask = ~0;

private:
    Platform::Vector3 _previousPosition{};
    Tolvar::Extensions::SmoothedValue _speed{5};
};

// A component that answers messages sent to its object by name.
class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when the method was handled.
    virtual bool OnMessage(const std::string& method, const std::string& argument) = 0;
};

// Sends a named message to the animator's object when the animator leaves the state it is placed on.
class SendMethodOnStateExitAnimationBehaviour final : public Platform::Behaviour,
                                                      public Platform::Render::IAnimatorStateExitReceiver {
public:
    enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
    std::string TypeName() const override { return "SendMethodOnStateExitAnimationBehaviour"; }
    void OnStateExit(Platform::Render::Animator& animator, const std::string& state) override;

    std::string _state;
    std::string _method;
    std::string _message;
    SendMessageOptions _options = SendMessageOptions::RequireReceiver;
};

// A filter that writes its audio source's sample buffer (interleaved channels).
class SoundGenerationBehaviour final : public Platform::Behaviour {
public:
    enum class Type : std::int32_t { None = 0, Sinus = 1, Noise = 2, Curve = 3 };
    std::string TypeName() const override { return "SoundGenerationBehaviour"; }
    void OnAudioFilterRead(std::span<float> data, int channels);

    double frequency = 440.0;
    double gain = 0.05;
    double increment = 0.0;
    double phase = 0.0;
    double sampling_frequency = 48000.0;
    Platform::Tweening::AnimationCurve _curve;
    Type _type = Type::Sinus;
    Platform::Random RandomNumber;
    float offset = 0.0f;
    float multiplier = 0.0f;
};

}  // namespace Misc
