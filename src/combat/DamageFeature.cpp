/*
 * Applies the damage entities waiting in the game world and removes them within the same Execute.
 * A first pass heals dealers by lifesteal; a second takes resisted damage from each target's
 * health, records it, handles death and triggers the flinch, flash, number and sound. Time and the
 * full-damage switch are read once per Execute, so all hits of one run share them. Separately, a
 * subscription opens the death window when the player's entity gains Dead.
 */
#include "combat/DamageFeature.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/ecs/Parent.hpp"
#include "app/game/GameState.hpp"
#include "app/input/InputExtensions.hpp"
#include "audio/SoundContext.hpp"
#include "game/world/CodeWords.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/SoundExtensions.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

DamageFeature::DamageFeature(std::shared_ptr<IDamageDrawer> damageDrawer,
                             std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                             std::shared_ptr<const PlayerCharacteristics> player,
                             std::shared_ptr<Ecs::Input::InputContext> input,
                             std::vector<std::shared_ptr<IOnDeathListener>> deathListeners,
                             std::shared_ptr<const IGameDatabase> database, std::shared_ptr<const Tolvar::ITime> time)
    : _damageDrawer(std::move(damageDrawer)),
      _statistics(std::move(statistics)),
      _player(std::move(player)),
      _input(std::move(input)),
      _deathListeners(std::move(deathListeners)),
      _database(std::move(database)),
      _clock(std::move(time)) {
    // The three queries differ on purpose: lifesteal needs the dealer, application needs the
    // target, and removal asks for Damage alone, so an entity lacking either link is still
    // cleared.
    _lifesteal.WithAll<Damage, Parent>();
    _damage.WithAll<Damage, EntityReference>();
    _destroy.WithAll<Damage>();
}

// The handler captures this feature and the world by reference, so the subscription must not
// outlive either of them.
void DamageFeature::Subscribe(World& game) {
    _subscriptions.Keep(game, game.SubscribeAdded<Dead>([this, &game](Entity e, Dead&) { OnPlayerDead(game, e); }));
}

// Runs on the Dead component being added, not on health reaching zero: Apply only clears Alive,
// and does not add Dead itself.
void DamageFeature::OnPlayerDead(World& game, Entity entity) {
    if (!game.Has<ControlledByPlayer>(entity)) return;
    Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, "Death");
}

namespace {
struct DamageSwitches {
    bool DrawFullDamage = false;
};
}  // namespace

// Returns a reference into the game state, so a caller can flip the switch; a change takes effect
// at the next Execute.
bool& DamageFeature::DrawFullDamage() { return GameState::Of<DamageSwitches>().DrawFullDamage; }

void DamageFeature::Execute(World& game) {
    _time = _clock->RealtimeSinceStartup();
    _drawFullDamage = DrawFullDamage();
    // A failing damage (an agent missing from the database) must not stay for the next frame.
    try {
        // Healing comes before any hit of this run lands. A dealer at 95 of 100 with lifesteal 10
        // rises to 100 first, and damage aimed at it is then taken from 100.
        game.ForEach<Damage, Parent>(_lifesteal,
                                     [&](Damage& damage, Parent& dealer) { Lifesteal(game, damage, dealer); });
        game.ForEach<Damage, EntityReference>(_damage, [&](Entity hit, Damage& damage, EntityReference& target) {
            if (Apply(game, damage, target)) PlayHit(game, hit, damage, target.Entity);
        });
    } catch (...) {
        // Clears the hits not yet applied as well, so after a failure the rest of the batch is
        // lost rather than applied twice.
        game.ForEach<Damage>(_destroy, [&](Entity e, Damage&) { game.Destroy(e); });
        throw;
    }
    game.ForEach<Damage>(_destroy, [&](Entity e, Damage&) { game.Destroy(e); });
}

