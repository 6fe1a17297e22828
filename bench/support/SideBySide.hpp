#pragma once
// One benchmark row that times the project's way of a job and the plain way beside it, in
// alternating rounds of the same run, and prints the median round of each and their ratio
// (project / plain). Separate rows' means taken at different moments of a shared machine drift
// apart; rounds taken back to back see the same load.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace Bench {

// `project` and `plain` each run one round of `perRound` operations; the counters are per
// operation, in `unit` ("ns" or "us").
template <class Project, class Plain>
void SideBySide(benchmark::State& state, Project&& project, Plain&& plain, double perRound = 1.0,
                const std::string& unit = "us") {
    using Clock = std::chrono::steady_clock;
    const double scale = unit == "ns" ? 1e9 : 1e6;
    std::vector<double> projectRounds, plainRounds;
    projectRounds.reserve(static_cast<std::size_t>(state.max_iterations));
    plainRounds.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        project();
        const auto t1 = Clock::now();
        plain();
        const auto t2 = Clock::now();
        projectRounds.push_back(std::chrono::duration<double>(t1 - t0).count() * scale / perRound);
        plainRounds.push_back(std::chrono::duration<double>(t2 - t1).count() * scale / perRound);
    }
    if (projectRounds.empty()) return;
    const auto median = [](std::vector<double>& rounds) {
        const auto middle = rounds.begin() + static_cast<std::ptrdiff_t>(rounds.size() / 2);
        std::nth_element(rounds.begin(), middle, rounds.end());
        return *middle;
    };
    const double projectMedian = median(projectRounds), plainMedian = median(plainRounds);
    state.counters["project_" + unit] = projectMedian;
    state.counters["plain_" + unit] = plainMedian;
    state.counters["ratio"] = plainMedian > 0.0 ? projectMedian / plainMedian : 0.0;
}

// For simulations stepped a frame at a time: `frames` frames of each per round, the counters per
// frame. `plain.Data()` is kept from being optimised away.
template <class Project, class Plain>
void SideBySideFrames(benchmark::State& state, Project& project, Plain& plain, int frames) {
    SideBySide(
        state, [&] { for (int f = 0; f < frames; ++f) project.Frame(); },
        [&] {
            for (int f = 0; f < frames; ++f) {
                plain.Frame();
                benchmark::DoNotOptimize(plain.Data());
                benchmark::ClobberMemory();
            }
        },
        frames);
}

}  // namespace Bench
