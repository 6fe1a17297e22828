#include "game/world/GameDataRegistrations.hpp"

#include <memory>

#include "app/game/GameState.hpp"
#include "game/world/GameData.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void RegisterGameData(Platform::Di::ContainerBuilder& project, GameData& data) {
    project.RegisterInstance<GameIdFactories>(std::shared_ptr<GameIdFactories>(std::move(data.Factories))).AsSelf();
    project.RegisterInstance<GameDatabase>(std::move(data.Database))
        .AsSelfAnd<IGameDatabase, Tolvar::Identifier::IIdDatabase, Tolvar::Hoardwell::IItemsDatabase>();
    project.RegisterInstance<GameConstants>(std::move(data.Constants)).AsSelfAnd<Tolvar::GameConstants>();
}

namespace {
// The game scope's state (its tables and caches) is made as the scope starts and ends with it, so the
// next scope starts from empty tables and no cache hands out an entity of an ended world.
class GameWorldState final : public Platform::Di::IDisposable {
public:
    void Dispose() override { _state.reset(); }

private:
    std::unique_ptr<GameStateScope> _state = std::make_unique<GameStateScope>();
};
}  // namespace

void RegisterGameSceneData(Platform::Di::ContainerBuilder& game, GameData& data) {
    // First made, so last disposed: every service of the scope is done with the tables by then.
    game.RegisterEntryPoint<GameWorldState>([](Platform::Di::Resolver&) { return std::make_shared<GameWorldState>(); });
    // Shared, not taken: every game scope of the run (a reloaded scene's too) registers them again.
    game.RegisterInstance<IconsDatabase>(data.Icons).AsSelfAnd<IIconsDatabase>();
    game.RegisterInstance<GamePrefabs>(data.Prefabs).AsSelf();
}

}  // namespace Ecs::Game
