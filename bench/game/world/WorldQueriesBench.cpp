// Agents' state machines read their agent's parameters every frame: the read through the per-brain
// record cache beside the plain read of the record's field it should stay close to, and the database
// lookup it saves.
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"

namespace {

using namespace Ecs::Game;

GameData& Shipped() {
    static GameData data = [] {
        const auto store = Platform::Files::ResourceStore::Default();
        std::vector<std::string> problems;
        return ReadGameData(LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems));
    }();
    return data;
}

// A boar's machine reading its speed: the record is cached once for the brain.
void BM_AgentParameter_Cached(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    const GameDatabase& db = *Shipped().Database;
    Ecs::World& game = Ecs::World::Create();
    const Ecs::Entity boar = game.Create(db.Agents.back().Id);
    bool added = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(GameResources::GetParameter(1, game, boar, db, EAgentParameter::Speed, added));
    GameResources::ForgetBrainAgent(1);
    Ecs::World::Destroy(game);
}
BENCHMARK(BM_AgentParameter_Cached);

// Reference: the field of a record already in hand.
void BM_AgentParameter_Record(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    const Agent& agent = Shipped().Database->Agents.back();
    for (auto _ : state) benchmark::DoNotOptimize(static_cast<float>(agent.GetParameter(EAgentParameter::Speed)));
}
BENCHMARK(BM_AgentParameter_Record);

// What the cache saves: the entity's id read and the database scanned on every read.
void BM_AgentParameter_Lookup(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    const GameDatabase& db = *Shipped().Database;
    Ecs::World& game = Ecs::World::Create();
    const Ecs::Entity boar = game.Create(db.Agents.back().Id);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            static_cast<float>(GameExtensions::GetAgent(game, boar, db).GetParameter(EAgentParameter::Speed)));
    Ecs::World::Destroy(game);
}
BENCHMARK(BM_AgentParameter_Lookup);

}  // namespace
