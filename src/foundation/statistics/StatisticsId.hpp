// Identifier kind of statistics counters: a copy of the game database's word list; None is the word
// "None"; parsing never adds words. Appending a word to an id of another kind ("Delivered",
// "Upgrade", "Start") appends missing words to this list.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Serialization {
class NetDataWriter;
class NetDataReader;
}  // namespace Tolvar::Serialization

namespace Tolvar::Identifier {

struct StatisticsIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Statistics.StatisticsId";
    static constexpr std::string_view FactoryName = "Tolvar.Statistics.StatisticsIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using StatisticsId = DoubleId<StatisticsIdKind>;
using StatisticsIdFactory = DoubleIdFactory<StatisticsIdKind>;

// The kind's extra forms beside the member set every kind has.
struct StatisticsIdForms {
    // Four parts: the two words, then the low and the high byte of `value` as plain numbers.
    static StatisticsId Create(std::string_view a, std::string_view b, std::int16_t value);
    // A then B as unsigned 64-bit values (16 bytes); the store itself uses the compact form.
    static void Serialize(const StatisticsId& id, Serialization::NetDataWriter& writer);
    static void Deserialize(StatisticsId& id, Serialization::NetDataReader& reader);
    static StatisticsId Read(Serialization::NetDataReader& reader);
};

}  // namespace Tolvar::Identifier

namespace Tolvar::Statistics {
using Identifier::StatisticsId;
using Identifier::StatisticsIdFactory;
using Identifier::StatisticsIdForms;
}  // namespace Tolvar::Statistics
