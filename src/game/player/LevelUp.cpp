/*
 * Raises the player's level when the base holds enough experience, and shows the result.
 * UpgradePlayerFeature drives the level check through the model's TryLevelUp and, after a gain,
 * sets off the effect, message, sound and level listeners. The model's own Execute is separate: it
 * keeps the cooldown arc and the attack-range ring on the player's scene object up to date. Both
 * classes work on the same PlayerCharacteristics, which holds the level.
 */
#include "game/player/LevelUp.hpp"

#include <algorithm>

#include "audio/SoundContext.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

using Tolvar::Identifier::LocalizationId;

namespace {

// Indexing a vector does not check its range, so this does: with three levels, 0 to 2 pass, and -1
// or 3 throw.
const CharacterLevel& LevelAt(const Character& character, int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= character.Levels.size())
        throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return character.Levels[static_cast<std::size_t>(level)];
}

}  // namespace

// ---------------------------------------------------------------- model

PlayerLevelUpModel::PlayerLevelUpModel(PlayerCharacteristics& player, const IGameDatabase& database,
                                       const Tolvar::Hoardwell::IStackManipulator& stackManipulator)
    : _player(player),
      _stackManipulator(stackManipulator),
      _character(database.GetCharacter(CharacterId::Create("Character", "Player"))) {
    // The callback captures this, so the model must stay at its address for as long as the
    // subscription is in force.
    _refreshed = _player.OnRefreshed.Add([this] { OnCharacteristicsRefreshed(); });
}

bool PlayerLevelUpModel::CanLevelUp() const {
    if (_isMaximumLevel) return false;
    // A character of one level has nowhere to go (its level list has no next entry).
    if (static_cast<std::size_t>(_player.Level()) + 1 >= _character.Levels.size()) return false;
    const InventoryContainer* base = GameResources::BaseContainer().get();
    // Without a base container the experience counts as 0, which reaches only a threshold of 0 or
    // less.
    const std::int32_t count =
        base ? _stackManipulator.Count(base->View(), ItemId::Create("Resource", "Experience")) : 0;
    return static_cast<std::int64_t>(count) >= LevelAt(_character, _player.Level()).NextLevelExperience;
}

// Experience is compared but not spent, so thresholds are running totals. With thresholds of 100,
// 250 and 400 for the first three levels, 260 experience takes a player from level 0 to 2 in one
// call and stops there.
bool PlayerLevelUpModel::TryLevelUp() {
    bool gained = false;
    while (CanLevelUp()) {
        // The level is set first because the lookup below must read the row of the new level, not
        // the one just left.
        _player.SetLevel(_player.Level() + 1);
        gained = true;
        const CharacterLevel& r = LevelAt(_character, _player.Level());
        PlayerCharacteristics& c = _player;
        // Replacing the Character buff keeps the health of earlier levels from adding up. Reset
        // follows once the buff and the level's values are both in place.
        c.AddOrReplaceBuff(Buff(EBuffSource::Character, ECharacteristic::HealthMaximum, r.Health));
        PlayerCharacteristicsInitializer::SetLevelValues(c, r);
        c.Reset();
        // The last level has no next entry: with five levels this is true at level 4. The flag
        // then lets CanLevelUp answer without counting experience.
        if (static_cast<std::size_t>(_player.Level()) + 1 == _character.Levels.size()) {
            _isMaximumLevel = true;
            return true;
        }
    }
    return gained;
}

void PlayerLevelUpModel::RefreshCooldown(World& game, Entity player) {
    if (!_behaviourWasFound) return;
    SemiCircleGeneratorBehaviour* arc = _cooldown.Get();
    if (arc == nullptr || player.IsNull() || !game.IsAlive(player)) return;
    if (game.Has<CountdownComplete>(player)) {
        arc->SetAmount(0.0f);
        return;
    }
    const Countdown& countdown = game.Get<Countdown>(player);
    // The arc grows as Duration falls: with a Maximum of 2, a Duration of 1.5 gives 0.25 and 0.5
    // gives 0.75. The lower bound of 0.01 prevents a division by zero.
    arc->SetAmount(1.0f - countdown.Duration / std::max(countdown.Maximum, 0.01f));
}