// Depends only on the damage and the dealer; whether the target is still there or takes the hit
// plays no part.
void DamageFeature::Lifesteal(World& game, const Damage& damage, const Parent& dealer) {
    if (damage.IsMissed() || damage.Lifesteal < MinimumLifesteal) return;
    if (!game.IsAlive(dealer.Reference)) return;
    const Entity entity = dealer.Reference.Entity;
    Health* health = game.TryGet<Health>(entity);
    if (health == nullptr) return;
    // The gain is capped by the room left: lifesteal 10 at 95 of 100 records 5.
    const double gain = std::min(damage.Lifesteal, health->Maximum - health->Amount);
    // std::clamp is undefined when its upper bound is below its lower one, so a negative maximum
    // has to be stopped before the next line.
    if (health->Maximum < 0.0) throw std::invalid_argument("The dealer's health maximum is below its minimum 0.");
    health->Amount = std::clamp(health->Amount + gain, 0.0, health->Maximum);
    // A second lifesteal for the same dealer overwrites the amount instead of adding to it. Adding
    // the component comes last because it can move the storage that the health pointer refers to.
    if (LifestealApplied* applied = game.TryGet<LifestealApplied>(entity))
        applied->Amount = gain;
    else
        game.Add(entity, LifestealApplied{gain});
}

// Returns true when the hit went through to a living target, even if resistance reduced it to
// zero; only then does Execute play the hit sound.
bool DamageFeature::Apply(World& game, const Damage& damage, const EntityReference& reference) {
    if (!game.IsAlive(reference)) return false;
    const Entity target = reference.Entity;
    DamageApplied* applied = game.TryGet<DamageApplied>(target);
    // Added before the other component pointers are fetched, since adding changes the target's
    // storage; the pointer is then looked up afresh.
    if (applied == nullptr) {
        game.Add(target, DamageApplied{});
        applied = game.TryGet<DamageApplied>(target);
    }
    if (damage.IsMissed()) {
        // A miss still refreshes the time of the last hit, but adds no amount and shows no number.
        applied->LastHitTimestamp = _time;
        return false;
    }
    // No structural change of the target until the listeners: these pointers stay valid till then.
    Alive* alive = game.TryGet<Alive>(target);
    Health* health = game.TryGet<Health>(target);
    // A target killed by an earlier hit of this run already has Alive cleared, so further hits
    // stop here and the kill is counted once.
    if (alive == nullptr || alive->IsNot() || health == nullptr || game.Has<Dead>(target)) return false;

    const bool toPlayer = game.Has<ControlledByPlayer>(target);
    const double taken = Resist(game, target, toPlayer, GetDamage(damage));
    // Health stops at zero while the record keeps the whole hit: 50 against 30 health leaves 0 and
    // adds 50 to the applied amount.
    health->Amount -= std::min(taken, health->Amount);
    applied->Amount += taken;
    applied->LastHitTimestamp = _time;
    DamageValue value;
    // The position is copied now, before death listeners get a chance to change the target.
    if (const Position* position = game.TryGet<Position>(target)) value.Position = position->Vector;
    if (health->Amount <= DeathThreshold) {
        if (game.Has<Immortal>(target)) {
            // An immortal target is put back to 1 and stays alive, so it still flinches and counts
            // neither as a kill nor as a death.
            health->Amount = 1.0;
        } else {
            health->Amount = 0.0;
            alive->IsYes = false;
            if (const AgentId* agent = game.TryGet<AgentId>(target))
                GameExtensions::Increment(*_statistics, *agent, StatisticsSuffixes::Killed, 1.0);
            if (toPlayer && damage.Dealer != AgentId::None())
                for (const auto& listener : _deathListeners) listener->OnDeath(damage.Dealer);
        }
    }

    if (alive->IsYes) Flinch(game, target);
    // Unlike the flinch, the flash also shows on a killing blow, but only for the player and
    // agents.
    if (toPlayer || game.Has<AgentId>(target)) Flash(game, target);

    // The drawer is optional; without one the hit still counts, so its sound is played.
    if (!_damageDrawer) return true;
    value.Value = ShownValue(damage, taken, _drawFullDamage);
    value.Normal = damage.Normal;
    value.Type = damage.Type;
    value.IsCritical = damage.IsCritical;
    value.ToPlayer = toPlayer;
    value.Target = target;
    _damageDrawer->Draw(value);
    return true;
}

