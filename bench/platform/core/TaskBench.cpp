// Frame-paced tasks in their steady state beside bare coroutines resumed from a vector, and the cost
// of checking tasks that stay suspended.
#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/SideBySide.hpp"

using namespace Platform;

namespace {

Task<> WaitForever(int& resumed) {
    co_await Frames(1 << 30);
    ++resumed;
}

constexpr int Tasks = 10000;

// A task that waits a frame, counts, and waits again, for as long as it lives.
Task<> EveryFrame(long long& count) {
    for (;;) {
        co_await NextFrame();
        ++count;
    }
}

// 10,000 tasks that each wait a frame in a loop, started and past their first registrations.
struct FrameTasks {
    PlayerLoop loop;
    long long count = 0;
    std::vector<Task<>> tasks;
    FrameTasks() {
        tasks.reserve(Tasks);
        for (int i = 0; i < Tasks; ++i) {
            tasks.push_back(EveryFrame(count));
            tasks.back().Start();
        }
        loop.RunFrames(2);
    }
};

// In their steady state: one frame resumes every one of them once and each registers its next wait.
void TenThousandFrameLoops(benchmark::State& state) {
    FrameTasks run;
    if (run.count != 2LL * Tasks) state.SkipWithError("a task was not resumed once a frame");
    for (auto _ : state) run.loop.RunFrame();
    // Each timed frame resumed every task once, as each timed frame of the reference resumes every handle.
    if (run.count != static_cast<long long>(2 + state.iterations()) * Tasks)
        state.SkipWithError("a task was not resumed once a timed frame");
    benchmark::DoNotOptimize(run.count);
    state.SetItemsProcessed(state.iterations() * Tasks);
}
BENCHMARK(TenThousandFrameLoops)->Unit(benchmark::kMicrosecond);

// Reference: bare coroutines whose wait puts the handle into a vector; a frame swaps the vector and
// resumes each handle in it.
struct RawLoop {
    struct promise_type {
        RawLoop get_return_object() { return RawLoop{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit RawLoop(std::coroutine_handle<promise_type> h) : handle(h) {}
    RawLoop(RawLoop&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    RawLoop(const RawLoop&) = delete;
    ~RawLoop() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> handle;
};

struct RawNextFrame {
    std::vector<std::coroutine_handle<>>& next;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { next.push_back(h); }
    void await_resume() const noexcept {}
};

RawLoop RawEveryFrame(std::vector<std::coroutine_handle<>>& next, long long& count) {
    for (;;) {
        co_await RawNextFrame{next};
        ++count;
    }
}

// Out of line, so that a profile can count its instructions per frame.
[[gnu::noinline]] void ResumeRawFrame(std::vector<std::coroutine_handle<>>& next,
                                      std::vector<std::coroutine_handle<>>& running) {
    running.swap(next);
    for (std::coroutine_handle<> h : running) h.resume();
    running.clear();
}

// 10,000 of them, started and resumed twice, as FrameTasks.
struct RawHandles {
    std::vector<std::coroutine_handle<>> next, running;
    long long count = 0;
    std::vector<RawLoop> loops;
    RawHandles() {
        next.reserve(Tasks);
        running.reserve(Tasks);
        loops.reserve(Tasks);
        for (int i = 0; i < Tasks; ++i) {
            loops.push_back(RawEveryFrame(next, count));
            loops.back().handle.resume();
        }
        Frame();
        Frame();
    }
    void Frame() { ResumeRawFrame(next, running); }
};

void ReferenceRawHandles(benchmark::State& state) {
    RawHandles raw;
    if (raw.count != 2LL * Tasks) state.SkipWithError("a coroutine was not resumed once a frame");
    for (auto _ : state) raw.Frame();
    if (raw.count != static_cast<long long>(2 + state.iterations()) * Tasks)
        state.SkipWithError("a coroutine was not resumed once a timed frame");
    benchmark::DoNotOptimize(raw.count);
    state.SetItemsProcessed(state.iterations() * Tasks);
}
BENCHMARK(ReferenceRawHandles)->Unit(benchmark::kMicrosecond);

// The tasks' frame beside the bare handles' frame in one run: alternating rounds of one frame of
// each, ratio = tasks / handles (the median rounds). Every frame of each must resume all 10,000.
void TenThousandFrameLoopsRatio(benchmark::State& state) {
    FrameTasks run;
    RawHandles raw;
    if (run.count != 2LL * Tasks || raw.count != 2LL * Tasks)
        return state.SkipWithError("a task or a coroutine was not resumed once a frame");
    Bench::SideBySide(
        state, [&] { run.loop.RunFrame(); }, [&] { raw.Frame(); }, 1.0, "us");
    if (run.count != raw.count) state.SkipWithError("the tasks and the coroutines were resumed unequally often");
    benchmark::DoNotOptimize(run.count);
}
BENCHMARK(TenThousandFrameLoopsRatio)->Iterations(300);

// 10,000 tasks still waiting: the cost of checking them every frame.
void CheckTenThousandPendingTasks(benchmark::State& state) {
    PlayerLoop loop;
    int resumed = 0;
    std::vector<Task<>> tasks;
    for (int i = 0; i < Tasks; ++i) {
        tasks.push_back(WaitForever(resumed));
        tasks.back().Start();
    }
    for (auto _ : state) loop.RunFrame();
    if (resumed != 0) state.SkipWithError("a task waiting for a billion frames was resumed");
    state.SetItemsProcessed(state.iterations() * Tasks);
}
BENCHMARK(CheckTenThousandPendingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
