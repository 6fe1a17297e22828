/*
 * Carries the current bundle offer between the processor and the store. Save copies the live offer
 * out of the processor into a record. Load puts the record into _data first and then passes this
 * object to the processor, which can read the values back through Current and Timestamp; a null
 * pointer tells it that nothing was saved.
 */
#include "persistence/OfferSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Ecs::Game::Save {

namespace {
class OfferSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace

void OfferSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    writer.Put(Version);
    writer.PutStringByte(Current.Text());
    writer.Put(Timestamp);
}

// Fields are read in the order Serialize writes them, and into locals first, so a read that throws
// leaves the record unchanged.
void OfferSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw OfferSaveException(fmt::format("Invalid version {0} but expected {1}", version, Version));
    std::string current = reader.GetStringByte();
    const double timestamp = reader.GetDouble();
    Current = Tolvar::Trade::OfferId(std::move(current));
    Timestamp = timestamp;
}

OfferSave::OfferSave(std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> processor)
    : _processor(std::move(processor)) {}

void OfferSave::Save(IData& data) {
    // Before the offers were loaded there is nothing to keep; the next load starts them afresh.
    if (!_processor->Current) return;
    Data record;
    record.Current = _processor->Current->Id;
    record.Timestamp = _processor->Timestamp;
    data.Set(Key, record);
}

Platform::Task<> OfferSave::Load(IData& data) {
    Data record;
    if (data.TryGet(Key, record)) {
        // Must come before the processor's Load, since the accessors of this object answer from
        // _data.
        _data = std::move(record);
        _processor->Load(this);
    } else {
        _processor->Load(nullptr);
    }
    return Platform::CompletedTask();
}

void OfferSave::Start() { _processor->Load(nullptr); }

}  // namespace Ecs::Game::Save
