/*
 * Times one tick of a runner holding 1,000 endless tweens, a mix of eased moves, punches and
 * shakes that write through setters into one shared vector.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/tween/TweenRunner.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

// 1,000 endless tweens (values, punches, shakes) advanced by one tick.
void TickThousandRunningTweens(benchmark::State& state) {
    TweenRunner runner;
    // The setters and getters keep pointers to these elements, so the vector must not grow or
    // shrink while the runner ticks.
    std::vector<Vector3> values(1000);
    for (int i = 0; i < 1000; ++i) {
        Vector3* v = &values[std::size_t(i)];
        auto set = [v](Vector3 x) { *v = x; };
        auto get = [v] { return *v; };
        // Splits the tweens almost evenly: 334 moves, 333 punches and 333 shakes.
        switch (i % 3) {
            case 0:
                runner.To(Vector3{}, Vector3{1, 2, 3}, 1.0f, set).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                runner.Punch(get, set, {0, 16, 0}, 0.5f).SetLoops(-1);
                break;
            default:
                runner.Shake(get, set, {1, 1, 1}, 0.5f).SetLoops(-1);
                break;
        }
    }
    for (auto _ : state) {
        runner.Tick(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TickThousandRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
