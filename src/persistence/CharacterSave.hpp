#pragma once
// The "Characteristics" record: the player's upgrade levels and the tool in hand of each instrument.
// Loading sets them on the characteristic sheet and recomputes it once.
//
// Counts and levels are one byte each. A sheet with more than 255 upgrades or tools, or a level above
// 255, fails the save with a message rather than storing a wrong number.

#include <cstdint>
#include <utility>
#include <vector>

#include "game/player/PlayerCharacteristics.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class CharacterSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "Characteristics";
    static constexpr std::uint8_t Version = 0;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        std::vector<std::pair<UpgradeId, std::uint8_t>> Upgrades;
        std::vector<ItemId> Tools;

        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    explicit CharacterSave(PlayerCharacteristics& characteristics);

    // Upgrades by id words and tools by instrument type, so one sheet always gives the same bytes.
    void Save(IData& data) override;
    // Without a record nothing changes. An id the database no longer knows fails the load with the
    // database's message.
    Platform::Task<> Load(IData& data) override;

private:
    PlayerCharacteristics& _characteristics;
};

}  // namespace Ecs::Game::Save
