/*
 * Moves the player's upgrades and tools between the characteristic sheet and a compact binary
 * record. Save copies the sheet into a sorted Data and hands it to the store under Key; Load takes
 * the record back and replays it through the sheet's setters. Serialize and Deserialize have to
 * agree on the order: version, upgrade count, id and level pairs, tool count, tool ids.
 */
#include "persistence/CharacterSave.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Ecs::Game::Save {

using Tolvar::Identifier::DoubleIdExtensions;

namespace {
class CharacterSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Without the check, 256 entries would be stored as a count of 0 and the reader would misread all
// that follows.
std::uint8_t Count(std::size_t count, const char* what) {
    if (count > 0xFF)
        throw CharacterSaveException(fmt::format("A sheet with {} {} cannot be saved (at most 255)", count, what));
    return static_cast<std::uint8_t>(count);
}
}  // namespace

void CharacterSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    // Both counts are checked before the first Put, so a sheet that is too large fails with
    // nothing written.
    const std::uint8_t upgrades = Count(Upgrades.size(), "upgrades");
    const std::uint8_t tools = Count(Tools.size(), "tools");
    writer.Put(Version);
    writer.Put(upgrades);
    for (const auto& [id, level] : Upgrades) {
        DoubleIdExtensions::PutId(writer, id);
        writer.Put(level);
    }
    writer.Put(tools);
    for (const ItemId& tool : Tools) DoubleIdExtensions::PutId(writer, tool);
}

void CharacterSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw CharacterSaveException(fmt::format("Version mismatch. Expected {0}, got {1}.", Version, version));
    // The count byte sizes the list, then each element is read in place. Locals take the data so
    // that a read that throws midway leaves the members alone.
    std::vector<std::pair<UpgradeId, std::uint8_t>> upgrades(reader.GetByte());
    for (auto& [id, level] : upgrades) {
        DoubleIdExtensions::GetId(reader, id);
        level = reader.GetByte();
    }
    std::vector<ItemId> tools(reader.GetByte());
    for (ItemId& tool : tools) DoubleIdExtensions::GetId(reader, tool);
    Upgrades = std::move(upgrades);
    Tools = std::move(tools);
}

CharacterSave::CharacterSave(PlayerCharacteristics& characteristics) : _characteristics(characteristics) {}

void CharacterSave::Save(IData& data) {
    Data record;
    for (const auto& [id, level] : _characteristics.Upgrades) {
        // The cast below would turn level 300 into 44, so anything outside one byte is refused
        // here.
        if (level < 0 || level > 0xFF)
            throw CharacterSaveException(
                fmt::format("The upgrade {} at level {} cannot be saved (levels 0 to 255)", id.ToString(), level));
        record.Upgrades.emplace_back(id, static_cast<std::uint8_t>(level));
    }
    std::sort(record.Upgrades.begin(), record.Upgrades.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::pair<EInstrumentType, ItemId>> tools;
    // The type serves only as the sort key and is not stored: on load SetTool is given the id
    // alone.
    for (const auto& [type, tool] : _characteristics.Characteristics.Tools) tools.emplace_back(type, tool.Id);
    std::sort(tools.begin(), tools.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [type, id] : tools) record.Tools.push_back(id);
    data.Set(Key, record);
}

Platform::Task<> CharacterSave::Load(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) return Platform::CompletedTask();
    // Upgrades the record does not name are not touched here.
    for (const auto& [id, level] : record.Upgrades) _characteristics.SetUpgradeLevel(id, level);
    for (const ItemId& tool : record.Tools) _characteristics.SetTool(tool);
    // Called once after all the setters, so the sheet is recomputed from the complete set rather
    // than after each change.
    _characteristics.Reset();
    return Platform::CompletedTask();
}

}  // namespace Ecs::Game::Save
