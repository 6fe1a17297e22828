// Engine components as data holders: they keep what the game sets, for tests and the desktop backend.
//
// - Animator: parameters by hashed name (trigger, bool, int, float), pivot weight; `FireEvent` delivers
//   an animation event to the object's IAnimationEventReceiver behaviours in component order.
// - LineRenderer, SpriteRenderer, TextMesh, MeshFilter, Light: plain values.
// - MeshFlash: washes the mesh renderers on its object and below towards white, then fades them back.
// - NavMeshObstacle: a box (centre and size, in the object's space) and its enabled flag.
// - Shader keywords: a process-wide set of enabled global keywords.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform::Render {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void ExecuteEvent(const std::string& name) = 0;
};

class Animator : public Behaviour {
public:
    std::string TypeName() const override { return "Animator"; }
    // The engine's name hash (stable across runs; 32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    void SetTrigger(int id) { _triggers.insert(id); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { _triggers.erase(id); }
    // Whether a trigger is set and not yet consumed; ConsumeTrigger clears it (the state machine's use).
    bool IsTriggerSet(int id) const { return _triggers.count(id) != 0; }
    bool ConsumeTrigger(int id) { return _triggers.erase(id) != 0; }
    // Whether a transition the current state can take now fires on this trigger: one set while none
    // can would wait and fire late, after whatever the figure was doing.
    bool Awaits(int trigger) const;
    void SetBool(int id, bool value) { _bools[id] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    void SetInteger(int id, int value) { _ints[id] = value; }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    void SetFloat(int id, float value) { _floats[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float pivotWeight = 0.5f;
    float speed = 1.0f;
    // Calls ExecuteEvent on the object's active receivers.
    void FireEvent(const std::string& name);

    // Starts the controller at its default state (an empty controller plays nothing).
    void SetController(AnimatorController controller);
    const AnimatorController& GetController() const { return _controller; }
    // The current state's name ("" without states), and its normalized time (loops count up: 1.5 is
    // halfway through the second cycle).
    const std::string& GetCurrentStateName() const;
    float GetNormalizedTime() const { return _time; }
    // One step of `deltaTime` seconds; Update runs it on the frame's delta.
    void Step(float deltaTime);
    void Update() override;
    // Enabled again (a pooled figure spawned anew), it starts over: default state, parameters unset,
    // its parts in their own pose.
    void OnEnable() override;
    void OnDisable() override;

private:
    // A part some clip of the controller moves, with its own pose and the one a blend starts from.
    struct Bone {
        Weak<Transform> transform;
        Vector3 position, scale;
        Quaternion rotation;
        Vector3 fromPosition, fromScale;
        Quaternion fromRotation;
    };
    // A part of the same object told of each step, with its behaviour side when it has one.
    struct MoveReceiver {
        IAnimatorMoveReceiver* receiver;
        const Behaviour* behaviour;
    };
    void ResolveBones();
    void Pose(float deltaTime);
    void RestPose();
    void TellMoveReceivers();
    std::vector<Bone> _bones;
    // The object's move receivers, found again only when the hierarchy changed since.
    std::vector<MoveReceiver> _moveReceivers;
    std::uint64_t _moveReceiversAt = 0;
    std::vector<std::vector<int>> _curveBones;  // by state, then by curve of its clip: index in _bones
    bool _bonesResolved = false;
    bool _wasDisabled = false;
    float _blend = 0.0f;
    bool Passes(const AnimatorTransition& transition) const;
    float Number(int id) const;
    void Enter(int state);
    AnimatorController _controller;
    int _state = -1;
    float _time = 0.0f;
    std::set<int> _triggers;
    std::map<int, bool> _bools;
    std::map<int, int> _ints;
    std::map<int, float> _floats;
};

class LineRenderer : public Behaviour {
public:
    std::string TypeName() const override { return "LineRenderer"; }
    std::vector<Vector3> positions;
    Color startColor = Color::White();
    Color endColor = Color::White();
    void SetPosition(int index, Vector3 position);
};

class SpriteRenderer : public Behaviour {
public:
    std::string TypeName() const override { return "SpriteRenderer"; }
    std::string sprite;
    Color color = Color::White();
};

class TextMesh : public Component {
public:
    std::string TypeName() const override { return "TextMesh"; }
    std::string text;
    Color color = Color::White();
    // The height of one line in metres, before the object's scale.
    float characterSize = 0.5f;
    // Off: the text lies in the object's XY plane, read from its -Z side.
    bool faceCamera = true;
};

class MeshFilter : public Component {
public:
    std::string TypeName() const override { return "MeshFilter"; }
    std::shared_ptr<Mesh> mesh;
};

// A figure's flash as it is hit: its renderers (on this object and below, inactive ones too) wash fully
// white at once and fade back linearly over the game's time. Flashing again starts over. Disabled (a
// figure despawned into its pool) it leaves them unflashed. The renderers are looked up again only when
// the hierarchy changed since; fading allocates nothing. Without a current frame loop nothing flashes,
// since nothing would fade it.
class MeshFlash : public Behaviour {
public:
    MeshFlash() = default;
    // A copy starts unflashed.
    MeshFlash(const MeshFlash& other) : Behaviour(other) {}
    std::string TypeName() const override { return "MeshFlash"; }
    void Flash(float seconds);
    // From 1 just after a flash down to 0.
    float Amount() const { return _amount; }
    bool IsFading() const { return _fade.Active(); }
    void OnDisable() override;

protected:
    bool TakesFramePasses() const override { return false; }

private:
    void Apply(float amount);
    std::vector<Weak<MeshRenderer>> _renderers;
    std::uint64_t _renderersAt = 0;  // the hierarchy's change count they were found at
    float _amount = 0.0f;
    float _duration = 0.0f;
    Subscription _fade;
};

// A box cut out of the navigation mesh while active and enabled. Each one announces itself when it is
// first enabled; the current navigation mesh takes the announced ones at its next update and follows
// them from then on (moved, disabled, destroyed), so scene and template obstacles need no wiring.
class NavMeshObstacle : public Behaviour {
public:
    std::string TypeName() const override { return "NavMeshObstacle"; }
    void OnEnable() override;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    // Obstacles enabled since a navigation mesh last took them (the mesh empties it).
    static std::vector<Weak<NavMeshObstacle>>& Announced();
    // Set by the mesh that follows the obstacle (cleared when that mesh goes); `announced` while it
    // waits in Announced().
    bool followed = false;
    bool announced = false;
};

// The scene's sun: it shines along its object's forward axis; `sky` and `ground` light the faces turned
// up and down from the sky and the ground.
class Light : public Behaviour {
public:
    enum class Shadows { None, Hard, Soft };
    Light() { SetDrawRole(DrawRole::Light); }
    std::string TypeName() const override { return "Light"; }
    Shadows shadows = Shadows::Soft;
    int shadowResolution = 2048;
    Color color = Color::White();
    float intensity = 1.0f;
    Color sky = SceneLighting{}.sky;
    Color ground = SceneLighting{}.ground;
    SceneLighting GetLighting() const;

protected:
    bool TakesFramePasses() const override { return false; }
};

struct Shader {
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    static void ResetKeywords();
};

}  // namespace Platform::Render
