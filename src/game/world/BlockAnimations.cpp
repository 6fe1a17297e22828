/*
 * Turns authored key frames into tweens on weakly held transforms. BlockAnimation::Plan opens one
 * sequence and lets each key frame insert a tween per living target, all at time zero, so
 * staggering comes from tween delays and not from insertion points. Clear is the separate step
 * that puts parts into a rest pose. PlayAnimationFrameBehaviour drives a single key frame through
 * the same Plan call and keeps the sequence so that it can stop it. Planning needs a current tween
 * runner and throws without one.
 */
#include "game/world/BlockAnimations.hpp"

#include <cmath>
#include <string>

#include "platform/core/Color.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/Gizmos.hpp"

namespace Ecs::Game {

using Platform::Tweening::SequenceRef;
using Platform::Tweening::TweenRef;
using Platform::Tweening::TweenRunner;

namespace {

TweenRunner& Runner() {
    TweenRunner* runner = TweenRunner::Current();
    if (runner == nullptr) throw std::logic_error("No tween runner is running.");
    return *runner;
}

void Apply(TweenRef& tween, const VectorTweenSettings& settings, float delay) {
    tween.SetEase(settings.Ease);
    tween.SetLoops(settings.Cycles, settings.CycleMode);
    tween.SetDelay(settings.StartDelay + delay);
    tween.SetEndDelay(0.0f);
    tween.SetUnscaledTime(false);
}

// The sequence runs once with linear easing, so the easing set on the inserted tweens is not bent
// a second time.
SequenceRef NewSequence() {
    SequenceRef sequence = Runner().Sequence();
    sequence.SetLoops(1, Platform::Tweening::LoopType::Restart);
    sequence.SetEase(Platform::Tweening::Ease::Linear);
    return sequence;
}

}  // namespace

void ABlockAnimationKeyFrame::CreateParticle(Platform::Render::ParticleSystem& system,
                                             const TargetList& targets) const {
    auto& random = Platform::Random::Shared();
    for (const auto& target : targets) {
        const Platform::Transform* transform = target.Get();
        if (transform == nullptr) continue;
        // The upper bound of Range is exclusive, hence the + 1: a quantity of (2, 4) calls
        // Range(2, 5) and yields 2, 3 or 4. The count is drawn anew for each target.
        const int count = random.Range(ParticleQuantity.x, ParticleQuantity.y + 1);
        // The burst centre is shifted by up to 0.33 units from the target's position, and the
        // count's particles share that one centre.
        system.Emit(count, transform->GetPosition() + random.InsideUnitSphere() * 0.33f);
    }
}

// Each target gets its own tween. The callback captures the weak reference by value and looks it
// up on every update, so a transform destroyed during playback is skipped and not written to.
void RotateBlockAnimationKeyFrame::Plan(SequenceRef& sequence, float delay, const TargetList& targets) {
    for (const auto& target : targets) {
        if (!target) continue;
        TweenRef tween =
            Runner().To(_vector.StartValue, _vector.EndValue, _vector.Duration, [target](Platform::Vector3 euler) {
                if (auto* t = target.Get()) t->SetLocalEulerAngles(euler);
            });
        Apply(tween, _vector, delay);
        sequence.Insert(0.0f, tween);
    }
}

// Returns the parts to the authored start value, not to the rotation they had before Plan ran.
void RotateBlockAnimationKeyFrame::Clear(const TargetList& targets) {
    for (const auto& target : targets)
        if (auto* t = target.Get()) t->SetLocalRotation(Platform::Quaternion::Euler(_vector.StartValue));
}

void ScaleBlockAnimationKeyFrame::Plan(SequenceRef& sequence, float delay, const TargetList& targets) {
    for (const auto& target : targets) {
        if (!target) continue;
        TweenRef tween =
            Runner().To(_vector.StartValue, _vector.EndValue, _vector.Duration, [target](Platform::Vector3 scale) {
                if (auto* t = target.Get()) t->SetLocalScale(scale);
            });
        Apply(tween, _vector, delay);
        sequence.Insert(0.0f, tween);
    }
}

void ScaleBlockAnimationKeyFrame::Clear(const TargetList& targets) {
    for (const auto& target : targets)
        if (auto* t = target.Get()) t->SetLocalScale(_vector.StartValue);
}

// The type selects a getter and setter pair for the runner. Both hold the target weakly: once it
// is gone, the getter falls back to zero, or to one for scale, and the setter does nothing.
std::optional<TweenRef> ShakeTarget(const Platform::Weak<Platform::Transform>& target, int shakeType,
                                    const ShakeSettings& settings) {
    std::function<Platform::Vector3()> getter;
    std::function<void(Platform::Vector3)> setter;
    switch (shakeType) {
        case 0:
            getter = [target] { return target ? target->GetLocalPosition() : Platform::Vector3{}; };
            setter = [target](Platform::Vector3 v) {
                if (auto* t = target.Get()) t->SetLocalPosition(v);
            };
            break;
        case 1:
            getter = [target] { return target ? target->GetLocalEulerAngles() : Platform::Vector3{}; };
            setter = [target](Platform::Vector3 v) {
                if (auto* t = target.Get()) t->SetLocalEulerAngles(v);
            };
            break;
        case 2:
            getter = [target] { return target ? target->GetLocalScale() : Platform::Vector3::One(); };
            setter = [target](Platform::Vector3 v) {
                if (auto* t = target.Get()) t->SetLocalScale(v);
            };
            break;
        default:
            return std::nullopt;
    }
    TweenRef tween = Runner().Shake(std::move(getter), std::move(setter), settings.Strength, settings.Duration,
                                    settings.Frequency, settings.FallOff, settings.Asymmetry);
    if (settings.Curve) tween.SetCurve(*settings.Curve);
    return tween;
}

void ShakeBlockAnimationKeyFrame::Plan(SequenceRef& sequence, float, const TargetList& targets) {
    for (const auto& target : targets) {
        if (!target) continue;
        std::optional<TweenRef> shake = ShakeTarget(target, _shakeType, _settings);
        // An unknown shake type yields no tween, so the target is left out of the sequence.
        if (!shake) continue;
        TweenRef& tween = *shake;
        tween.SetLoops(_settings.Cycles);
        tween.SetDelay(_settings.StartDelay);
        tween.SetEndDelay(_settings.EndDelay);
        tween.SetUnscaledTime(_settings.UnscaledTime);
        sequence.Insert(0.0f, tween);
    }
}

void ShakeBlockAnimationKeyFrame::Clear(const TargetList& targets) {
    // The rotation only, whatever the shake moved.
    for (const auto& target : targets)
        if (auto* t = target.Get()) t->SetLocalRotation(Platform::Quaternion::Identity());
}

SequenceRef BlockAnimation::Plan(ParticlesContext* particles) {
    SequenceRef sequence = NewSequence();
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        BlockAnimationKeyFrame& frame = _frames[i];
        if (!frame.Animation) continue;
        // The delay follows the index in the list, and a frame without an animation still counts:
        // with 0.1 between frames, the frame at index 2 waits 0.2 even if index 1 is empty.
        frame.Animation->Plan(sequence, _delayBetweenFrames * static_cast<float>(i), frame.Targets);
        if (frame.Animation->Particle != EResourceParticle::None && particles != nullptr)
            frame.Animation->CreateParticle(particles->GetSystem(frame.Animation->Particle), frame.Targets);
    }
    return sequence;
}

