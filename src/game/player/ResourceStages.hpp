#pragma once
// A scene-authored way to animate a resource stage by stage: a TreeBehaviour holds a ResourceStage, one
// StageAnimation per stage; a stage's block animations (scale tweens or shakes over the transforms of
// its blocks) start one after another with a fixed spacing inside one sequence, each optionally with a
// burst of resource particles at its start. TreeBehaviour.Play plays the next stage; ResourceStage.Reset
// puts blocks back. LeafBehaviour plays one scale tween each time it becomes active. Nothing of the game
// data is read; the sequences play by themselves and are not kept. Main thread only.

#include <memory>
#include <vector>

#include "game/world/BlockAnimations.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Game {

class AStageBlockAnimation : public IParticleBurst {
public:
    virtual void Plan(Platform::Tweening::SequenceRef& sequence, float delay) = 0;
    virtual void Reset() = 0;
    EResourceParticle Particle() const override { return _particle; }
    // 4 to 9 particles at each target, a little off its position.
    void CreateParticle(Platform::Render::ParticleSystem& system) override;

    EResourceParticle _particle = EResourceParticle::None;
    TargetList _target;
};

class ScaleStageBlockAnimation final : public AStageBlockAnimation {
public:
    void Plan(Platform::Tweening::SequenceRef& sequence, float delay) override;
    void Reset() override;
    VectorTweenSettings _vector;
};

class ShakeStageBlockAnimation final : public AStageBlockAnimation {
public:
    // The shake's own start delay counts; the spacing does not.
    void Plan(Platform::Tweening::SequenceRef& sequence, float delay) override;
    void Reset() override;
    ShakeSettings _settings;
    int _shakeType = 0;  // 0 local position, 1 local rotation, 2 scale, else none
};

class StageAnimation {
public:
    Platform::Tweening::SequenceRef Plan(ParticlesContext* particles);
    void Reset();

    std::vector<std::shared_ptr<AStageBlockAnimation>> BlockAnimations;
    float _delayBetweenAnimations = 0.0f;
};

class ResourceStage {
public:
    int Length() const { return static_cast<int>(_animations.size()); }
    Platform::Tweening::SequenceRef Plan(int index, ParticlesContext* particles);
    // -1 resets every stage.
    void Reset(int index);

    std::vector<StageAnimation> _animations;
    Platform::Vector3 _position{};
};

class TreeBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "TreeBehaviour"; }
    // Plays the next stage; past the last one nothing happens.
    void Play(ParticlesContext* particles);
    // A pooled tree that grows again: its parts back in place and its first stage next.
    void Rewind();
    int Next() const { return _index; }

    ResourceStage _stage;

private:
    int _index = 0;
};

class LeafBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "LeafBehaviour"; }
    void OnEnable() override;
    VectorTweenSettings _scale;
};

}  // namespace Ecs::Game
