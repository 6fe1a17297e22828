#include "game/world/GameDataRegistrations.hpp"

#include <memory>

#include "game/world/GameData.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void RegisterGameData(Platform::Di::ContainerBuilder& builder, GameData&& data) {
    builder.RegisterInstance<GameIdFactories>(std::shared_ptr<GameIdFactories>(std::move(data.Factories))).AsSelf();
    builder.RegisterInstance<GameDatabase>(std::move(data.Database))
        .AsSelfAnd<IGameDatabase, Tolvar::Identifier::IIdDatabase, Tolvar::Hoardwell::IItemsDatabase>();
    builder.RegisterInstance<GameConstants>(std::move(data.Constants)).AsSelfAnd<Tolvar::GameConstants>();
    builder.RegisterInstance<IconsDatabase>(std::move(data.Icons)).AsSelfAnd<IIconsDatabase>();
    builder.RegisterInstance<GamePrefabs>(std::move(data.Prefabs)).AsSelf();
}

}  // namespace Ecs::Game
