#pragma once
// Time spent per named step (features, scene-load handlers), gathered only while switched on.

#include <chrono>
#include <string>
#include <vector>

namespace Ecs::Game {

struct FeatureTiming {
    std::string Name;
    double Seconds = 0;
    long long Calls = 0;
};

class FeatureTimings {
public:
    bool Enabled = false;
    std::vector<FeatureTiming> Entries;

    // Index of the entry for `name` (made on first use; not for per-frame paths).
    std::size_t Slot(const std::string& name) {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Name == name) return i;
        Entries.push_back({name, 0, 0});
        return Entries.size() - 1;
    }
    void Add(std::size_t slot, std::chrono::steady_clock::duration spent) {
        Entries[slot].Seconds += std::chrono::duration<double>(spent).count();
        ++Entries[slot].Calls;
    }
};

}  // namespace Ecs::Game
