#pragma once
// Places the player and the follow camera once the game scene has loaded: the second of the game
// scene's loaded handlers, after the scene objects became entities and before prewarming and the
// save. Afterwards the world holds one player entity at the first Start marker (the origin without
// one), the characteristic sheet holds its starting values and the follow camera looks at the player.
//
// The player's template must carry a scene behaviour and a navigation agent, the camera's a virtual
// camera; an error ends the task with it and steps already done stay done. Main thread only.

#include <span>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

class InitializeGameHandler final : public IOnGameSceneLoaded {
public:
    static constexpr const char* PlayerTemplate = "Player";
    static constexpr const char* CameraTemplate = "CameraFollow";

    // `game` is the game context's world.
    InitializeGameHandler(World& game, IPrefabPool& instances, const IGameDatabase& database,
                          PlayerCharacteristicsInitializer& characteristics, const GameConstants& constants)
        : _instances(instances),
          _database(database),
          _characteristics(characteristics),
          _constants(constants),
          _game(game) {}

    // The root objects are not used.
    Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& loadSceneProgress,
                                       std::span<Platform::GameObject* const> roots) override;

    // The Position of the first entity with EPosition Start, in the order GetEntitiesWith lists them;
    // the zero vector when there is none.
    Platform::Vector3 GetStartPosition();

private:
    IPrefabPool& _instances;
    const IGameDatabase& _database;
    PlayerCharacteristicsInitializer& _characteristics;
    const GameConstants& _constants;
    World& _game;
};

}  // namespace Ecs::Game
