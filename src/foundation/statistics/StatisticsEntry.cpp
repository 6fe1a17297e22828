/*
 * Combines, compares, prints and stores a counter's values. The average is worked out on request
 * and not saved, so Serialize and Read handle three fields and must keep the same order.
 */
#include "foundation/statistics/StatisticsEntry.hpp"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Tolvar::Statistics {
namespace {
// Spells out the non-finite values, which fmt would print as "nan" and "inf". An entry with total
// 0 and count 0 has the average 0/0 and prints "NaN".
std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}
}  // namespace

double StatisticsEntry::operator[](EValueKey key) const {
    switch (key) {
        case EValueKey::Total:
            return Total;
        case EValueKey::Average:
            return Average();
        case EValueKey::Count:
            return static_cast<double>(Count);
        case EValueKey::Last:
            return Last;
    }
    throw std::out_of_range("key");
}

// Operand order matters: (total 10, count 2, last 4) + (5, 1, 5) gives (15, 3, 5), and swapped the
// last value is 4.
StatisticsEntry operator+(const StatisticsEntry& a, const StatisticsEntry& b) {
    return StatisticsEntry(a.Total + b.Total, a.Count + b.Count, b.Last);
}

// Not transitive: totals 0, 0.006 and 0.012 match pairwise in sequence, but the first and third
// differ. A NaN total or last value makes an entry unequal even to itself.
bool operator==(const StatisticsEntry& a, const StatisticsEntry& b) {
    return std::abs(a.Total - b.Total) < 0.01 && a.Count == b.Count && std::abs(a.Last - b.Last) < 0.01;
}

std::string StatisticsEntry::ToString() const {
    return fmt::format("Total:{0} Average:{1} Count:{2} Last:{3} ", NumberText(Total), NumberText(Average()), Count,
                       NumberText(Last));
}

void StatisticsEntry::Serialize(Serialization::NetDataWriter& writer) const {
    writer.Put(Total);
    writer.Put(Last);
    writer.Put(Count);
}

void StatisticsEntry::Deserialize(Serialization::NetDataReader& reader) { *this = Read(reader); }

StatisticsEntry StatisticsEntry::Read(Serialization::NetDataReader& reader) {
    StatisticsEntry entry;
    entry.Total = reader.GetDouble();
    entry.Last = reader.GetDouble();
    entry.Count = reader.GetInt();
    return entry;
}

}  // namespace Tolvar::Statistics