void PlayerLevelUpModel::RefreshRadius() {
    if (CircleGeneratorBehaviour* ring = _radius.Get())
        ring->RefreshRadius(static_cast<float>(_player.GetAttackRange()));
}

void PlayerLevelUpModel::Execute(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    // Runs ahead of the refresh test because the cooldown changes from frame to frame, even when
    // the characteristics do not.
    RefreshCooldown(game, player);
    if (!_onCharacteristicsRefreshed) return;
    // The scene object may not be there yet. Each early return in this block leaves the refresh
    // flag set, so the search is repeated on the next call. The ring is required, but a missing
    // arc is accepted: its reference stays empty and RefreshCooldown returns early.
    if (!_behaviourWasFound) {
        AArchBehaviour* behaviour = nullptr;
        if (player.IsNull() || !GameResources::TryGetArchBehaviour(game, player, behaviour)) return;
        Platform::GameObject& object = behaviour->GetGameObject();
        auto* circle = object.GetComponentInChildren<CircleGeneratorBehaviour>();
        if (circle == nullptr) return;
        _radius = Platform::Weak<CircleGeneratorBehaviour>::From(circle);
        _cooldown = Platform::Weak<SemiCircleGeneratorBehaviour>::From(
            object.GetComponentInChildren<SemiCircleGeneratorBehaviour>());
        _onCharacteristicsRefreshed = false;
        _behaviourWasFound = true;
    }
    RefreshRadius();
}

// ---------------------------------------------------------------- announcement

UpgradePlayerFeature::UpgradePlayerFeature(PlayerLevelUpModel& model, Quendle::QuendleContext& quendle,
                                           Sounds::SoundContext* sound, PlayerCharacteristics& player,
                                           const GameDatabase& database,
                                           std::vector<std::shared_ptr<IPlayerLevelListener>> analytics)
    : _model(model),
      _sound(sound),
      _quendle(quendle),
      _player(player),
      _database(database),
      _analytics(std::move(analytics)) {}

// Several levels gained in one call are announced once, with the level finally reached. A missing
// player or effect object skips only the visual effect; the message, the sound and the listeners
// still follow.
void UpgradePlayerFeature::Execute(World& game) {
    if (!_model.TryLevelUp()) return;
    const Entity player = GameExtensions::GetPlayer(game);
    AArchBehaviour* behaviour = nullptr;
    // The effect object switches itself off after its pause.
    if (!player.IsNull() && GameResources::TryGetArchBehaviour(game, player, behaviour))
        if (Platform::Transform* effect = behaviour->GetTransform().FindChild("LevelUp"))
            effect->GetGameObject().SetActive(true);
    NewLevel();
    if (_sound) _sound->Play("Player", "Upgrade");
    for (const auto& listener : _analytics) listener->PlayerLevel(_player.Level());
}

void UpgradePlayerFeature::NewLevel() {
    const LocalizationId message = IsAnyStructureHasUpgrade(_player.Level())
                                       ? LocalizationId::Create("Message", "Level", "Upgrade", "Recipes")
                                       : LocalizationId::Create("Message", "Level", "Upgrade", "Only");
    World& windows = _quendle.World();
    // Shown on the HUD's message label; before the HUD has one there is nowhere to show it.
    if (Quendle::QuendleExtensions::FindSingleEntityWithPath(windows,
                                                             Tolvar::Identifier::Path::Parse("Hud.Message.Label"))
            .IsNull())
        return;
    // When the label is absent, the message is dropped, not kept for later.
    Quendle::QuendleExtensions::ShowMessage(windows, message);
}

// Looks for an exact match: a structure level that asks for player level 3 counts on reaching 3,
// but not on reaching 4. The first match settles the answer and selects the message that mentions
// recipes.
bool UpgradePlayerFeature::IsAnyStructureHasUpgrade(int newLevel) const {
    for (const Structure& structure : _database.Structures)
        for (const StructureLevel& level : structure.Levels)
            if (level.PlayerLevel == newLevel) return true;
    return false;
}

}  // namespace Ecs::Game
