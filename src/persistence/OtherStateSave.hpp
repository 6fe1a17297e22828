#pragma once
// The "OtherState" record: which HUD buttons show, and which structures the tutorial keeps blocked.
// Loading sets both and completes a frame later, so the HUD has shown the restored buttons once.

#include <cstdint>
#include <vector>

#include "game/world/GameIds.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class OtherStateSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "OtherState";
    static constexpr std::uint16_t Version = 1;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // The EHudButtons mask of the visible HUD buttons.
        std::int32_t Visible = 0;
        std::vector<StructureId> Blocked;

        // More than 255 blocked structures fails the write.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    void Save(IData& data) override;
    // Without a record nothing changes and the load completes at once.
    Platform::Task<> Load(IData& data) override;
};

}  // namespace Ecs::Game::Save
