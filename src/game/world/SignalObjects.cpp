/*
 * Carries a SignalData from an entity to the scene object that shows it. SignalObjectSub puts the
 * default signal and a component handle on the entity; SignalObjectFeature then finds the
 * behaviour through the entity and hands it the signal, and the behaviour switches an object,
 * starts tweens or passes the signal on. Scene objects are held weakly, because a tween or
 * callback can outlast the object it works on. A dead target is skipped silently, while a missing
 * behaviour is an error in the feature.
 */
#include "game/world/SignalObjects.hpp"

#include <stdexcept>

#include "game/world/GameResources.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace Tw = Platform::Tweening;

namespace {
// Both tweening behaviours call this before they touch anything, so without a runner they throw
// and leave the object as it was.
Tw::TweenRunner& Runner() {
    Tw::TweenRunner* runner = Tw::TweenRunner::Current();
    if (!runner) throw std::logic_error("No tween runner is running");
    return *runner;
}

// Sets the timing shared by the barricade and the lever; end values and duration are already given
// when the tween is created.
void Apply(Tw::TweenRef& tween, const Vector3TweenSettings& settings) {
    tween.SetEase(settings.Ease).SetDelay(settings.StartDelay).SetEndDelay(settings.EndDelay);
    tween.SetLoops(settings.Cycles, settings.CycleMode);
}
}  // namespace

void ArraySignalObjectBehaviour::OnChanged(const SignalData& signal) {
    for (const auto& weak : _target)
        if (SignalObjectBehaviour* target = weak.Get()) target->OnChanged(signal);
}

void SetActiveSignalObjectBehaviour::OnChanged(const SignalData& signal) {
    // With _invert set, true gives true != true, so the object is switched off, and false switches
    // it on.
    if (Platform::GameObject* target = _target.Get()) target->SetActive(signal.BoolValue != _invert);
}

void HideBarricadeSignalObjectBehaviour::OnChanged(const SignalData& signal) {
    if (!signal.BoolValue) return;
    Tw::TweenRunner& runner = Runner();
    Tw::SequenceRef sequence = runner.Sequence();
    // One pass in even time; the easing of each piece comes from Apply on its own tween.
    sequence.SetLoops(1, Tw::LoopType::Restart).SetEase(Tw::Ease::Linear);
    _sequence = sequence.Handle();
    for (const auto& weak : _transform) {
        Platform::Transform* piece = weak.Get();
        if (!piece) continue;
        // Copied so that the lambdas hold their own weak reference; the sequence runs long after
        // this loop has ended.
        auto pieceRef = weak;
        auto set = [pieceRef](Platform::Vector3 v) {
            if (Platform::Transform* t = pieceRef.Get()) t->SetLocalScale(v);
        };
        // The getter form starts from the piece's own scale, the other from the authored From. A
        // piece destroyed meanwhile reads as a zero vector and its writes are dropped.
        Tw::TweenRef tween = _off.FromCurrent ? runner.To(
                                                    [pieceRef] {
                                                        Platform::Transform* t = pieceRef.Get();
                                                        return t ? t->GetLocalScale() : Platform::Vector3{};
                                                    },
                                                    set, _off.To, _off.Duration)
                                              : runner.To(_off.From, _off.To, _off.Duration, set);
        Apply(tween, _off);
        sequence.Append(tween);
        // Drawn anew for each piece, between _delay.x and _delay.y seconds, and also added after
        // the last one, so it counts towards the duration below.
        sequence.AppendInterval(Platform::Random::Shared().Range(_delay.x, _delay.y));
    }
    auto self = Platform::Weak<HideBarricadeSignalObjectBehaviour>::From(this);
    if (_system.Get())
        sequence.InsertCallback(_emisionDelay, [self] {
            if (auto* b = self.Get()) b->DisableEmmision();
        });
    // Must come after the loop, since the duration grows with each append. Two pieces of 0.4 s,
    // without delays or repeats, and pauses of 0.1 and 0.2 s make 1.1 s, so with the emission
    // callback inside that span the object goes inactive at 1.6 s.
    sequence.InsertCallback(sequence.Duration() + 0.5f, [self] {
        if (auto* b = self.Get()) b->Disable();
    });
}

void HideBarricadeSignalObjectBehaviour::DisableEmmision() {
    if (auto* system = _system.Get()) system->Stop(true, Platform::Render::ParticleStopBehavior::StopEmitting);
}

void HideBarricadeSignalObjectBehaviour::Disable() { GetGameObject().SetActive(false); }

void LeverSignalObjectBehaviour::OnChanged(const SignalData& signal) {
    Tw::TweenRunner& runner = Runner();
    // Without this, two swings would write the same angles at once when the signal flips midway.
    if (_tween.IsValid()) runner.Kill(_tween);
    const Vector3TweenSettings& settings = signal.BoolValue ? _on : _off;
    auto weak = _transform;
    auto get = [weak] {
        Platform::Transform* t = weak.Get();
        return t ? t->GetLocalEulerAngles() : Platform::Vector3{};
    };
    auto set = [weak](Platform::Vector3 v) {
        if (Platform::Transform* t = weak.Get()) t->SetLocalEulerAngles(v);
    };
    // RotateTo takes its start from the getter, so an authored From has to be written to the
    // transform first. The lever therefore jumps to From at once, even when a StartDelay follows.
    if (!settings.FromCurrent) set(settings.From);
    Tw::TweenRef tween = runner.RotateTo(get, set, settings.To, settings.Duration);
    Apply(tween, settings);
    _tween = tween.Handle();
}

void SignalObjectSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, _default);
    // The slot is taken immediately, while the handle reaches the entity with the buffer.
    buffer.Add(entity, GameResources::Components().Add(ComponentSlot{Platform::Weak<Platform::Component>(_behaviour)}));
}

void SignalObjectSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<SignalData>(entity);
    // The slot is freed before the handle is removed, because the handle on the entity is what
    // tells which slot to free.
    GameResources::Components().Remove(world.Get<ComponentHandle>(entity));
    world.Remove<ComponentHandle>(entity);
}

void SignalObjectFeature::Execute(World& game, Entity entity, SignalData& signal) {
    SignalObjectBehaviour* behaviour = GameResources::GetComponent<SignalObjectBehaviour>(game, entity);
    if (!behaviour) throw Platform::MissingReferenceError("The signal object of " + entity.ToString() + " is missing");
    behaviour->OnChanged(signal);
}

}  // namespace Ecs::Game
