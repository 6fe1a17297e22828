#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Pools.hpp"

namespace {

// A per-frame scratch buffer of 256 ints (a query result, a path): pooled against a fresh allocation.
void BM_ArrayPoolRentReturn(benchmark::State& state) {
    auto& pool = Platform::ArrayPool<int>::Shared();
    for (auto _ : state) {
        auto array = pool.Rent(256);
        array[0] = 1;
        benchmark::DoNotOptimize(array.Data());
    }
}
BENCHMARK(BM_ArrayPoolRentReturn);

void BM_ReferenceNewArray(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> array(256);
        array[0] = 1;
        benchmark::DoNotOptimize(array.data());
    }
}
BENCHMARK(BM_ReferenceNewArray);

// A list filled with 64 entries and dropped, as the entity-list helpers do each frame.
void BM_ListPoolFill(benchmark::State& state) {
    for (auto _ : state) {
        auto list = Platform::ListPool<int>::Get();
        for (int i = 0; i < 64; ++i) list->push_back(i);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_ListPoolFill);

void BM_ReferenceFreshListFill(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> list;
        for (int i = 0; i < 64; ++i) list.push_back(i);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ReferenceFreshListFill);

}  // namespace
