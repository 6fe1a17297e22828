#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"

using namespace Platform;

namespace {

Task<> WaitOneFrame(int& resumed) {
    co_await NextFrame();
    ++resumed;
}

Task<> WaitForever(int& resumed) {
    co_await Frames(1 << 30);
    ++resumed;
}

// 10,000 tasks all due in the same frame: the cost of one continuation phase.
void ResumeTenThousandWaitingTasks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PlayerLoop loop;
        int resumed = 0;
        std::vector<Task<>> tasks;
        tasks.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            tasks.push_back(WaitOneFrame(resumed));
            tasks.back().Start();
        }
        state.ResumeTiming();
        loop.RunFrame();
        benchmark::DoNotOptimize(resumed);
        state.PauseTiming();
        tasks.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ResumeTenThousandWaitingTasks)->Unit(benchmark::kMicrosecond);

// 10,000 tasks still waiting: the cost of checking them every frame.
void CheckTenThousandPendingTasks(benchmark::State& state) {
    PlayerLoop loop;
    int resumed = 0;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 10000; ++i) {
        tasks.push_back(WaitForever(resumed));
        tasks.back().Start();
    }
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CheckTenThousandPendingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
