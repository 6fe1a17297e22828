// Writer and reader throughput on integers and on small records, beside memcpy of the same bytes.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "support/SideBySide.hpp"

using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataSpanWriter;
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

// The same bytes through a span writer, the form a record writer takes for a run of records.
void BM_Write1000RecordsSpanWriter(benchmark::State& state) {
    const auto records = MakeRecords();
    NetDataWriter writer;
    Write(writer, records);
    for (auto _ : state) {
        writer.Reset();
        NetDataSpanWriter out(writer);
        for (const Record& r : records) {
            out.Put(r.id);
            out.Put(r.value);
            out.Put(r.level);
            out.Put(r.flag);
            out.PutStringByte(r.name);
        }
        out.Commit();
        benchmark::DoNotOptimize(writer.Data().data());
    }
    state.SetBytesProcessed(state.iterations() * writer.Length());
}
BENCHMARK(BM_Write1000RecordsSpanWriter);

// Every record of the writer's bytes into `out`, each name a string of its own or read into the
// string already there.
template <bool IntoTheirStrings = false>
void ReadRecords(NetDataReader& reader, const NetDataWriter& writer, std::vector<Record>& out) {
    reader.SetSource(writer.Data(), 0, writer.Length());
    for (Record& r : out) {
        // The fixed fields with one bounds check, as a loader reads a record's fixed part.
        const auto [id, value, level, flag] = reader.GetFields<std::int32_t, float, std::uint16_t, bool>();
        r.id = id;
        r.value = value;
        r.level = level;
        r.flag = flag;
        if constexpr (IntoTheirStrings)
            reader.GetStringByte(r.name);
        else
            r.name = reader.GetStringByte();
    }
    benchmark::DoNotOptimize(out.data());
}

// The records written, and a reader with records to read them into.
struct WrittenRecords {
    std::vector<Record> records = MakeRecords();
    NetDataWriter writer;
    NetDataReader reader;
    std::vector<Record> out = std::vector<Record>(records.size());
    WrittenRecords() { Write(writer, records); }
};

void BM_Read1000Records(benchmark::State& state) {
    WrittenRecords w;
    for (auto _ : state) ReadRecords(w.reader, w.writer, w.out);
    state.SetBytesProcessed(state.iterations() * w.writer.Length());
}
BENCHMARK(BM_Read1000Records);

// Reading into the records of the previous read, as a loader that refills its records from the same
// file does: each name goes into the string already there, which holds as many characters, so no
// string is built and nothing is allocated.
void BM_Read1000RecordsIntoTheirStrings(benchmark::State& state) {
    WrittenRecords w;
    for (auto _ : state) ReadRecords<true>(w.reader, w.writer, w.out);
    state.SetBytesProcessed(state.iterations() * w.writer.Length());
}
BENCHMARK(BM_Read1000RecordsIntoTheirStrings);

