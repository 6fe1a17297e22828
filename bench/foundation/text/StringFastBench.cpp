/*
 * Times formatting floats and prices into a reused text builder, cleared before each value. The
 * values change between iterations so that different lengths get formatted.
 */
#include <benchmark/benchmark.h>

#include "foundation/text/StringFast.hpp"

using Tolvar::Text::StringFast;

namespace {

void BM_StringFastFloatAppend(benchmark::State& state) {
    StringFast builder(64);
    float value = 0.125f;
    for (auto _ : state) {
        builder.Clear();
        builder.Append(value, 2);
        value += 1.37f;
        if (value > 1e6f) value = 0.125f;
        benchmark::DoNotOptimize(builder.ToCharArray().data());
    }
}
BENCHMARK(BM_StringFastFloatAppend);

void BM_StringFastPrice(benchmark::State& state) {
    StringFast builder(64);
    double value = 999;
    for (auto _ : state) {
        builder.Clear();
        builder.Price(value);
        // Prices grow by 1.7 from 999 through 44 values, then restart before passing 1e13.
        value = value * 1.7 > 1e13 ? 999 : value * 1.7;
        benchmark::DoNotOptimize(builder.ToCharArray().data());
    }
}
BENCHMARK(BM_StringFastPrice);

}  // namespace
