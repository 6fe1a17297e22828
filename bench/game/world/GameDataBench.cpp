// The game data's per-frame paths: an item lookup in the shipped database (pickups, loot labels and
// the HUD look items up every frame) and the short number text of the top panel, each beside the plain
// version it should stay close to.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "game/world/BigDoubleFormatter.hpp"
#include "game/world/GameData.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"

namespace {

using namespace Ecs::Game;

GameData& Shipped() {
    static GameData data = [] {
        const auto store = Platform::Files::ResourceStore::Default();
        std::vector<std::string> problems;
        return ReadGameData(LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems));
    }();
    return data;
}

// The last item of the list: the longest scan.
void BM_GetItem(benchmark::State& state) {
    const GameDatabase& db = *Shipped().Database;
    const ItemId id = db.Items.back().Id;
    for (auto _ : state) benchmark::DoNotOptimize(&db.GetItem(id));
}
BENCHMARK(BM_GetItem);

// Reference: a scan of a flat array of the two words.
void BM_GetItem_FlatScan(benchmark::State& state) {
    const GameDatabase& db = *Shipped().Database;
    struct Key {
        std::uint64_t A, B;
    };
    std::vector<Key> keys;
    for (const auto& item : db.Items) keys.push_back({item.Id.A, item.Id.B});
    const Key id = keys.back();
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].A == id.A && keys[i].B == id.B) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetItem_FlatScan);

void BM_ShortNumber(benchmark::State& state) {
    double mantissa = 5.125;
    for (auto _ : state) {
        int length = 0;
        benchmark::DoNotOptimize(BigDoubleFormatter::ToChars({mantissa, 4}, length).data());
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ShortNumber);

// Reference: fmt's fixed notation of the same value into a stack buffer.
void BM_ShortNumber_Fmt(benchmark::State& state) {
    double value = 51.25;
    char buffer[32];
    for (auto _ : state) {
        const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.2f}K", value);
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(end.size);
    }
}
BENCHMARK(BM_ShortNumber_Fmt);

}  // namespace
