/*
 * Times how item ids are made from dotted text and from separate words, tested for containment,
 * and passed through a writer and reader. Each benchmark builds its own word list and factory, so
 * a parse cache filled in one can't speed up another. The list must exist before the factory,
 * which is constructed from it.
 */
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/identifier/ItemId.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

using namespace Tolvar::Identifier;

namespace {

// A game-database sized word list: 4,000 words.
class Words final : public IIdDatabase {
public:
    Words() {
        for (int i = 0; i < 4000; ++i) _words.push_back("Word" + std::to_string(i));
    }
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words;
};

void BM_ParseCacheHit(benchmark::State& state) {
    Words words;
    ItemIdFactory factory(words);
    // Parsing once before the loop fills the cache, so even the first timed parse is a hit.
    factory.Parse("Word10.Word3999.Word2000");
    for (auto _ : state) benchmark::DoNotOptimize(factory.Parse("Word10.Word3999.Word2000"));
}
BENCHMARK(BM_ParseCacheHit);

void BM_ParseCacheMiss(benchmark::State& state) {
    Words words;
    std::vector<std::string> texts;
    // The second word differs for each i, so all 4,000 texts are distinct: 0 gives Word0.Word3999
    // and 257 gives Word1.Word3742.
    for (int i = 0; i < 4000; ++i)
        texts.push_back("Word" + std::to_string(i % 256) + ".Word" + std::to_string(3999 - i));
    auto factory = std::make_unique<ItemIdFactory>(words);
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == texts.size()) {
            // A new factory starts with an empty cache, so every text misses again.
            state.PauseTiming();
            factory.reset();
            factory = std::make_unique<ItemIdFactory>(words);
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(factory->Parse(texts[next++]));
    }
}
BENCHMARK(BM_ParseCacheMiss);

void BM_CreateFromWords(benchmark::State& state) {
    Words words;
    ItemIdFactory factory(words);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(factory.Create("Word17", "Word3000", "Word1234"));
        benchmark::DoNotOptimize(++i);
    }
}
BENCHMARK(BM_CreateFromWords);

void BM_Contains(benchmark::State& state) {
    Words words;
    ItemIdFactory factory(words);
    const ItemId six = factory.Create("Word1", "Word2", "Word3", "Word4", "Word5", "Word6");
    const ItemId five = factory.Create("Word1", "Word2", "Word3", "Word4", "Word5");
    for (auto _ : state) {
        // Asked both ways round, since five's words are all in six but six has one word more.
        benchmark::DoNotOptimize(six.Contains(five));
        benchmark::DoNotOptimize(five.Contains(six));
    }
}
BENCHMARK(BM_Contains);

void BM_PutGetId(benchmark::State& state) {
    Words words;
    ItemIdFactory factory(words);
    const ItemId id = factory.Create("Word1", "Word2000", "Word3000", "Word3999");
    Tolvar::Serialization::NetDataWriter writer;
    Tolvar::Serialization::NetDataReader reader;
    ItemId back;
    for (auto _ : state) {
        writer.Reset();
        DoubleIdExtensions::PutId(writer, id);
        // The source is set again after each write, which rewinds the reader and gives it the
        // length just written.
        reader.SetSource(writer.Data(), 0, writer.Length());
        DoubleIdExtensions::GetId(reader, back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_PutGetId);

}  // namespace
