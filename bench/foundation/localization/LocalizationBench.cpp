/*
 * Times text lookups by key against localization data that has gone through files. The setup
 * writes a generated table to a temporary folder, clears the static id list, then loads English
 * through a provider and parses the keys, all outside the timed loop.
 */
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/localization/LocalizationTable.hpp"

using namespace Tolvar::Localization;

// Get over 3,000 keys, written to a temporary resource folder and read back as the game does.
static void BM_LocalizationGet3000(benchmark::State& state) {
    // The random suffix keeps runs at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("vv-bench-l10n-" + std::to_string(std::random_device{}()));
    LocalizationIds::ClearList();
    {
        LocalizationIdFactory factory;
        LocalizationTable table;
        table.Languages = {Language::English};
        for (int i = 0; i < 3000; ++i)
            table.Entries.push_back(
                {"Group" + std::to_string(i % 40) + ".Key" + std::to_string(i), {"Text " + std::to_string(i)}});
        LocalizationDataManipulator writer(Platform::Files::ResourceStore({folder}), folder / "Localization");
        table.WriteResources(writer);
    }
    // Building the table above may leave ids in the static list; clearing it lets the reading side
    // start afresh.
    LocalizationIds::ClearList();
    LocalizationIdFactory factory;
    auto data = std::make_shared<LocalizationDataManipulator>(Platform::Files::ResourceStore({folder}), folder);
    auto provider = std::make_shared<LocalizationDataProvider>(data);
    provider->OnLanguageChanged(Language::English);
    LocalizationProvider localization(provider, std::make_shared<LocalizationAliasProvider>());
    std::vector<LocalizationId> keys;
    // Every seventh entry gives 429 keys, from 0 to 2996, spread over the table.
    for (int i = 0; i < 3000; i += 7)
        keys.push_back(LocalizationId::Parse("Group" + std::to_string(i % 40) + ".Key" + std::to_string(i)));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(localization.Get(keys[next]));
        next = (next + 1) % keys.size();
    }
    std::filesystem::remove_all(folder);
    LocalizationIds::ClearList();
}
BENCHMARK(BM_LocalizationGet3000);
