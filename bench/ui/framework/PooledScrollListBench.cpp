// Scrolling a 10,000-row list one row a frame: the pooled list (moves and redraws the row that left)
// against two plain forms: redrawing every visible row each step, and a list with one object per row.
// Each step includes the late update in which the content's layout group places the rows.
// "allocs/step" counts operator new calls per step once warm.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "ui/framework/LongListWorld.hpp"

namespace {
std::atomic<long> gAllocations{0};
}
// The counting operator new hands out malloc'd blocks; g++ cannot see that once it inlines a delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ScrollBench;

// One frame's worth: the scroll, then the late update in which the content's layout follows it.
void ScrollStep(World& w, long i) {
    w.scroll->SetVerticalNormalizedPosition(1.0f - World::Position(i));
    w.scenes.Update();
    w.scenes.LateUpdate();
}

void Report(benchmark::State& state, long allocations) {
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_PooledScroll(benchmark::State& state) {
    World w;
    w.MakeList();
    for (long i = 0; i < 2 * World::RowCount; ++i) ScrollStep(w, i);  // warm: one full walk and back
    long i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) ScrollStep(w, i++);
    Report(state, gAllocations.load() - before);
    benchmark::DoNotOptimize(w.rows->redraws);
}
BENCHMARK(BM_PooledScroll);

// Reference: the same seven rows, each one redrawn on every step from the scroll position.
void BM_PlainRedrawAllVisible(benchmark::State& state) {
    World w;
    w.content->SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, 50.0f * World::RowCount);
    std::vector<IElementDrawer<int>*> visible;
    for (int r = 0; r < 7; ++r) visible.push_back(w.rows->GetElement(r));
    const int listener = w.scroll->onValueChanged.AddListener([&](Platform::Vector2 p) {
        const int first =
            std::clamp(static_cast<int>(std::floor((1.0f - p.y) * (World::RowCount - 6))), 0, World::RowCount - 7);
        for (int r = 0; r < 7; ++r) w.rows->RedrawElement(*visible[static_cast<std::size_t>(r)], first + r);
    });
    for (long i = 0; i < 2 * World::RowCount; ++i) ScrollStep(w, i);
    long i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) ScrollStep(w, i++);
    Report(state, gAllocations.load() - before);
    w.scroll->onValueChanged.RemoveListener(listener);
}
BENCHMARK(BM_PlainRedrawAllVisible);

// Reference: no virtualisation, one object per row under the content (moving the content moves them all).
void BM_PlainOneObjectPerRow(benchmark::State& state) {
    World w;
    w.content->SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, 50.0f * World::RowCount);
    for (int r = 0; r < World::RowCount; ++r) w.rows->GetElement(r);
    long i = 0;
    for (long warm = 0; warm < 100; ++warm) ScrollStep(w, i++);
    const long before = gAllocations.load();
    for (auto _ : state) ScrollStep(w, i++);
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_PlainOneObjectPerRow);

}  // namespace
