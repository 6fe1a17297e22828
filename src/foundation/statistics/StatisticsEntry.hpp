// One named counter's value: the running total, how often it was incremented and the last increment.
// Saved as total (f64), last (f64), count (i32): 20 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tolvar::Serialization {
class NetDataWriter;
class NetDataReader;
}  // namespace Tolvar::Serialization

namespace Tolvar::Statistics {

enum class EValueKey : std::int32_t { Total = 0, Average = 1, Count = 2, Last = 3 };

struct StatisticsEntry {
    double Total = 0.0;
    std::int32_t Count = 0;
    double Last = 0.0;

    StatisticsEntry() = default;
    StatisticsEntry(double total, std::int32_t count, double last) : Total(total), Count(count), Last(last) {}
    explicit StatisticsEntry(double value) : Total(value), Count(1), Last(value) {}

    double Average() const { return Total / static_cast<double>(Count); }
    // Total, Average, Count or Last for the keys 0 to 3; std::out_of_range("key") otherwise.
    double operator[](EValueKey key) const;

    // Totals and counts add up; the last value is the right-hand one.
    friend StatisticsEntry operator+(const StatisticsEntry& a, const StatisticsEntry& b);
    // Totals and last values within 0.01, counts equal.
    friend bool operator==(const StatisticsEntry& a, const StatisticsEntry& b);

    // "Total:{0} Average:{1} Count:{2} Last:{3} "
    std::string ToString() const;

    void Serialize(Serialization::NetDataWriter& writer) const;
    void Deserialize(Serialization::NetDataReader& reader);
    static StatisticsEntry Read(Serialization::NetDataReader& reader);
};

}  // namespace Tolvar::Statistics

// Only the count takes part: totals equal within a tolerance cannot hash alike otherwise.
template <>
struct std::hash<Tolvar::Statistics::StatisticsEntry> {
    std::size_t operator()(const Tolvar::Statistics::StatisticsEntry& entry) const noexcept {
        return std::hash<std::int32_t>{}(entry.Count);
    }
};
