#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

namespace {

struct Record {
    std::int32_t id;
    float value;
    std::uint16_t level;
    bool flag;
    std::string name;
};

std::vector<Record> MakeRecords() {
    std::vector<Record> records;
    for (int i = 0; i < 1000; ++i)
        records.push_back({i, i * 0.5f, static_cast<std::uint16_t>(i % 60), i % 2 == 0, "Record" + std::to_string(i)});
    return records;
}

void Write(NetDataWriter& writer, const std::vector<Record>& records) {
    writer.Reset();
    for (const Record& r : records) {
        writer.Put(r.id);
        writer.Put(r.value);
        writer.Put(r.level);
        writer.Put(r.flag);
        writer.PutStringByte(r.name);
    }
}

void BM_Write1000Records(benchmark::State& state) {
    const auto records = MakeRecords();
    NetDataWriter writer;
    for (auto _ : state) {
        Write(writer, records);
        benchmark::DoNotOptimize(writer.Data().data());
    }
    state.SetBytesProcessed(state.iterations() * writer.Length());
}
BENCHMARK(BM_Write1000Records);

void BM_Read1000Records(benchmark::State& state) {
    const auto records = MakeRecords();
    NetDataWriter writer;
    Write(writer, records);
    NetDataReader reader;
    std::vector<Record> out(records.size());
    for (auto _ : state) {
        reader.SetSource(writer.Data(), 0, writer.Length());
        for (Record& r : out) {
            r.id = reader.GetInt();
            r.value = reader.GetFloat();
            r.level = reader.GetUShort();
            r.flag = reader.GetBool();
            r.name = reader.GetStringByte();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * writer.Length());
}
BENCHMARK(BM_Read1000Records);

}  // namespace
