// Navigation costs: building one tile, and a path query next to a plain breadth-first search over the
// same cells (the reference a grid game would write).
#include <array>
#include <deque>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/nav/NavMesh.hpp"

namespace {

using namespace Platform;

// A 48 x 48 floor with a comb of walls: paths must wind.
struct Comb final : Physics::ITerrain {
    static constexpr int Size = 48;
    // A post at (22, 1, 20) while set, so a tile marked again really changed.
    bool post = false;
    bool IsSolid(int3 c) const override {
        if (c.x < 0 || c.z < 0 || c.x >= Size || c.z >= Size) return false;
        if (post && c.x == 22 && c.y == 1 && c.z == 20) return true;
        if (c.y == 0) return true;
        return c.y > 0 && c.y <= 3 && c.x % 8 == 4 && (c.x % 16 == 4 ? c.z < Size - 4 : c.z >= 4);
    }
};

Nav::NavSettings Settings() {
    Nav::NavSettings s;
    s.worldMin = {0, -2, 0};
    s.worldMax = {Comb::Size, 8, Comb::Size};
    return s;
}

void BM_BuildOneTile(benchmark::State& state) {
    Comb comb;
    Nav::NavMesh mesh(comb, Settings());
    for (auto _ : state) {
        comb.post = !comb.post;
        mesh.Rebuild({20, 0, 20}, {20, 0, 20});  // one cell well inside a tile: that tile only
        mesh.BuildNow();
    }
    state.SetLabel("one 16 x 16 tile");
}
BENCHMARK(BM_BuildOneTile)->Unit(benchmark::kMillisecond);

// The same tile marked again with nothing changed: its cells are read and found as built.
void BM_MarkUnchangedTile(benchmark::State& state) {
    Comb comb;
    Nav::NavMesh mesh(comb, Settings());
    mesh.RebuildAll();
    mesh.BuildNow();
    for (auto _ : state) {
        mesh.Rebuild({20, 0, 20}, {20, 0, 20});
        mesh.BuildNow();
    }
    state.SetLabel("one 16 x 16 tile, unchanged");
}
BENCHMARK(BM_MarkUnchangedTile)->Unit(benchmark::kMicrosecond);

void BM_PathQuery(benchmark::State& state) {
    Comb comb;
    Nav::NavMesh mesh(comb, Settings());
    mesh.RebuildAll();
    mesh.BuildNow();
    Nav::NavMeshPath path;
    for (auto _ : state) {
        mesh.CalculatePath({1.5f, 1, 1.5f}, {46.5f, 1, 46.5f}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// Reference: breadth-first search over walkable cells (solid below, free at head height).
void BM_GridBfsReference(benchmark::State& state) {
    Comb comb;
    constexpr int N = Comb::Size;
    std::vector<int> from(N * N);
    std::deque<int> open;
    for (auto _ : state) {
        std::fill(from.begin(), from.end(), -1);
        open.clear();
        const int start = 1 * N + 1;
        const int goal = 46 * N + 46;
        from[start] = start;
        open.push_back(start);
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            if (at == goal) break;
            const int x = at % N, z = at / N;
            const std::array<std::pair<int, int>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
            for (auto [dx, dz] : steps) {
                const int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= N || nz >= N) continue;
                const int next = nz * N + nx;
                if (from[next] >= 0 || !comb.IsSolid({nx, 0, nz}) || comb.IsSolid({nx, 1, nz})) continue;
                from[next] = at;
                open.push_back(next);
            }
        }
        benchmark::DoNotOptimize(from.data());
    }
}
BENCHMARK(BM_GridBfsReference)->Unit(benchmark::kMicrosecond);

}  // namespace
