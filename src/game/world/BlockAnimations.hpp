#pragma once
// The parts of a static resource move when one of its stages is spent: turn, scale or shake in a short
// authored sequence while particles fly. Key frames are shared authored assets holding no playback
// state; a resource's parts stay where the last animation left them until its behaviour's Clear.

#include <memory>
#include <optional>
#include <vector>

#include "game/world/GameIds.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Game {

using TargetList = std::vector<Platform::Weak<Platform::Transform>>;

// Tween settings of a 3D value.
struct VectorTweenSettings {
    Platform::Vector3 StartValue{};
    Platform::Vector3 EndValue{};
    float Duration = 0.0f;
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Unset;
    int Cycles = 1;
    Platform::Tweening::LoopType CycleMode = Platform::Tweening::LoopType::Restart;
    float StartDelay = 0.0f;
    float EndDelay = 0.0f;
    bool UnscaledTime = false;
};

struct ShakeSettings {
    Platform::Vector3 Strength{1.0f, 1.0f, 1.0f};
    float Duration = 0.5f;
    float Frequency = 10.0f;
    bool FallOff = true;
    std::optional<Platform::Tweening::AnimationCurve> Curve;  // replaces the fall-off envelope
    float Asymmetry = 0.0f;
    int Cycles = 1;
    float StartDelay = 0.0f;
    float EndDelay = 0.0f;
    bool UnscaledTime = false;
};

// A shake of the target's local position (type 0), local rotation (1) or scale (2) with the settings'
// strength, duration, frequency, fall-off, asymmetry and curve; none for another type. Loops, delays
// and time scale are the caller's.
std::optional<Platform::Tweening::TweenRef> ShakeTarget(const Platform::Weak<Platform::Transform>& target,
                                                        int shakeType, const ShakeSettings& settings);

class ABlockAnimationKeyFrame {
public:
    virtual ~ABlockAnimationKeyFrame() = default;
    virtual void Plan(Platform::Tweening::SequenceRef& sequence, float delay, const TargetList& targets) = 0;
    virtual void Clear(const TargetList& targets) = 0;
    // For each target, ParticleQuantity.x to ParticleQuantity.y particles (both included) around it.
    void CreateParticle(Platform::Render::ParticleSystem& system, const TargetList& targets) const;

    EResourceParticle Particle = EResourceParticle::None;
    Int2 ParticleQuantity{};
};

class RotateBlockAnimationKeyFrame final : public ABlockAnimationKeyFrame {
public:
    void Plan(Platform::Tweening::SequenceRef& sequence, float delay, const TargetList& targets) override;
    void Clear(const TargetList& targets) override;
    VectorTweenSettings _vector;
};

class ScaleBlockAnimationKeyFrame final : public ABlockAnimationKeyFrame {
public:
    void Plan(Platform::Tweening::SequenceRef& sequence, float delay, const TargetList& targets) override;
    void Clear(const TargetList& targets) override;
    VectorTweenSettings _vector;
};

class ShakeBlockAnimationKeyFrame final : public ABlockAnimationKeyFrame {
public:
    void Plan(Platform::Tweening::SequenceRef& sequence, float delay, const TargetList& targets) override;
    void Clear(const TargetList& targets) override;
    ShakeSettings _settings;
    int _shakeType = 0;  // 0 local position, 1 local rotation, 2 scale
};

struct BlockAnimationKeyFrame {
    TargetList Targets;
    std::shared_ptr<ABlockAnimationKeyFrame> Animation;
};

// One stage's animation.
class BlockAnimation {
public:
    // A sequence that plays once by itself; particles are emitted at once while planning.
    Platform::Tweening::SequenceRef Plan(ParticlesContext* particles);
    void Clear();
    void DrawGizmos(Platform::Vector3 position) const;

    BlockId Block{};
    Platform::Vector3 ResourcePosition{};
    float _delayBetweenFrames = 0.0f;
    std::vector<BlockAnimationKeyFrame> _frames;
};

class BlockAnimationBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BlockAnimationBehaviour"; }
    // Resets every animation's parts when one was played since the last reset.
    void Clear();
    void OnDrawGizmos() override;

    std::vector<BlockAnimation> Animations;
    bool IsPlayed = false;
};

// Plays one key frame on its targets while enabled.
class PlayAnimationFrameBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "PlayAnimationFrameBehaviour"; }
    void OnEnable() override;
    void OnDisable() override;

    TargetList Targets;
    std::shared_ptr<ABlockAnimationKeyFrame> Frame;

private:
    Platform::Tweening::SequenceRef _sequence;
};

}  // namespace Ecs::Game