// Frames are reset in list order, so when two of them share a target and reset the same property,
// the later one decides its value.
void BlockAnimation::Clear() {
    for (auto& frame : _frames)
        if (frame.Animation) frame.Animation->Clear(frame.Targets);
}

void BlockAnimation::DrawGizmos(Platform::Vector3 position) const {
    for (const auto& frame : _frames)
        for (const auto& target : frame.Targets)
            if (const auto* t = target.Get()) {
                Platform::Render::Gizmos::DrawLine(position, t->GetPosition());
                Platform::Render::Gizmos::DrawWireCube(t->GetPosition(), Platform::Vector3::One());
            }
}

void BlockAnimationBehaviour::Clear() {
    // Without a recorded play the parts are left untouched, which keeps a repeated Clear from
    // overwriting their pose.
    if (!IsPlayed) return;
    for (auto& animation : Animations) animation.Clear();
    IsPlayed = false;
}

void BlockAnimationBehaviour::OnDrawGizmos() {
    const std::size_t n = Animations.size();
    for (std::size_t i = 0; i < n; ++i) {
        Platform::Render::Gizmos::SetColor(
            Platform::Color::HSVToRGB(static_cast<float>(i) / static_cast<float>(n), 1.0f, 1.0f));
        const Platform::Vector3 at = GetTransform().GetPosition() + Animations[i].ResourcePosition;
        Platform::Render::Gizmos::DrawWireSphere(at, 0.25f);
        Animations[i].DrawGizmos(at);
    }
}

void PlayAnimationFrameBehaviour::OnEnable() {
    if (!Frame) return;
    // Kept as a member because OnDisable needs its handle to stop the playback.
    _sequence = NewSequence();
    Frame->Plan(_sequence, 0.0f, Targets);
}

void PlayAnimationFrameBehaviour::OnDisable() {
    // Asks for the current runner directly, since Runner() would throw if the component is
    // disabled when no runner exists. The handle is also invalid when OnEnable found no frame.
    if (TweenRunner* runner = TweenRunner::Current(); runner != nullptr && _sequence.Handle().IsValid())
        runner->Kill(_sequence.Handle());
    // Dropping the old reference keeps a second OnDisable from killing the same sequence again.
    _sequence = SequenceRef();
}

}  // namespace Ecs::Game