void DamageFeature::Flinch(World& game, Entity target) {
    static const int Hit = Platform::Render::Animator::StringToHash("Hit");
    const AnimatorHandle* handle = game.TryGet<AnimatorHandle>(target);
    if (handle == nullptr) return;
    // The handle may have no slot, and the slot may hold no animator; in both cases the hit simply
    // has no animation.
    const AnimatorSlot* slot = GameResources::Animators().TryGet(*handle);
    Platform::Render::Animator* animator = slot != nullptr ? slot->Value.Get() : nullptr;
    // A figure mid-strike finishes it: the strike's own event still has to come.
    if (animator != nullptr && animator->Awaits(Hit)) animator->SetTrigger(Hit);
}

void DamageFeature::Flash(World& game, Entity target) {
    const AnimatorHandle* handle = game.TryGet<AnimatorHandle>(target);
    if (handle == nullptr) return;
    const AnimatorSlot* slot = GameResources::Animators().TryGet(*handle);
    Platform::Render::Animator* animator = slot != nullptr ? slot->Value.Get() : nullptr;
    if (animator == nullptr) return;
    // The figure's body and what it holds; its shadow on the ground stays as it is.
    Platform::Transform* model = animator->GetTransform().FindChild("Model");
    if (model == nullptr) return;
    Platform::GameObject& figure = model->GetGameObject();
    auto* flash = figure.GetComponent<Platform::Render::MeshFlash>();
    // The flash component is added at the first hit and reused for later ones.
    if (flash == nullptr) flash = &figure.AddComponent<Platform::Render::MeshFlash>();
    flash->Flash(HitFlashSeconds);
}

void DamageFeature::PlayHit(World& game, Entity hit, const Damage& damage, Entity target) const {
    Sounds::SoundContext* sound = Sounds::SoundContext::Current();
    const Parent* dealer = game.TryGet<Parent>(hit);
    if (sound == nullptr || dealer == nullptr || !game.IsAlive(dealer->Reference)) return;
    // The player's strike on an agent: the agents' own bites play their sounds where they bite.
    if (!game.Has<ControlledByPlayer>(dealer->Reference.Entity) || !game.Has<AgentId>(target)) return;
    // The sound is chosen by the instrument's enum name; a value without an entry keeps "None".
    std::string_view type = "None";
    for (const auto& entry : Tolvar::Extensions::EnumNames<EInstrumentType>::Entries)
        if (entry.Value == damage.Type) type = entry.Name;
    SoundExtensions::PlayDamage(*sound, type, game, dealer->Reference.Entity, target, *_database);
}

// Exactly one source of resistance applies, checked in the order player, agent, DamageResistance.
// The flat part comes off before the percentage: 50 with flat 10 and 0.25 gives 40 * 0.75 = 30. A
// target with none of them takes the damage unchanged.
double DamageFeature::Resist(World& game, Entity target, bool isPlayer, double p) const {
    if (isPlayer) {
        p = (p - _player->Get(ECharacteristic::Resistance)) *
            (1.0 - _player->Get(ECharacteristic::ResistanceMultiplier));
    } else if (game.Has<AgentId>(target)) {
        const Agent& agent = GameExtensions::GetAgent(game, target, *_database);
        p = (p - agent.Defense) * static_cast<double>(1.0f - agent.DefensePercentage);
    } else if (const DamageResistance* resistance = game.TryGet<DamageResistance>(target)) {
        p = (p - resistance->Flat) * (1.0 - resistance->Percent);
    } else {
        return p;
    }
    // A hit of 8 against flat 10 would come out negative, and subtracting that from health would
    // heal the target.
    return std::max(0.0, p);
}

// Full damage shows the raw power with its fraction cut off, so 12.9 reads 12. Otherwise the
// resisted amount is rounded, so 12.6 reads 13; it may exceed the health the target had left.
std::int32_t DamageFeature::ShownValue(const Damage& damage, double taken, bool fullDamage) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Numbers beyond the label's range show its end rather than wrapping.
    auto saturate = [&](double v) {
        // Clamping lets NaN through, and converting NaN to an integer is undefined, so it is shown
        // as 0.
        if (std::isnan(v)) return std::int32_t{0};
        return static_cast<std::int32_t>(std::clamp(v, low, high));
    };
    if (fullDamage) return saturate(std::trunc(damage.Power));
    return saturate(static_cast<double>(std::nearbyint(static_cast<float>(taken))));
}

}  // namespace Ecs::Game
