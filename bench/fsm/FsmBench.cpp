// 1,000 brains of a small counting graph, per brain per frame: two states with a condition
// transition each, blackboard reads and writes every frame, and an Any trigger that some brains
// receive each frame. The reference is the same machine written as a switch over an array of
// structs. Both run the same frames first and must end in the same states with the same timers;
// StateMachineRatio times the two side by side and reports project / plain.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "support/SideBySide.hpp"

using namespace Ecs::Fsm;

namespace {

constexpr int Brains = 1000;
constexpr int CheckedFrames = 500;

struct BenchTime final : Tolvar::ITime {
    float Now = 0.0f;
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// Count adds one to Timer every frame until it reaches Limit; Reset sets it back to zero; Hit
// sends a brain from any state but Count back to Count.
const char* const CountingGraph = R"({
  "format": "vv-fsm-graph", "version": 1,
  "variables": [
    {"name": "Timer", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 0}},
    {"name": "Limit", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 10}},
    {"name": "Next", "type": "SumVariableValue", "fields": {"variables": ["Timer", {"type": "Constant", "variable": "Constants.Float.1"}]}}
  ],
  "nodes": [
    {"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2}]},
    {"id": 2, "name": "Count", "type": "FsmActionsNode",
     "fields": {"onUpdate": [{"type": "SetFloatValue", "fields": {"target": "Timer", "value": "Next"}}]},
     "outputs": [{"to": 3, "conditions": [{"type": "CompareFloatCondition",
                                           "fields": {"left": "Timer", "condition": "GreaterOrEqual", "right": "Limit"}}]}]},
    {"id": 3, "name": "Reset", "type": "FsmActionsNode",
     "fields": {"onEnter": [{"type": "SetFloatValue", "fields": {"target": "Timer", "value": {"type": "Constant", "variable": "Constants.Float.0.0"}}}]},
     "outputs": [{"to": 2}]},
    {"id": 4, "name": "Any", "type": "FromAnyNode", "outputs": [{"to": 2, "trigger": "Hit"}]}
  ]
})";

// Brains differ in their limits and in the frames they are hit, so they do not march in step.
float LimitOf(int brain) { return static_cast<float>(3 + brain % 11); }
bool HitAt(int frame, int brain) { return (frame + brain) % 37 == 0; }

struct Outcome {
    std::string State;
    float Timer = 0.0f;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

class ProjectBrains {
    // The brains' tables are a game scope's.
    Ecs::Game::GameStateScope _gameState;

public:
    ProjectBrains()
        : _time(std::make_shared<BenchTime>()),
          _context(std::make_shared<FsmContext>(_time)),
          _dependencies(nullptr, nullptr, nullptr, _time),
          _strategy(std::make_shared<FsmStateStrategy>(
              std::make_shared<FsmImplementations>(std::vector<std::shared_ptr<IFsmState>>{
                  std::make_shared<IdleState>(), std::make_shared<EndState>(), std::make_shared<ActionsState>()}))),
          _feature(_context, _strategy) {
        FsmFactory factory(_context, std::make_shared<FsmBuilder>(_context), _strategy);
        const auto graph = GraphDocument::Parse(CountingGraph, "bench");
        for (int i = 0; i < Brains; ++i) {
            _brains.push_back(factory.CreateAndRun(graph, Ecs::EntityReference::Null));
            FsmExtensions::SetVariable<float>(_brains.back(), "Limit", LimitOf(i));
        }
    }
    ~ProjectBrains() { _context->Dispose(); }

