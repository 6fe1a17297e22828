#pragma once
// The "Spawner" record: for every spawner the children still waiting to appear, with the seconds left
// (or never). Children in the world or already due are not stored: at load they are queued to appear
// at once, after the spawner's full queue is rebuilt from the game database. A new game gives every
// spawner its full queue. Both end by building the spawners' area index and boxes.
//
// The stored waits shrink by the time the game was closed, to at least 1 s, and become times on this
// run's real-time clock as they are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/GameDatabase.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class SpawnerSave final : public ISaveHandler, public ILoadHandler, public IFreshHandler {
public:
    static constexpr const char* Key = "Spawner";
    static constexpr std::uint8_t Version = 1;
    // Queue times of a rebuilt queue: at a fresh start, and for children with no stored entry at load.
    static constexpr float FreshTime = 0.0f;
    static constexpr float LoadTime = 0.1f;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // Unix seconds when the record was made.
        double Timestamp = 0.0;
        // Per entry, at the same position, the spawner it belongs to.
        std::vector<SceneUid> Spawners;
        // Timestamp: the seconds left, or SpawnEntry::Never.
        std::vector<SpawnEntry> Entries;
        // The distinct template names of Entries in order of first appearance.
        std::vector<std::string> Prefabs;

        // At most 256 names and 65535 entries; more fails the write.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read (version, cut short, a name position past the names) leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
        // Takes off the seconds since the record was made from every wait, keeping at least 1 s.
        void OffsetBy(double now);
    };

    SpawnerSave(GameContext& game, const IGameDatabase& database, std::shared_ptr<const Tolvar::ITime> time);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& savedData) override;
    void Start() override;

    // One entry per unit of quantity, children numbered 1, 2, 3 ... across the records, at LoadTime.
    static void FillListFromDatabase(const Spawner& spawner, std::vector<SpawnEntry>& list, SceneUid sceneUid);
    // Drops, per stored entry, the first listed child with its uid.
    static void RemoveElementsThatWeTryingToLoad(std::vector<SpawnEntry>& list, const Data& data);
    // Appends the stored entries of the spawner (by the uid's value), in stored order.
    static void AddLoadingElementsAtEnd(std::vector<SpawnEntry>& list, const Data& data, SceneUid sceneUid);
    void AddSpawnerFromDatabase(Entity entity, const SpawnerId& spawnerId);

private:
    World& _game;
    const IGameDatabase& _database;
    std::shared_ptr<const Tolvar::ITime> _time;
};

}  // namespace Ecs::Game::Save
