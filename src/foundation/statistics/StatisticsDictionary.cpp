/*
 * Keeps the entries in a vector, which gives the order, and a hash map from name to vector
 * position, which gives the lookup. Set is where both grow, so they stay in step, and Deserialize
 * goes through it too. Loading therefore merges into the current entries unless Clear is called
 * first.
 */
#include "foundation/statistics/StatisticsDictionary.hpp"

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Tolvar::Statistics {

const StatisticsEntry* StatisticsDictionary::Find(const StatisticsId& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

StatisticsEntry* StatisticsDictionary::Find(const StatisticsId& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

StatisticsEntry& StatisticsDictionary::Set(const StatisticsId& key, const StatisticsEntry& entry) {
    if (auto* existing = Find(key)) {
        *existing = entry;
        return *existing;
    }
    // The size before the append is the new entry's position: with 3 entries stored, the fourth
    // gets 3.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, entry);
    return _entries.back().second;
}

void StatisticsDictionary::Serialize(Serialization::NetDataWriter& writer) {
    // The limit is the largest value the 16-bit count can hold; a bigger store would save a wrong
    // count.
    if (_entries.size() > static_cast<std::size_t>(MaxSavedEntries))
        throw StatisticsFormatException(fmt::format("Statistics store holds {0} counters; at most {1} can be saved",
                                                    _entries.size(), MaxSavedEntries));
    writer.Put(Version);
    writer.Put(static_cast<std::int16_t>(_entries.size()));
    for (const auto& [id, entry] : _entries) {
        Identifier::DoubleIdExtensions::PutId(writer, id);
        entry.Serialize(writer);
    }
}

void StatisticsDictionary::Deserialize(Serialization::NetDataReader& reader) {
    std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw StatisticsFormatException(fmt::format("Version mismatch. Expected {0}, got {1}", Version, version));
    std::int16_t count = reader.GetShort();
    // A zero or negative count reads as an empty store and changes nothing.
    if (count < 1) return;
    std::vector<value_type> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        StatisticsId id;
        Identifier::DoubleIdExtensions::GetId(reader, id);
        read.emplace_back(id, StatisticsEntry::Read(reader));
    }
    // When a name occurs twice in the data, the later values win but the entry keeps the place of
    // the first.
    for (const auto& [id, entry] : read) Set(id, entry);
}

}  // namespace Tolvar::Statistics
