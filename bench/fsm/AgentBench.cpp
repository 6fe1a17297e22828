// The state-machine tick of 300 chasing agents: every frame each takes the player's position as its
// destination, walks straight towards it, looks at the player and tests its distance against the
// bite radius. The reference is the same chase written as one loop over an array of structs. Both
// run the same frames first and must leave every agent at the same place, facing the same way
// (within a hundredth of a degree: the look-at goes through a rotation) and biting alike;
// AgentChaseRatio times the two side by side and reports project / plain.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "support/SideBySide.hpp"

using namespace Ecs::Fsm;
using Platform::Vector3;

namespace {

constexpr int Agents = 300;
constexpr int CheckedFrames = 120;
constexpr float Delta = 1.0f / 60.0f;

struct BenchTime final : Tolvar::ITime {
    float Now = 0.0f;
    float Delta() const override { return ::Delta; }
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
    {"name": "Reach", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 0.05}},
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

// Every fifth agent starts within a few steps of the player and comes to bite; the others are far.
Vector3 Start(int i) {
    const float distance = i % 5 == 0 ? 0.3f + 0.4f * static_cast<float>(i % 7) : 100000.0f + 10.0f * static_cast<float>(i);
    return {std::cos(static_cast<float>(i) * 0.1f) * distance, 0.0f, std::sin(static_cast<float>(i) * 0.1f) * distance};
}

struct Outcome {
    Vector3 Position;
    float Angle = 0.0f;
    bool Biting = false;
};

class ProjectAgents {
    Ecs::Game::GameStateScope _gameState;

public:
    ProjectAgents()
        : _time(std::make_shared<BenchTime>()),
          _context(std::make_shared<FsmContext>(_time)),
          _game(Ecs::World::Create()),
          _dependencies(nullptr, nullptr, nullptr, _time),
          _strategy(std::make_shared<FsmStateStrategy>(
              std::make_shared<FsmImplementations>(std::vector<std::shared_ptr<IFsmState>>{
                  std::make_shared<IdleState>(), std::make_shared<EndState>(), std::make_shared<ActionsState>()}))),
          _feature(_context, _strategy) {
        Ecs::Game::GameContext::Static() = &_game;
        FsmFactory factory(_context, std::make_shared<FsmBuilder>(_context), _strategy);
        _game.Create(Ecs::Game::ControlledByPlayer{}, Ecs::Game::Position(Vector3{}), Ecs::Game::Angle(0.0f));
        const auto graph = GraphDocument::Parse(ChaseGraph, "bench");
        for (int i = 0; i < Agents; ++i) {
            const Ecs::Entity agent = _game.Create(Ecs::Game::Position(Start(i)), Ecs::Game::Angle(0.0f));
            _agents.push_back(agent);
            _brains.push_back(factory.CreateAndRun(graph, _game.Reference(agent)));
        }
    }
    ~ProjectAgents() {
        _context->Dispose();
        Ecs::World::Destroy(_game);
    }

    void Frame() {
        _time->Now += _time->Delta();
        _feature.Execute();
    }
    Outcome Of(int i) {
        const Ecs::Entity agent = _agents[static_cast<std::size_t>(i)];
        const Ecs::Entity brain = _brains[static_cast<std::size_t>(i)];
        const Ecs::Entity state = _context->GetStateWithId(_context->Brains().Get<CurrentState>(brain).Id);
        return {_game.Get<Ecs::Game::Position>(agent).Vector, _game.Get<Ecs::Game::Angle>(agent).Value,
                _context->States().Get<StateName>(state).Value == "Bite"};
    }

private:
    std::shared_ptr<BenchTime> _time;
    std::shared_ptr<FsmContext> _context;
    Ecs::World& _game;
    FsmDependencies _dependencies;
    std::shared_ptr<FsmStateStrategy> _strategy;
    FsmFeature _feature;
    std::vector<Ecs::Entity> _agents, _brains;
};

// The same chase by hand: the bite test, then the step towards the player and the look at it.
class PlainAgents {
public:
    PlainAgents() : _agents(Agents) {
        for (int i = 0; i < Agents; ++i) _agents[static_cast<std::size_t>(i)].Position = Start(i);
    }

    void Frame() {
        const Vector3 player = _player;
        const float reach = 0.05f;
        const float step = 3.5f * Delta;
        for (Agent& a : _agents) {
            if (a.Biting) continue;
            if (static_cast<double>((player - a.Position).SqrMagnitude()) < static_cast<double>(reach * reach)) {
                a.Biting = true;
                continue;
            }
            const Vector3 d = player - a.Position;
            const float length = d.Magnitude();
            if (length > 0.00001f) a.Position = a.Position + d / length * step;
            // Standing on the player (closer than the engine's normalize limit), it faces north.
            const Vector3 look = player - a.Position;
            float yaw = look.Magnitude() > 0.00001f ? std::atan2(look.x, look.z) * 57.29578f : 0.0f;
            if (yaw < 0.0f) yaw += 360.0f;
            a.Angle = yaw;
        }
    }
    Outcome Of(int i) const {
        const Agent& a = _agents[static_cast<std::size_t>(i)];
        return {a.Position, a.Angle, a.Biting};
    }
    const void* Data() const { return _agents.data(); }

private:
    struct Agent {
        Vector3 Position;
        float Angle = 0.0f;
        bool Biting = false;
    };
    std::vector<Agent> _agents;
    Vector3 _player{};
};

float AngleApart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Runs both for the same frames; false (with the first difference in `why`) when they part.
bool SameOutcome(ProjectAgents& project, PlainAgents& plain, std::string& why) {
    for (int f = 0; f < CheckedFrames; ++f) {
        project.Frame();
        plain.Frame();
    }
    int biting = 0;
    for (int i = 0; i < Agents; ++i) {
        const Outcome a = project.Of(i), b = plain.Of(i);
        biting += a.Biting ? 1 : 0;
        if (a.Biting != b.Biting || !(a.Position == b.Position) || AngleApart(a.Angle, b.Angle) > 0.01f) {
            why = "agent " + std::to_string(i) + " parts from the plain chase: (" + std::to_string(a.Position.x) + ", " +
                  std::to_string(a.Position.z) + ") " + std::to_string(a.Angle) + (a.Biting ? " biting" : "") +
                  " against (" + std::to_string(b.Position.x) + ", " + std::to_string(b.Position.z) + ") " +
                  std::to_string(b.Angle) + (b.Biting ? " biting" : "");
            return false;
        }
    }
    if (biting == 0) {
        why = "no agent came to bite";
        return false;
    }
    return true;
}

void AgentChaseTick(benchmark::State& state) {
    ProjectAgents project;
    PlainAgents plain;
    if (std::string why; !SameOutcome(project, plain, why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) project.Frame();
    state.SetItemsProcessed(state.iterations() * Agents);
}
BENCHMARK(AgentChaseTick)->Unit(benchmark::kMicrosecond);

void PlainReference(benchmark::State& state) {
    PlainAgents plain;
    for (auto _ : state) {
        plain.Frame();
        benchmark::DoNotOptimize(plain.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Agents);
}
BENCHMARK(PlainReference)->Unit(benchmark::kMicrosecond);

// Both in one run, 20 frames of each in alternating rounds; the median rounds give
// ratio = project / plain.
void AgentChaseRatio(benchmark::State& state) {
    ProjectAgents project;
    PlainAgents plain;
    if (std::string why; !SameOutcome(project, plain, why)) return state.SkipWithError(why.c_str());
    Bench::SideBySideFrames(state, project, plain, 20);
}
BENCHMARK(AgentChaseRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
