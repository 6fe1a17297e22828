#pragma once
// The "Structures" record: per manufacture its level, manufacture level, state and the start times of
// its running productions; per agent structure its level, state, view position and position marker.
// Landmarks keep nothing. Loading finds each structure of the scene again by scene id and id and puts
// the saved values back through one command buffer, so they all reach the world together.
//
// Production start times are stored relative to the record's time and come back as the same wall-clock
// times: the time the game was closed counts as production time.
//
// An entry whose level is no level of its structure record, or whose state is no state, was saved
// against other game data: it is skipped with a log line and the structure keeps the scene's values.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "game/player/Structures.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameDatabase.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/ecs/CommandBuffer.hpp"

namespace Ecs::Game::Save {

class StructuresSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "Structures";
    static constexpr std::uint8_t Version = 1;
    // Records of version 0 have no "!" flag: their agent structures read as showing none.
    static constexpr std::uint8_t VersionWithoutBang = 0;

    struct ManufactureSave {
        SceneUid Uid{};
        ManufactureId Id{};
        // Per running production: the recipe and its start time minus the record's Timestamp.
        std::optional<std::vector<std::pair<ItemId, float>>> Durations;
        EStructureState State = EStructureState::NotBuilt;
        std::int16_t Level = 0;
        std::int16_t ManufactureLevel = 0;
    };

    struct StructureSave {
        SceneUid Uid{};
        StructureId Id{};
        Platform::Vector3 Position{};
        StructureCoordinate Coordinate{};
        EStructureState State = EStructureState::NotBuilt;
        std::int16_t Level = 0;
        // The view carries the "!" marker (the elder with something to say).
        bool Bang = false;
    };

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        double Timestamp = 0.0;
        std::vector<ManufactureSave> Manufactures;
        std::vector<StructureSave> Structures;

        // More than 255 entries of a list, or a marker of 256 bytes or more, fails the write.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    StructuresSave(World& game, const IGameDatabase& database, std::shared_ptr<const Tolvar::ITime> time,
                   StructurePointReactive& structurePointReactive);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;

    void SaveManufactures(double timestamp, Data& save);
    void SaveAgents(std::span<const Entity> entities, double timestamp, Data& save);
    void LoadManufacture(const Data& result, Entity structure, Platform::Ecs::CommandBuffer& commandBuffer);
    void LoadAgent(const Data& result, Entity structure, Platform::Ecs::CommandBuffer& commandBuffer);
    void ReplacePrefab(Entity structure, const ManufactureSave& save, Platform::Ecs::CommandBuffer& commandBuffer);

private:
    World& _game;
    const IGameDatabase& _database;
    std::shared_ptr<const Tolvar::ITime> _time;
    StructurePointReactive& _structurePoints;
};

}  // namespace Ecs::Game::Save
