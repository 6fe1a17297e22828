// Frames of the shipped game played: once the village stands and the loading screen is gone, the
// player walks a square with the stick (north, east, south, west, 3 s each; new chunks come into view,
// the figures walk, the boars and imps go about) for 720 frames, the same frames in every run. In a
// window at 1280 x 720 and 1920 x 1080 (SDL's off-screen driver without a display; Mesa's software
// renderer) and headless. Each iteration is a whole frame: the game's systems, the animators and
// particles, and in a window the world's and the interface's draws and the present, which waits until
// the software renderer has drawn the frame as a display's does. Reported: the mean
// frame ("Time", wall clock; the budget to compare with 16.7 ms, and 8 ms at 1920 x 1080), the worst
// frame, and the processor time of the whole process per frame ("cpu_ms": the main thread and the
// renderer's threads; what the frame costs the machine, less swayed by other programs than the wall
// time).
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "GameWalk.hpp"

namespace {

using BenchWalk::ProcessMilliseconds;
using BenchWalk::Run;
using BenchWalk::WalkFrames;

void Frames(benchmark::State& state, int width, int height) {
    try {
        Run run(width, height);
        int index = 0;
        double worst = 0.0;
        const double cpu0 = ProcessMilliseconds();
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            run.Frame(index++);
            worst = std::max(worst,
                             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.counters["cpu_ms"] = (ProcessMilliseconds() - cpu0) / std::max(1, index);
        state.counters["worst_ms"] = worst;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_WindowFrame(benchmark::State& state) {
    Frames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(WalkFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HeadlessFrame(benchmark::State& state) { Frames(state, 0, 0); }
BENCHMARK(BM_HeadlessFrame)->Iterations(WalkFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
