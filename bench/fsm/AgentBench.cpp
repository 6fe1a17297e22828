// A state-machine tick over 300 chasing agents (the player's position as the destination, a straight
// walk towards it, a look at the player and a distance test against the attack radius every frame),
// against a plain loop doing the same walk over an array of structs.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

using namespace Ecs::Fsm;
using Platform::Vector3;

namespace {

constexpr int Agents = 300;

struct BenchTime final : Tolvar::ITime {
    float Now = 0.0f;
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

const char* const ChaseGraph = R"({
  "format": "vv-fsm-graph", "version": 1,
  "variables": [
    {"name": "Destination", "type": "VectorBlackboardVariableValue"},
    {"name": "Speed", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 3.5}},
    {"name": "Reach", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 0.01}},
    {"name": "Player", "type": "PlayerEntityReferenceVariableValue"}
  ],
  "nodes": [
    {"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2}]},
    {"id": 2, "name": "Chase", "type": "FsmActionsNode",
     "fields": {"onUpdate": [
       {"type": "GetPlayerPosition", "fields": {"destination": "Destination"}},
       {"type": "MoveAgentByStraightLineAction", "fields": {"speed": "Speed", "destination": "Destination"}},
       {"type": "LookAtTarget", "fields": {"gameEntity": "Player"}}]},
     "outputs": [{"to": 3, "conditions": [{"type": "CheckDistanceCondition",
                                           "fields": {"destination": "Destination", "distance": "Reach", "condition": "Less"}}]}]},
    {"id": 3, "name": "Bite", "type": "IdleNode"}
  ]
})";

Vector3 Start(int i) { return {std::cos(i * 0.1f) * (1000.0f + i), 0.0f, std::sin(i * 0.1f) * (1000.0f + i)}; }

void AgentChaseTick(benchmark::State& state) {
    auto time = std::make_shared<BenchTime>();
    auto context = std::make_shared<FsmContext>(time);
    Ecs::World& game = Ecs::World::Create();
    Ecs::Game::GameContext::Static = &game;
    {
        FsmDependencies dependencies(nullptr, nullptr, nullptr, time);
        auto implementations = std::make_shared<FsmImplementations>(std::vector<std::shared_ptr<IFsmState>>{
            std::make_shared<IdleState>(), std::make_shared<EndState>(), std::make_shared<ActionsState>()});
        auto strategy = std::make_shared<FsmStateStrategy>(implementations);
        FsmFactory factory(context, std::make_shared<FsmBuilder>(context), strategy);
        FsmFeature feature(context, strategy);
        game.Create(Ecs::Game::ControlledByPlayer{}, Ecs::Game::Position(Vector3{}), Ecs::Game::Angle(0.0f));
        const auto graph = GraphDocument::Parse(ChaseGraph, "bench");
        for (int i = 0; i < Agents; ++i) {
            const Ecs::Entity agent = game.Create(Ecs::Game::Position(Start(i)), Ecs::Game::Angle(0.0f));
            factory.CreateAndRun(graph, game.Reference(agent));
        }
        for (auto _ : state) {
            time->Now += time->Delta();
            feature.Execute();
        }
        state.SetItemsProcessed(state.iterations() * Agents);
    }
    context->Dispose();
    Ecs::Game::GameExtensions::Reset();
    Ecs::Game::GameContext::Static = nullptr;
    Ecs::World::Destroy(game);
}
BENCHMARK(AgentChaseTick)->Unit(benchmark::kMicrosecond);

// The same chase written by hand.
void PlainReference(benchmark::State& state) {
    struct Agent {
        Vector3 Position;
        float Angle = 0.0f;
        bool Biting = false;
    };
    std::vector<Agent> agents(Agents);
    for (int i = 0; i < Agents; ++i) agents[static_cast<std::size_t>(i)].Position = Start(i);
    const Vector3 player{};
    const float step = 3.5f / 60.0f;
    for (auto _ : state) {
        for (Agent& a : agents) {
            if (a.Biting) continue;
            const Vector3 d = player - a.Position;
            const float length = d.Magnitude();
            if (length > 0.00001f) a.Position = a.Position + d * (step / length);
            a.Angle = std::atan2(d.x, d.z) * 57.29578f;
            const Vector3 look = player - a.Position;
            a.Angle = std::atan2(look.x, look.z) * 57.29578f;
            a.Biting = (player - a.Position).SqrMagnitude() < 0.0001f;
        }
        benchmark::DoNotOptimize(agents.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Agents);
}
BENCHMARK(PlainReference)->Unit(benchmark::kMicrosecond);

}  // namespace
