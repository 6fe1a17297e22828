// A window's per-frame event with four panel listeners, against a plain loop over std::function.
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "ui/framework/WindowBus.hpp"

namespace {

struct Panel {
    long updates = 0;
    void Update() { ++updates; }
};

void BM_BusFireOnUpdate(benchmark::State& state) {
    std::vector<Panel> panels(4);
    Tolvar::Quendle::WindowBus bus;
    std::vector<Platform::Subscription> tokens;
    for (auto& p : panels)
        tokens.push_back(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                                       Tolvar::Quendle::Callback<void()>::Bind<&Panel::Update>(&p)));
    for (auto _ : state) bus.Fire(Tolvar::Quendle::EWindowEvent::OnUpdate);
    benchmark::DoNotOptimize(panels[0].updates);
}
BENCHMARK(BM_BusFireOnUpdate);

// Reference: the listeners as a vector of std::function, called in order.
void BM_PlainFunctionLoop(benchmark::State& state) {
    std::vector<Panel> panels(4);
    std::vector<std::function<void()>> listeners;
    for (auto& p : panels) listeners.emplace_back([&p] { p.Update(); });
    for (auto _ : state)
        for (auto& l : listeners) l();
    benchmark::DoNotOptimize(panels[0].updates);
}
BENCHMARK(BM_PlainFunctionLoop);

}  // namespace
