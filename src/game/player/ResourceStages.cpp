/*
 * Builds and starts the tweens that animate a tree stage by stage and a leaf as it appears.
 * TreeBehaviour::Play goes through ResourceStage to StageAnimation::Plan, which creates one
 * sequence and lets each block animation insert its tweens, with particle bursts added beside
 * them. Tween callbacks hold weak references, because the tweens run on without their owner.
 * Planning a stage needs a current tween runner and throws without one, while a leaf just skips
 * its animation.
 */
#include "game/player/ResourceStages.hpp"

#include <stdexcept>

#include "platform/core/Random.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace Tw = Platform::Tweening;

namespace {

Tw::TweenRunner& Runner() {
    Tw::TweenRunner* runner = Tw::TweenRunner::Current();
    if (runner == nullptr) throw std::logic_error("No tween runner is running.");
    return *runner;
}

}  // namespace

void AStageBlockAnimation::CreateParticle(Platform::Render::ParticleSystem& system) {
    Platform::Random& random = Platform::Random::Shared();
    for (const auto& target : _target) {
        const Platform::Transform* transform = target.Get();
        if (transform == nullptr) continue;
        // The random offset is drawn once per target, so the whole burst leaves from a single spot
        // at most 0.33 from the part.
        system.Emit(random.Range(4, 10), transform->GetPosition() + random.InsideUnitSphere() * 0.33f);
    }
}

void ScaleStageBlockAnimation::Plan(Tw::SequenceRef& sequence, float delay) {
    for (const auto& target : _target) {
        if (!target) continue;
        // The callback looks the part up on each update, so one destroyed midway is simply left
        // alone.
        Tw::TweenRef tween =
            Runner().To(_vector.StartValue, _vector.EndValue, _vector.Duration, [target](Platform::Vector3 scale) {
                if (auto* t = target.Get()) t->SetLocalScale(scale);
            });
        // The scale is played once: only the values, duration, ease and start delay come from the
        // settings.
        tween.SetEase(_vector.Ease).SetLoops(1, Tw::LoopType::Restart);
        // Tweens are inserted at 0, so the spacing has to go into their own delay: with a start
        // delay of 0.1 and a spacing of 0.2, the third block starts at 0.1 + 0.4 = 0.5 s.
        tween.SetDelay(_vector.StartDelay + delay).SetEndDelay(0.0f).SetUnscaledTime(false);
        sequence.Insert(0.0f, tween);
    }
}

void ScaleStageBlockAnimation::Reset() {
    // Parts return to scale one, whatever the tween's start value was.
    for (const auto& target : _target)
        if (auto* t = target.Get()) t->SetLocalScale(Platform::Vector3::One());
}

void ShakeStageBlockAnimation::Plan(Tw::SequenceRef& sequence, float) {
    for (const auto& target : _target) {
        if (!target) continue;
        std::optional<Tw::TweenRef> tween = ShakeTarget(target, _shakeType, _settings);
        // No tween comes back when there is nothing to shake, for example for a shake type outside
        // the known ones.
        if (!tween) continue;
        tween->SetDelay(_settings.StartDelay).SetEndDelay(_settings.EndDelay).SetUnscaledTime(_settings.UnscaledTime);
        sequence.Insert(0.0f, *tween);
    }
}

void ShakeStageBlockAnimation::Reset() {
    for (const auto& target : _target)
        if (auto* t = target.Get()) t->SetLocalRotation(Platform::Quaternion::Identity());
}

Tw::SequenceRef StageAnimation::Plan(ParticlesContext* particles) {
    Tw::SequenceRef sequence = Runner().Sequence();
    sequence.SetLoops(1, Tw::LoopType::Restart);
    sequence.SetEase(Tw::Ease::Linear);
    for (std::size_t i = 0; i < BlockAnimations.size(); ++i) {
        const std::shared_ptr<AStageBlockAnimation>& block = BlockAnimations[i];
        if (!block) continue;
        // The position in the list counts, so an empty entry still leaves its gap in time.
        const float delay = _delayBetweenAnimations * static_cast<float>(i);
        block->Plan(sequence, delay);
        // The burst gets the block's spacing only, not the start delay from its tween settings.
        if (block->Particle() != EResourceParticle::None && particles != nullptr)
            particles->CreateParticleAt(sequence, block, delay);
    }
    return sequence;
}

void StageAnimation::Reset() {
    for (const auto& block : BlockAnimations)
        if (block) block->Reset();
}

Tw::SequenceRef ResourceStage::Plan(int index, ParticlesContext* particles) {
    if (index < 0 || index >= Length()) throw std::out_of_range("No stage " + std::to_string(index));
    return _animations[static_cast<std::size_t>(index)].Plan(particles);
}

void ResourceStage::Reset(int index) {
    if (index == -1) {
        for (StageAnimation& stage : _animations) stage.Reset();
        return;
    }
    if (index < 0 || index >= Length()) throw std::out_of_range("No stage " + std::to_string(index));
    _animations[static_cast<std::size_t>(index)].Reset();
}

void TreeBehaviour::Play(ParticlesContext* particles) {
    if (_index >= _stage.Length()) return;
    // The index moves on only after planning succeeded, so a throw leaves the same stage next.
    _stage.Plan(_index, particles);
    ++_index;
}

void TreeBehaviour::Rewind() {
    _stage.Reset(-1);
    _index = 0;
}

void LeafBehaviour::OnEnable() {
    Tw::TweenRunner* runner = Tw::TweenRunner::Current();
    // Without a runner the leaf keeps the scale it has.
    if (runner == nullptr) return;
    auto self = Platform::Weak<Platform::Transform>::From(&GetTransform());
    Tw::TweenRef tween = runner->To(_scale.StartValue, _scale.EndValue, _scale.Duration, [self](Platform::Vector3 v) {
        if (auto* t = self.Get()) t->SetLocalScale(v);
    });
    // Unlike a stage's scale block, the leaf follows all its settings, including cycles, end delay
    // and unscaled time.
    tween.SetEase(_scale.Ease).SetLoops(_scale.Cycles, _scale.CycleMode);
    tween.SetDelay(_scale.StartDelay).SetEndDelay(_scale.EndDelay).SetUnscaledTime(_scale.UnscaledTime);
}

}  // namespace Ecs::Game
