#pragma once
// The player's level follows from the experience stored in the base storage: it is counted, never
// spent, and whenever it reaches the current level's threshold the player gains a level. The level
// starts at 0 at every load of the game scene, so the first frames after loading a save earn the
// stored levels again.
//
// PlayerLevelUpModel holds the rule and keeps the attack-range ring and the strike-countdown arc on
// the player in step with the sheet; UpgradePlayerFeature runs the rule every frame and announces a
// new level (the "LevelUp" effect, a HUD message, a sound, the level analytics). Main thread only.

#include <memory>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/Decorations.hpp"
#include "game/world/GameDatabase.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Sounds {
class SoundContext;
}
namespace Ecs::Quendle {
class QuendleContext;
}

namespace Ecs::Game {

// Hears the player's new level (the progress analytics).
class IPlayerLevelListener {
public:
    virtual ~IPlayerLevelListener() = default;
    virtual void PlayerLevel(int level) = 0;
};

class PlayerLevelUpModel final : public IGameExecuteFeature {
public:
    // Looks up "Character.Player" (the database's not-found error without it) and hears the sheet's
    // refreshes.
    PlayerLevelUpModel(PlayerCharacteristics& player, const IGameDatabase& database,
                       const Tolvar::Hoardwell::IStackManipulator& stackManipulator);

    // False once the last level is reached; else whether the stored "Resource.Experience" reaches the
    // current level's NextLevelExperience. Without a base storage nothing is stored.
    bool CanLevelUp() const;
    // Gains every level the stored experience earns, each with its base values and a Reset; true when
    // at least one was gained.
    bool TryLevelUp();
    void OnCharacteristicsRefreshed() { _onCharacteristicsRefreshed = true; }
    // The cooldown arc every frame; the range ring once the rings are found and after each refresh.
    void Execute(World& game) override;
    void RefreshRadius();
    void RefreshCooldown(World& game, Entity player);

    bool IsMaximumLevel() const { return _isMaximumLevel; }

private:
    bool _onCharacteristicsRefreshed = false;
    bool _isMaximumLevel = false;
    PlayerCharacteristics& _player;
    const Tolvar::Hoardwell::IStackManipulator& _stackManipulator;
    const Character& _character;
    Platform::Weak<CircleGeneratorBehaviour> _radius;
    Platform::Weak<SemiCircleGeneratorBehaviour> _cooldown;
    bool _behaviourWasFound = false;
    Platform::Subscription _refreshed;
};

class UpgradePlayerFeature final : public IGameExecuteFeature {
public:
    // Without a sound context no sound plays; the listeners hear each announced level.
    UpgradePlayerFeature(PlayerLevelUpModel& model, Quendle::QuendleContext& quendle, Sounds::SoundContext* sound,
                         PlayerCharacteristics& player, const GameDatabase& database,
                         std::vector<std::shared_ptr<IPlayerLevelListener>> analytics);

    // One announcement with the final level however many levels the frame gained.
    void Execute(World& game) override;
    void NewLevel();
    // Whether any level of any structure opens at the player level newLevel.
    bool IsAnyStructureHasUpgrade(int newLevel) const;

private:
    PlayerLevelUpModel& _model;
    Sounds::SoundContext* _sound;
    Quendle::QuendleContext& _quendle;
    PlayerCharacteristics& _player;
    const GameDatabase& _database;
    std::vector<std::shared_ptr<IPlayerLevelListener>> _analytics;
};

}  // namespace Ecs::Game
