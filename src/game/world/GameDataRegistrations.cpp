#include "game/world/GameDataRegistrations.hpp"

#include <memory>

#include "app/game/UiButtons.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/QuestExtensions.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void RegisterGameData(Platform::Di::ContainerBuilder& project, GameData& data) {
    project.RegisterInstance<GameIdFactories>(std::shared_ptr<GameIdFactories>(std::move(data.Factories))).AsSelf();
    project.RegisterInstance<GameDatabase>(std::move(data.Database))
        .AsSelfAnd<IGameDatabase, Tolvar::Identifier::IIdDatabase, Tolvar::Hoardwell::IItemsDatabase>();
    project.RegisterInstance<GameConstants>(std::move(data.Constants)).AsSelfAnd<Tolvar::GameConstants>();
}

namespace {
// The game world's static tables and caches are filled while one game scope plays: they empty when it
// ends, so the next scope starts from empty tables and no cache hands out an entity of an ended world.
class GameWorldStatics final : public Platform::Di::IDisposable {
public:
    void Dispose() override {
        GameResources::Reset();
        GameExtensions::Reset();
        QuestExtensions::Clear();
        Tolvar::UiButtons::Reset();
    }
};
}  // namespace

void RegisterGameSceneData(Platform::Di::ContainerBuilder& game, GameData& data) {
    // First made, so last disposed: every service of the scope is done with the tables by then.
    game.RegisterEntryPoint<GameWorldStatics>(
        [](Platform::Di::Resolver&) { return std::make_shared<GameWorldStatics>(); });
    // Shared, not taken: every game scope of the run (a reloaded scene's too) registers them again.
    game.RegisterInstance<IconsDatabase>(data.Icons).AsSelfAnd<IIconsDatabase>();
    game.RegisterInstance<GamePrefabs>(data.Prefabs).AsSelf();
}

}  // namespace Ecs::Game