// Plain reference: copying the same bytes with memcpy, the ceiling of any writer or reader.
// The target starts 64 bytes into its array so that source and target never sit a multiple of 4 KiB
// apart, which would stall the copy on false store-to-load dependencies and flatter every ratio.
void MemcpyBytes(benchmark::State& state, std::size_t size) {
    std::vector<std::uint8_t> source(size, 7), target(size + 64);
    for (auto _ : state) {
        std::memcpy(target.data() + 64, source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

std::size_t RecordBytes() {
    NetDataWriter writer;
    Write(writer, MakeRecords());
    return static_cast<std::size_t>(writer.Length());
}

void BM_Records_Memcpy(benchmark::State& state) { MemcpyBytes(state, RecordBytes()); }
BENCHMARK(BM_Records_Memcpy);

constexpr int IntCount = 4096;

// An array of `count` values that starts 64 bytes into its storage, as the reference's target does:
// a neighbouring 16 KiB allocation lies 16 bytes past a multiple of 4 KiB from it, which stalls a copy
// or a read loop between the two on false store-to-load dependencies.
template <class T>
class Placed {
public:
    explicit Placed(std::size_t count) : _storage(count + 64 / sizeof(T)) {}
    std::span<T> Values() { return std::span<T>(_storage).subspan(64 / sizeof(T)); }
    T* data() { return Values().data(); }
    T* begin() { return Values().data(); }
    T* end() { return Values().data() + Values().size(); }

private:
    std::vector<T> _storage;
};

void BM_WriteInts(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    for (auto _ : state) {
        writer.Reset();
        for (int i = 0; i < IntCount; ++i) writer.Put(static_cast<std::int32_t>(i));
        benchmark::DoNotOptimize(writer.Data().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IntCount * 4);
}
BENCHMARK(BM_WriteInts);

void BM_WriteIntsSpanWriter(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    for (auto _ : state) {
        writer.Reset();
        {
            NetDataSpanWriter out(writer);
            for (int i = 0; i < IntCount; ++i) out.Put(static_cast<std::int32_t>(i));
        }
        benchmark::DoNotOptimize(writer.Data().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IntCount * 4);
}
BENCHMARK(BM_WriteIntsSpanWriter);

void FillInts(std::span<std::int32_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i);
}

void BM_WriteIntsArray(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    Placed<std::int32_t> values(IntCount);
    FillInts(values.Values());
    for (auto _ : state) {
        writer.Reset();
        writer.PutArray(values.Values());
        benchmark::DoNotOptimize(writer.Data().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IntCount * 4);
}
BENCHMARK(BM_WriteIntsArray);

void BM_ReadInts(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    for (int i = 0; i < IntCount; ++i) writer.Put(static_cast<std::int32_t>(i));
    NetDataReader reader;
    Placed<std::int32_t> out(IntCount);
    for (auto _ : state) {
        reader.SetSource(writer.Data(), 0, writer.Length());
        for (std::int32_t& value : out) value = reader.GetInt();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IntCount * 4);
}
BENCHMARK(BM_ReadInts);

void BM_ReadIntsArray(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    for (int i = 0; i < IntCount; ++i) writer.Put(static_cast<std::int32_t>(i));
    NetDataReader reader;
    Placed<std::int32_t> out(IntCount);
    for (auto _ : state) {
        reader.SetSource(writer.Data(), 0, writer.Length());
        reader.GetArray(out.Values());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * IntCount * 4);
}
BENCHMARK(BM_ReadIntsArray);

void BM_Ints_Memcpy(benchmark::State& state) { MemcpyBytes(state, IntCount * 4); }
BENCHMARK(BM_Ints_Memcpy);

// The reader's loops beside memcpy of the same bytes in one run, in alternating rounds of 20 reads
// of the whole input; ratio = reader / memcpy (the median rounds). Each first checks that the
// reader gives back what was written.
class MemcpyCopy {
public:
    explicit MemcpyCopy(std::span<const std::uint8_t> source) : _source(source), _target(source.size() + 64) {}
    void operator()() {
        std::memcpy(_target.data() + 64, _source.data(), _source.size());
        benchmark::DoNotOptimize(_target.data());
        benchmark::ClobberMemory();
    }

private:
    std::span<const std::uint8_t> _source;
    std::vector<std::uint8_t> _target;
};

constexpr int ReadsPerRound = 20;

// A value read in a loop is its bounds check and the loop's step, two branches: about two cycles a
// value on the development machine, where memcpy moves some 30 bytes a cycle. So this row stays near
// 14 for any checked read of one value at a time; even unchecked ones, a value a step, stay above 7.
void IntReadsRatio(benchmark::State& state) {
    NetDataWriter writer(true, IntCount * 4);
    for (int i = 0; i < IntCount; ++i) writer.Put(static_cast<std::int32_t>(i));
    NetDataReader reader;
    Placed<std::int32_t> out(IntCount);
    const auto read = [&] {
        reader.SetSource(writer.Data(), 0, writer.Length());
        for (std::int32_t& value : out) value = reader.GetInt();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    };
    read();
    for (int i = 0; i < IntCount; ++i)
        if (out.data()[i] != i) return state.SkipWithError("the reader gave back another int than was written");
    MemcpyCopy copy(writer.Data().first(static_cast<std::size_t>(writer.Length())));
    Bench::SideBySide(
        state, [&] { for (int r = 0; r < ReadsPerRound; ++r) read(); },
        [&] { for (int r = 0; r < ReadsPerRound; ++r) copy(); }, ReadsPerRound, "ns");
}
BENCHMARK(IntReadsRatio)->Iterations(200);

void RecordReadsRatio(benchmark::State& state) {
    WrittenRecords w;
    const auto read = [&] { ReadRecords(w.reader, w.writer, w.out); };
    read();
    for (std::size_t i = 0; i < w.records.size(); ++i) {
        const Record &a = w.out[i], &b = w.records[i];
        if (a.id != b.id || a.value != b.value || a.level != b.level || a.flag != b.flag || a.name != b.name)
            return state.SkipWithError("the reader gave back another record than was written");
    }
    MemcpyCopy copy(w.writer.Data().first(static_cast<std::size_t>(w.writer.Length())));
    Bench::SideBySide(
        state, [&] { for (int r = 0; r < ReadsPerRound; ++r) read(); },
        [&] { for (int r = 0; r < ReadsPerRound; ++r) copy(); }, ReadsPerRound, "ns");
}
BENCHMARK(RecordReadsRatio)->Iterations(100);

}  // namespace
