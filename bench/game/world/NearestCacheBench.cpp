// A nearest-entity list's refresh (clear, 1,000 candidates, sort) and 100 ranged reads of it, as the
// enemy cache and its readers use it in one frame, beside the same work over a plain array of
// distances and indices with a flag per entity for being alive. Neither allocates once warm.
#include <algorithm>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/world/DistanceReferenceCache.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace {

using namespace Ecs::Game;

constexpr int Candidates = 1000;
constexpr int Reads = 100;

float DistanceOf(int i) { return static_cast<float>((i * 7919) % Candidates); }

void BM_DistanceReferenceCache(benchmark::State& state) {
    Ecs::World& world = Ecs::World::Create();
    std::vector<Ecs::Entity> entities;
    for (int i = 0; i < Candidates; ++i) entities.push_back(world.Create(Position()));
    // The nearest tenth are dead, so every read walks past them.
    for (int i = 0; i < Candidates; ++i)
        if (DistanceOf(i) < Candidates / 10) world.Add(entities[static_cast<std::size_t>(i)], Dead{});
    DistanceReferenceCache cache;
    for (auto _ : state) {
        cache.Clear();
        for (int i = 0; i < Candidates; ++i) cache.Add(DistanceOf(i), entities[static_cast<std::size_t>(i)]);
        cache.Sort();
        Ecs::EntityReference found;
        for (int r = 0; r < Reads; ++r) benchmark::DoNotOptimize(cache.TryGetNearest(found, 30.0f + r));
    }
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_DistanceReferenceCache);

// Reference: (distance, index) pairs, sorted, read against a flag array.
void BM_DistanceFlatArray(benchmark::State& state) {
    std::vector<std::pair<float, int>> list;
    list.reserve(Candidates);
    std::vector<char> dead(Candidates, 0);
    for (int i = 0; i < Candidates; ++i) dead[static_cast<std::size_t>(i)] = DistanceOf(i) < Candidates / 10;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < Candidates; ++i) list.emplace_back(DistanceOf(i), i);
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int r = 0; r < Reads; ++r) {
            const float squared = (30.0f + r) * (30.0f + r);
            int found = -1;
            for (const auto& [distance, index] : list)
                if (distance <= squared && !dead[static_cast<std::size_t>(index)]) {
                    found = index;
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    }
}
BENCHMARK(BM_DistanceFlatArray);

}  // namespace
