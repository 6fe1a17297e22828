#include <coroutine>
#include <functional>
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

// Reference: the same tasks suspended on a plain queue of coroutine handles, resumed in order.
struct PlainQueue {
    std::vector<std::coroutine_handle<>> handles;
};
struct PlainWait {
    PlainQueue& queue;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { queue.handles.push_back(h); }
    void await_resume() const noexcept {}
};

Task<> WaitOnPlainQueue(PlainQueue& queue, int& resumed) {
    co_await PlainWait{queue};
    ++resumed;
}

void ReferencePlainHandleQueue(benchmark::State& state) {
    PlainQueue queue;
    std::vector<std::coroutine_handle<>> running;
    queue.handles.reserve(10000);
    running.reserve(10000);
    for (auto _ : state) {
        state.PauseTiming();
        int resumed = 0;
        std::vector<Task<>> tasks;
        tasks.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            tasks.push_back(WaitOnPlainQueue(queue, resumed));
            tasks.back().Start();
        }
        state.ResumeTiming();
        running.swap(queue.handles);
        for (std::coroutine_handle<> h : running) h.resume();
        running.clear();
        benchmark::DoNotOptimize(resumed);
        state.PauseTiming();
        tasks.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ReferencePlainHandleQueue)->Unit(benchmark::kMicrosecond);

// Reference: a vector of callbacks, each called once.
void ReferenceCallbackVector(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        int resumed = 0;
        std::vector<std::function<void()>> callbacks;
        callbacks.reserve(10000);
        for (int i = 0; i < 10000; ++i) callbacks.emplace_back([&resumed] { ++resumed; });
        state.ResumeTiming();
        for (auto& callback : callbacks) callback();
        benchmark::DoNotOptimize(resumed);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ReferenceCallbackVector)->Unit(benchmark::kMicrosecond);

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
