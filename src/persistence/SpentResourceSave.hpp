#pragma once
// The "SpentResources" record: the resources placed in the scene (not made by a spawner) whose last
// stage was spent. Nothing brings a placed resource back, so a felled placed oak stays felled across
// restarts. The record is written only when something is spent: a save without it keeps its old bytes.

#include <cstdint>
#include <vector>

#include "app/game/GameContext.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class SpentResourceSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "SpentResources";
    static constexpr std::uint8_t Version = 0;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // The spent resources' scene ids.
        std::vector<std::int16_t> Resources;

        // At most 65535 ids; more fails the write.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read (version, cut short) leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    explicit SpentResourceSave(GameContext& game);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& savedData) override;

    // Marks the placed resource spent as its last stage leaves it, without its drops.
    static void Spend(World& game, Entity entity);

private:
    World& _game;
};

}  // namespace Ecs::Game::Save
