// The statistics store: counters by name, iterated in insertion order, never removed.
//
// Costs: lookups hash the 16-byte name (no allocation); iteration walks a vector in insertion order.
// Saved form (docs/formats/statistics.md): version u8 0, count i16, then per entry the compact id,
// total f64, last f64, count i32. More than 32,767 entries fail the write before anything is written.
// Deserialize reads every entry before it changes the store: bad data changes nothing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/serialization/IBinarySerializableObject.hpp"
#include "foundation/statistics/StatisticsEntry.hpp"
#include "foundation/statistics/StatisticsId.hpp"

namespace Tolvar::Statistics {

using Identifier::StatisticsId;

class StatisticsFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StatisticsDictionary : public Serialization::IBinarySerializableObject {
public:
    static constexpr std::uint8_t Version = 0;
    static constexpr int MaxSavedEntries = 32767;

    using value_type = std::pair<StatisticsId, StatisticsEntry>;
    using const_iterator = std::vector<value_type>::const_iterator;

    std::size_t Count() const { return _entries.size(); }
    bool ContainsKey(const StatisticsId& key) const { return _index.count(key) > 0; }
    // Null when the counter does not exist; valid until the next insertion.
    const StatisticsEntry* Find(const StatisticsId& key) const;
    StatisticsEntry* Find(const StatisticsId& key);
    // Replaces the entry of that name, or appends a new one.
    StatisticsEntry& Set(const StatisticsId& key, const StatisticsEntry& entry);
    // Forgets every counter (a loaded save replaces the store as a whole).
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    void Serialize(Serialization::NetDataWriter& writer) override;
    void Deserialize(Serialization::NetDataReader& reader) override;

private:
    std::vector<value_type> _entries;
    std::unordered_map<StatisticsId, std::size_t> _index;
};

}  // namespace Tolvar::Statistics
