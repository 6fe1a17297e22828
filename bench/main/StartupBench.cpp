// From the program's start to the game scene initialized, on the shipped data: reading and checking
// the data, the splash, the scopes, both scene loads with their frame waits and the game scene's
// start. The reference reads the same game data and loads the same three scene documents through the
// asset system, and nothing else.
#include <benchmark/benchmark.h>

#include "foundation/localization/LocalizationId.hpp"
#include "game/world/GameData.hpp"
#include "main/Application.hpp"
#include "main/SceneInstallers.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Tolvar::Composition;

void BM_StartToGameSceneInitialized(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / "vv-bench-startup";
    std::filesystem::create_directories(dataDir);
    int frames = 0;
    for (auto _ : state) {
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir, false);
        app.Start({});
        frames = 0;
        while (!app.GameInitialized() && frames < 1000) {
            app.RunFrame();
            ++frames;
        }
        if (!app.GameInitialized()) state.SkipWithError("the game scene was not initialized");
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartToGameSceneInitialized)->Unit(benchmark::kMillisecond);

void BM_ReferenceReadTheDataAndLoadTheScenes(benchmark::State& state) {
    const Platform::Files::ResourceStore store = Platform::Files::ResourceStore::Default();
    StartData data = StartData::Load(store);
    data.Game.reset();  // its identifier factories: each pass makes its own
    // The scenes only: their scope objects build nothing here.
    Platform::ComponentRegistry registry = Platform::ComponentRegistry::Global();
    RegisterSceneInstallers(registry, true);
    // The game scene's signs name localization ids: read through a factory, as the start-up check does.
    Tolvar::Identifier::LocalizationIdFactory localizationIds;
    for (auto _ : state) {
        std::vector<std::string> problems;
        const auto documents = Ecs::Game::LoadGameDataDocuments(store, data.Catalog, problems);
        Ecs::Game::GameData gameData = Ecs::Game::ReadGameData(documents);
        benchmark::DoNotOptimize(gameData.Database.get());
        Platform::PlayerLoop loop(1.0f / 60.0f);
        Platform::SceneManager scenes;
        Platform::Assets::AssetSystem assets(data.Catalog, Platform::Files::ResourceStore(data.Roots), scenes,
                                             registry);
        assets.BindToLoop(loop);
        auto splash = assets.LoadSceneAsync("Splash");
        auto manager = assets.LoadSceneAsync("GameManager");
        auto game = assets.LoadSceneAsync("Game");
        loop.RunUntil([&] { return splash.IsDone() && manager.IsDone() && game.IsDone(); }, 100);
        benchmark::DoNotOptimize(game.GetResult().scene.get());
    }
}
BENCHMARK(BM_ReferenceReadTheDataAndLoadTheScenes)->Unit(benchmark::kMillisecond);

}  // namespace
