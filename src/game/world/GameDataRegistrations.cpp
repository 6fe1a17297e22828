#include "game/world/GameDataRegistrations.hpp"

#include <memory>

#include "game/world/GameData.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void RegisterGameData(Platform::Di::ContainerBuilder& project, GameData& data) {
    project.RegisterInstance<GameIdFactories>(std::shared_ptr<GameIdFactories>(std::move(data.Factories))).AsSelf();
    project.RegisterInstance<GameDatabase>(std::move(data.Database))
        .AsSelfAnd<IGameDatabase, Tolvar::Identifier::IIdDatabase, Tolvar::Hoardwell::IItemsDatabase>();
    project.RegisterInstance<GameConstants>(std::move(data.Constants)).AsSelfAnd<Tolvar::GameConstants>();
}

void RegisterGameSceneData(Platform::Di::ContainerBuilder& game, GameData& data) {
    game.RegisterInstance<IconsDatabase>(std::move(data.Icons)).AsSelfAnd<IIconsDatabase>();
    game.RegisterInstance<GamePrefabs>(std::move(data.Prefabs)).AsSelf();
}

}  // namespace Ecs::Game