    void Frame() {
        for (int i = 0; i < Brains; ++i)
            if (HitAt(_frame, i)) FsmResources::DoTrigger(_brains[static_cast<std::size_t>(i)], _hit);
        _time->Now += _time->Delta();
        _feature.Execute();
        ++_frame;
    }
    Outcome Of(int i) {
        const Ecs::Entity brain = _brains[static_cast<std::size_t>(i)];
        const Ecs::Entity state = _context->GetStateWithId(_context->Brains().Get<CurrentState>(brain).Id);
        return {_context->States().Get<StateName>(state).Value, FsmExtensions::GetVariable<float>(brain, "Timer")};
    }

private:
    std::shared_ptr<BenchTime> _time;
    std::shared_ptr<FsmContext> _context;
    FsmDependencies _dependencies;
    std::shared_ptr<FsmStateStrategy> _strategy;
    FsmFeature _feature;
    std::vector<Ecs::Entity> _brains;
    const std::string _hit = "Hit";
    int _frame = 0;
};

// The same machines by hand: what happens on a hit, the two transitions and the counting.
class PlainBrains {
public:
    PlainBrains() : _machines(Brains) {
        for (int i = 0; i < Brains; ++i) _machines[static_cast<std::size_t>(i)].Limit = LimitOf(i);
    }

    void Frame() {
        for (int i = 0; i < Brains; ++i) {
            Machine& m = _machines[static_cast<std::size_t>(i)];
            if (HitAt(_frame, i)) m.Hit = true;
        }
        for (Machine& m : _machines) {
            bool moved = false;
            if (m.Hit) {
                m.Hit = false;
                if (m.State == Reset) {
                    m.State = Count;
                    moved = true;
                }
            }
            if (!moved) {
                if (m.State == Count) {
                    if (static_cast<double>(m.Timer) >= static_cast<double>(m.Limit)) {
                        m.State = Reset;
                        m.Timer = 0.0f;
                    }
                } else {
                    m.State = Count;
                }
            }
            if (m.State == Count) m.Timer = m.Timer + 1.0f;
        }
        ++_frame;
    }
    Outcome Of(int i) const {
        const Machine& m = _machines[static_cast<std::size_t>(i)];
        return {m.State == Count ? "Count" : "Reset", m.Timer};
    }
    const void* Data() const { return _machines.data(); }

private:
    enum Kind : unsigned char { Count, Reset };
    struct Machine {
        Kind State = Count;
        bool Hit = false;
        float Timer = 0.0f;
        float Limit = 0.0f;
    };
    std::vector<Machine> _machines;
    int _frame = 0;
};

// Runs both for the same frames; false (with the first difference in `why`) when they part.
bool SameOutcome(ProjectBrains& project, PlainBrains& plain, std::string& why) {
    for (int f = 0; f < CheckedFrames; ++f) {
        project.Frame();
        plain.Frame();
    }
    for (int i = 0; i < Brains; ++i) {
        const Outcome a = project.Of(i), b = plain.Of(i);
        if (!(a == b)) {
            why = "brain " + std::to_string(i) + ": " + a.State + " " + std::to_string(a.Timer) + " against " +
                  b.State + " " + std::to_string(b.Timer);
            return false;
        }
    }
    return true;
}

void StateMachineTick(benchmark::State& state) {
    ProjectBrains project;
    PlainBrains plain;
    if (std::string why; !SameOutcome(project, plain, why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) project.Frame();
    state.SetItemsProcessed(state.iterations() * Brains);
}
BENCHMARK(StateMachineTick)->Unit(benchmark::kMicrosecond);

void PlainReference(benchmark::State& state) {
    PlainBrains plain;
    for (auto _ : state) {
        plain.Frame();
        benchmark::DoNotOptimize(plain.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Brains);
}
BENCHMARK(PlainReference)->Unit(benchmark::kMicrosecond);

// Both in one run, 20 frames of each in alternating rounds; the median rounds give
// ratio = project / plain.
void StateMachineRatio(benchmark::State& state) {
    ProjectBrains project;
    PlainBrains plain;
    if (std::string why; !SameOutcome(project, plain, why)) return state.SkipWithError(why.c_str());
    Bench::SideBySideFrames(state, project, plain, 20);
}
BENCHMARK(StateMachineRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
