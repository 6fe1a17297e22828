// The player's brain a frame, with 50 agents alive around it: the enemy cache's refresh (every tenth
// frame, nearest first) and the shipped "Fsm.Player" graph's tick in its waiting state (every agent
// within the bow's range, the strike's countdown running, so each frame it asks for the nearest enemy
// in melee and in bow range, the nearest resource and whether its owner fainted). The reference does
// the same distance checks over a plain array of positions, sorted likewise every tenth frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "combat/CombatActions.hpp"
#include "combat/RefreshEnemyCacheFeature.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector3;

constexpr int Agents = 50;
constexpr float BowRange = 6.0f;
constexpr float MeleeRange = 1.8f;

struct BenchTime final : Tolvar::ITime {
    float Now = 1.0f;
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// Around the player between 2 and 5.5 units: all in bow range, none in melee.
Vector3 Around(int i) {
    const float angle = static_cast<float>(i) * 0.7f;
    const float distance = 2.0f + static_cast<float>(i % 8) * 0.5f;
    return {std::cos(angle) * distance, 0.0f, std::sin(angle) * distance};
}

void BM_PlayerBrainTickWithFiftyAgents(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    Ecs::Fsm::NodeTypeRegistry& registry = Ecs::Fsm::NodeTypeRegistry::Global();
    RegisterQuestNodes(registry);
    Ecs::Combat::RegisterCombatNodes(registry);
    const auto graph =
        Ecs::Fsm::GraphDocument::Load(Platform::Files::ResourceStore::Default(), "Fsm.Player", registry);

    auto time = std::make_shared<BenchTime>();
    auto context = std::make_shared<Ecs::Fsm::FsmContext>(time);
    Ecs::World& game = Ecs::World::Create();
    GameContext::Static() = &game;
    auto database = std::make_shared<GameDatabase>();
    auto sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, BowRange);
    Platform::SceneManager scenes;
    {
        Ecs::Fsm::FsmDependencies dependencies(nullptr, nullptr, nullptr, time, database, sheet);
        auto implementations = std::make_shared<Ecs::Fsm::FsmImplementations>(
            std::vector<std::shared_ptr<Ecs::Fsm::IFsmState>>{std::make_shared<Ecs::Fsm::IdleState>(),
                                                              std::make_shared<Ecs::Fsm::EndState>(),
                                                              std::make_shared<Ecs::Fsm::ActionsState>()});
        auto strategy = std::make_shared<Ecs::Fsm::FsmStateStrategy>(implementations);
        Ecs::Fsm::FsmFactory factory(context, std::make_shared<Ecs::Fsm::FsmBuilder>(context), strategy);
        Ecs::Fsm::FsmFeature feature(context, strategy);
        RefreshEnemyCacheFeature cache(sheet, database, time);

        auto& body = scenes.CreateGameObject("Player").AddComponent<ArchBehaviour>();
        const Ecs::Entity player = game.Create(
            ControlledByPlayer{}, Position(Vector3{}), Angle(0.0f), Alive{true}, Countdown{0.4f, 0.4f}, StopState{},
            GameResources::ArchBehaviours().Add({Platform::Weak<AArchBehaviour>::From(&body)}));
        for (int i = 0; i < Agents; ++i) game.Create(Position(Around(i)), Alive{true}, Catchable{});
        const Ecs::Entity brain = factory.CreateAndRun(graph, game.Reference(player));
        for (auto _ : state) {
            time->Now += time->Delta();
            cache.Execute(game);
            feature.Execute();
        }
        if (!game.Has<Countdown>(player) || GameResources::EnemiesCache().List.size() != Agents)
            state.SkipWithError("the brain did not wait among its enemies");
        benchmark::DoNotOptimize(brain);
        state.SetItemsProcessed(state.iterations());
    }
    context->Dispose();
    Ecs::World::Destroy(game);
}
BENCHMARK(BM_PlayerBrainTickWithFiftyAgents)->Unit(benchmark::kMicrosecond);

// The same checks written by hand: every tenth frame the agents within reach, sorted by squared
// distance; every frame the nearest in melee and in bow range, no resource, the countdown, alive.
void BM_ReferencePlainDistanceChecks(benchmark::State& state) {
    std::vector<Vector3> agents;
    for (int i = 0; i < Agents; ++i) agents.push_back(Around(i));
    std::vector<std::pair<float, int>> near;
    near.reserve(Agents);
    const Vector3 player{};
    const float reach = (BowRange + 0.5f) * (BowRange + 0.5f);
    int frame = 0;
    bool countdownComplete = false, alive = true;
    int decisions = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0) {
            near.clear();
            for (int i = 0; i < Agents; ++i) {
                const float d = (agents[static_cast<std::size_t>(i)] - player).SqrMagnitude();
                if (d < reach) near.emplace_back(d, i);
            }
            std::sort(near.begin(), near.end());
        }
        const bool melee = !near.empty() && near.front().first <= MeleeRange * MeleeRange;
        const bool bow = !near.empty() && near.front().first <= BowRange * BowRange;
        const bool resource = false;
        decisions += (melee && countdownComplete) + (bow && countdownComplete) + resource + !alive;
        benchmark::DoNotOptimize(decisions);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferencePlainDistanceChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
