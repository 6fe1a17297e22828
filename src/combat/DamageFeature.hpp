#pragma once
// Applies every damage entity of the frame, once per frame: all lifesteal first (it heals the dealer
// even when the target is already dead), then each damage (critical multiplier, the target's
// resistance, health, death or an immortal's floor of 1, kill statistic, death listeners, the hit
// stamp, the figure's flinch and the damage number), then destroys every damage entity, whatever happened to it.
// A damage whose dealer or target is gone, or lacks its health components, is dropped.
//
// Killing only marks the target not alive; the mining feature adds Dead later in the same frame,
// and Dead on the player requests the window "Death".
//
// The drawer and the death listeners belong to the HUD and analytics: without them nothing is drawn
// or told. Queries are built once; the passes allocate nothing. Main thread only.

#include <memory>
#include <vector>

#include "app/ecs/AAddOrSetReactive.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "combat/DamageContracts.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"

namespace Ecs::Game {

class DamageFeature final : public IGameExecuteFeature, public IGameSubscribeFeature {
public:
    // Damage numbers show the raw power instead of the damage taken (a developer switch of the game
    // scope; read once per frame).
    static bool& DrawFullDamage();
    // Lifesteal below this heals nothing (the single-precision 0.1 the tuning was made with).
    static constexpr double MinimumLifesteal = static_cast<double>(0.1f);
    // Health left at or below this kills.
    static constexpr double DeathThreshold = 0.9;
    // How long a character's figure takes to fade back from white after a hit.
    static constexpr float HitFlashSeconds = 0.15f;

    DamageFeature(std::shared_ptr<IDamageDrawer> damageDrawer,
                  std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                  std::shared_ptr<const PlayerCharacteristics> player, std::shared_ptr<Ecs::Input::InputContext> input,
                  std::vector<std::shared_ptr<IOnDeathListener>> deathListeners,
                  std::shared_ptr<const IGameDatabase> database, std::shared_ptr<const Tolvar::ITime> time);

    void Subscribe(World& game) override;
    void Execute(World& game) override;

    // Dead added to the player requests the window "Death"; any other entity is ignored.
    void OnPlayerDead(World& game, Entity entity);

    static double GetDamage(const Damage& damage) {
        return damage.IsCritical ? damage.Power * damage.CriticalMultiplier : damage.Power;
    }
    // The number shown for a hit of `taken` (after resistance); `fullDamage`: the raw power.
    static std::int32_t ShownValue(const Damage& damage, double taken, bool fullDamage);

private:
    void Lifesteal(World& game, const Damage& damage, const Parent& dealer);
    // Whether the hit landed (it reached a living target and was not a miss).
    bool Apply(World& game, const Damage& damage, const EntityReference& target);
    void PlayHit(World& game, Entity hit, const Damage& damage, Entity target) const;
    // The target's figure flinches (its animator's trigger "Hit") when it lives through a hit.
    static void Flinch(World& game, Entity target);
    // The figure of a character hit (the player or an agent) flashes white, killing hit or not.
    static void Flash(World& game, Entity target);
    double Resist(World& game, Entity target, bool isPlayer, double power) const;

    float _time = 0.0f;
    bool _drawFullDamage = false;
    std::shared_ptr<IDamageDrawer> _damageDrawer;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
    std::shared_ptr<const PlayerCharacteristics> _player;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    std::vector<std::shared_ptr<IOnDeathListener>> _deathListeners;
    std::shared_ptr<const IGameDatabase> _database;
    std::shared_ptr<const Tolvar::ITime> _clock;
    QueryDescription _lifesteal;
    QueryDescription _damage;
    QueryDescription _destroy;
    Ecs::Detail::ReactiveSubscriptions _subscriptions;
};

}  // namespace Ecs::Game
