// One state-machine tick over 1,000 brains of a small counting graph (two states, a condition
// transition each, blackboard reads and writes every frame, an Any trigger entry), against a plain
// loop doing the same counting over an array of structs.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/ITime.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"

using namespace Ecs::Fsm;

namespace {

constexpr int Brains = 1000;

struct BenchTime final : Tolvar::ITime {
    float Now = 0.0f;
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// Count adds one to Timer every frame until it reaches Limit; Reset sets it back to zero.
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

void StateMachineTick(benchmark::State& state) {
    auto time = std::make_shared<BenchTime>();
    auto context = std::make_shared<FsmContext>(time);
    {
        FsmDependencies dependencies(nullptr, nullptr, nullptr, time);
        auto implementations = std::make_shared<FsmImplementations>(std::vector<std::shared_ptr<IFsmState>>{
            std::make_shared<IdleState>(), std::make_shared<EndState>(), std::make_shared<ActionsState>()});
        auto strategy = std::make_shared<FsmStateStrategy>(implementations);
        FsmFactory factory(context, std::make_shared<FsmBuilder>(context), strategy);
        FsmFeature feature(context, strategy);
        const auto graph = GraphDocument::Parse(CountingGraph, "bench");
        for (int i = 0; i < Brains; ++i) factory.CreateAndRun(graph, Ecs::EntityReference::Null);
        for (auto _ : state) {
            time->Now += time->Delta();
            feature.Execute();
        }
        state.SetItemsProcessed(state.iterations() * Brains);
    }
    context->Dispose();
}
BENCHMARK(StateMachineTick)->Unit(benchmark::kMicrosecond);

// The same machine written by hand.
void PlainReference(benchmark::State& state) {
    struct Machine {
        int State = 0;  // 0 counting, 1 reset
        float Timer = 0.0f;
        float Limit = 10.0f;
    };
    std::vector<Machine> machines(Brains);
    for (auto _ : state) {
        for (Machine& m : machines) {
            if (m.State == 0 && static_cast<double>(m.Timer) >= static_cast<double>(m.Limit)) {
                m.State = 1;
                m.Timer = 0.0f;
            } else if (m.State == 1) {
                m.State = 0;
            }
            if (m.State == 0) m.Timer = m.Timer + 1.0f;
        }
        benchmark::DoNotOptimize(machines.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Brains);
}
BENCHMARK(PlainReference)->Unit(benchmark::kMicrosecond);

}  // namespace
