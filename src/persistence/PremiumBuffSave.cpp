/*
 * Converts the premium potion state between the running processor and its versioned binary record.
 * Saving copies the processor's fields into a PremiumBuffSave and puts it in the store; loading
 * goes the other way and always ends in one call of the processor's Load, with a record or with
 * null.
 */
#include "persistence/PremiumBuffSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Ecs::Game::Save {

using Tolvar::Identifier::DoubleIdExtensions;

namespace {
// Local to this file, so code elsewhere can catch it only as std::runtime_error or a base of it.
class PremiumBuffSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace

void PremiumBuffSave::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    writer.Put(Version);
    DoubleIdExtensions::PutId(writer, BuffItem);
    writer.Put(Timeout);
    writer.Put(LastUseTimestamp);
}

void PremiumBuffSave::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    // The message the stored logs of this record carry.
    if (version != Version)
        throw PremiumBuffSaveException(
            fmt::format("Несовпадение версии. Ожидаем [{0}], получена [{1}]", Version, version));
    // Reads in the order Serialize writes, into locals first: a read that throws halfway leaves
    // the fields unchanged.
    ItemId item;
    DoubleIdExtensions::GetId(reader, item);
    const float timeout = reader.GetFloat();
    const std::int64_t lastUse = reader.GetLong();
    BuffItem = item;
    Timeout = timeout;
    LastUseTimestamp = lastUse;
}

void PremiumBuffProcessorSave::Save(IData& data) {
    const PremiumBuffProcessor::Record& state = _processor->Data();
    PremiumBuffSave record;
    record.BuffItem = state.BuffItem;
    record.Timeout = state.Timeout;
    record.LastUseTimestamp = state.LastUseTimestamp;
    data.Set(PremiumBuffProcessor::Key, record);
}

Platform::Task<> PremiumBuffProcessorSave::Load(IData& data) {
    PremiumBuffSave record;
    if (data.TryGet(PremiumBuffProcessor::Key, record)) {
        // Filled by position, so the order must match Record's members. It is a local, and its
        // address is valid only during the call below.
        const PremiumBuffProcessor::Record saved{record.BuffItem, record.Timeout, record.LastUseTimestamp};
        _processor->Load(&saved);
    } else {
        _processor->Load(nullptr);
    }
    return Platform::CompletedTask();
}

}  // namespace Ecs::Game::Save
