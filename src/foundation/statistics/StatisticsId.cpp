/*
 * Builds four-part ids from two words and a 16-bit value, and passes ids through the network
 * writer and reader as two 64-bit halves, A before B in both directions.
 */
#include "foundation/statistics/StatisticsId.hpp"

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Tolvar::Identifier {

StatisticsId StatisticsIdForms::Create(std::string_view a, std::string_view b, std::int16_t value) {
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE and gives the parts 254 and 255.
    auto bits = static_cast<std::uint16_t>(value);
    return StatisticsId::Factory::Require().Create(a, b, static_cast<std::uint8_t>(bits & 0xFFu),
                                                   static_cast<std::uint8_t>(bits >> 8));
}

void StatisticsIdForms::Serialize(const StatisticsId& id, Serialization::NetDataWriter& writer) {
    writer.Put(id.A);
    writer.Put(id.B);
}

void StatisticsIdForms::Deserialize(StatisticsId& id, Serialization::NetDataReader& reader) { id = Read(reader); }

StatisticsId StatisticsIdForms::Read(Serialization::NetDataReader& reader) {
    StatisticsId id;
    id.A = reader.GetULong();
    id.B = reader.GetULong();
    return id;
}

}  // namespace Tolvar::Identifier
