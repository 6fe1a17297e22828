/*
 * Times adding to one counter and serializing a whole dictionary of 1,000. Both benchmarks start
 * from a store whose manager and dictionary pointer share one dictionary, so what the manager
 * counts is what gets serialized.
 */
#include <benchmark/benchmark.h>

#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"

using namespace Tolvar::Statistics;

namespace {
struct Words final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> List{"None", "Wood", "Delivered", "Stone"};
    const std::vector<std::string>& IdParts() const override { return List; }
};

struct Store {
    // Declared before the factory, which is initialized from it.
    Words words;
    StatisticsIdFactory factory{words};
    std::shared_ptr<StatisticsDictionary> dictionary = std::make_shared<StatisticsDictionary>();
    StatisticsManager manager{std::make_shared<StatisticsEventEventHandler>(), dictionary};

    explicit Store(int counters) {
        // Counter i starts at value i. The index must fit in 16 bits, or ids would repeat.
        for (int i = 0; i < counters; ++i)
            manager.Increment(StatisticsIdForms::Create("Wood", "Delivered", static_cast<std::int16_t>(i)), i);
    }
};
}  // namespace

static void BM_StatisticsIncrement(benchmark::State& state) {
    Store store(1000);
    // Id 500 is among those the store created, so the loop updates an existing counter.
    StatisticsId id = StatisticsIdForms::Create("Wood", "Delivered", 500);
    for (auto _ : state) store.manager.Increment(id, 2.0);
    benchmark::DoNotOptimize(store.manager.Get(id));
}
BENCHMARK(BM_StatisticsIncrement);

static void BM_StatisticsSerialize1000(benchmark::State& state) {
    Store store(1000);
    Tolvar::Serialization::NetDataWriter writer(true, 32 * 1024);
    for (auto _ : state) {
        writer.Reset();
        store.dictionary->Serialize(writer);
        benchmark::DoNotOptimize(writer.Length());
    }
}
BENCHMARK(BM_StatisticsSerialize1000);
