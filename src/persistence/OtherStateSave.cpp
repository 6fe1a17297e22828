/*
 * Stores and restores two pieces of global state, the visible HUD buttons and the tutorial's
 * blocked structures. Save and Load reach both through accessors that return the live values, and
 * a Data record carries them to and from the store.
 */
#include "persistence/OtherStateSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "app/game/UiButtons.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/quests/Tutorial.hpp"
#include "platform/core/Awaitables.hpp"

namespace Ecs::Game::Save {

using Tolvar::Identifier::DoubleIdExtensions;

namespace {
class OtherStateSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace

void OtherStateSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    // Tested before the first write, so a refused record puts nothing in the writer. The count
    // takes one byte: 256 would be stored as 0.
    if (Blocked.size() > 0xFF)
        throw OtherStateSaveException(
            fmt::format("{} blocked structures cannot be saved (at most 255)", Blocked.size()));
    writer.Put(Version);
    writer.Put(Visible);
    writer.Put(static_cast<std::uint8_t>(Blocked.size()));
    for (const StructureId& id : Blocked) DoubleIdExtensions::PutId(writer, id);
}

// Field widths must match Serialize: two bytes of version, four of button mask, one of count, then
// that many ids. Only the current version is accepted.
void OtherStateSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint16_t version = reader.GetUShort();
    if (version != Version) throw OtherStateSaveException(fmt::format("Unsupported version: {0}", version));
    const std::int32_t visible = reader.GetInt();
    std::vector<StructureId> blocked(reader.GetByte());
    for (StructureId& id : blocked) DoubleIdExtensions::GetId(reader, id);
    Visible = visible;
    Blocked = std::move(blocked);
}

void OtherStateSave::Save(IData& data) {
    Data record;
    record.Visible = static_cast<std::int32_t>(Tolvar::UiButtons::Visible());
    record.Blocked = TutorialVariables::BlockedStructures();
    data.Set(Key, record);
}

Platform::Task<> OtherStateSave::Load(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) co_return;
    Tolvar::UiButtons::Visible() = static_cast<Tolvar::EHudButtons>(record.Visible);
    std::vector<StructureId>& blocked = TutorialVariables::BlockedStructures();
    // The live list is emptied first, so the saved ids replace what the tutorial had blocked
    // instead of adding to it.
    blocked.clear();
    blocked.insert(blocked.end(), record.Blocked.begin(), record.Blocked.end());
    auto frame = Platform::NextFrame();
    co_await frame;
}

}  // namespace Ecs::Game::Save
