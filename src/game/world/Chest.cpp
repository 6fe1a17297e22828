/*
 * Turns a chest's lid when a signal arrives and plays a sound if the player is near. The signal's
 * bool picks the open or closed settings, Turn replaces the running tween, and PlaySound follows
 * even when no runner exists to move the lid.
 */
#include "game/world/Chest.hpp"

#include "app/game/GameContext.hpp"
#include "audio/SoundContext.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace Tw = Platform::Tweening;

void ChestBehaviour::OnChanged(const SignalData& signal) {
    if (signal.BoolValue)
        Open();
    else
        Close();
}

void ChestBehaviour::OnDestroy() {
    if (Tw::TweenRunner* runner = Tw::TweenRunner::Current(); runner && _tween.IsValid()) runner->Kill(_tween);
}

void ChestBehaviour::Open() {
    Turn(_open);
    PlaySound("Open");
}

void ChestBehaviour::Close() {
    Turn(_closed);
    PlaySound("Decline");
}

void ChestBehaviour::Turn(const Vector3TweenSettings& settings) {
    Tw::TweenRunner* runner = Tw::TweenRunner::Current();
    if (runner == nullptr) return;
    // The previous turn is stopped first; otherwise two tweens would write the lid's angles when
    // signals come in quick succession.
    if (_tween.IsValid()) runner->Kill(_tween);
    auto lid = _lid;
    auto get = [lid] {
        Platform::Transform* t = lid.Get();
        return t ? t->GetLocalEulerAngles() : Platform::Vector3{};
    };
    auto set = [lid](Platform::Vector3 v) {
        if (Platform::Transform* t = lid.Get()) t->SetLocalEulerAngles(v);
    };
    // The lid jumps to From at once, before any StartDelay has passed.
    if (!settings.FromCurrent) set(settings.From);
    Tw::TweenRef tween = runner->RotateTo(get, set, settings.To, settings.Duration);
    tween.SetEase(settings.Ease).SetDelay(settings.StartDelay).SetEndDelay(settings.EndDelay);
    tween.SetLoops(settings.Cycles, settings.CycleMode);
    _tween = tween.Handle();
}

void ChestBehaviour::PlaySound(const char* name) {
    World* game = GameContext::Static();
    if (game == nullptr) return;
    const Entity player = GameExtensions::GetPlayer(*game);
    if (player == Entity::Null) return;
    Platform::Vector3 towards = game->Get<Position>(player).Vector - GetTransform().GetPosition();
    // Height is ignored: an offset of (3, 10, 4) counts as distance 5. A player exactly at
    // HearingDistance still hears the sound.
    towards.y = 0.0f;
    if (towards.Magnitude() > HearingDistance) return;
    if (Ecs::Sounds::SoundContext* sound = Ecs::Sounds::SoundContext::Current()) sound->Play("Door", name);
}

}  // namespace Ecs::Game
