/*
 * Saves which spawned children are waiting to come back and for how long, and rebuilds the
 * spawners' queues on load. Save turns queue times into time left and adds children that are dead
 * but not yet queued. Load ages the record by the time that has passed, then gives each spawner
 * its child list from the database, with stored entries replacing the plain ones. Spawners without
 * a stored entry, or all of them when there is no record, start as new. Both paths end with one
 * call of BuildSpawners, after the queues exist.
 */
#include "persistence/SpawnerSave.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Game::Save {

namespace {
class SpawnerSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace

// Template names are stored once and entries refer to them by position: entries for A, B and A
// give the names A, B and the positions 0, 1, 0. A position is one byte, hence the limit of 256
// names. Both checks come before the first Put, so a throw there writes no bytes.
void SpawnerSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    std::vector<std::string> names;
    std::vector<std::uint8_t> positions;
    positions.reserve(Entries.size());
    for (const SpawnEntry& entry : Entries) {
        auto it = std::find(names.begin(), names.end(), entry.Prefab.Id);
        if (it == names.end()) {
            if (names.size() == 256)
                throw SpawnerSaveException("A spawner record cannot hold more than 256 template names");
            it = names.insert(names.end(), entry.Prefab.Id);
        }
        positions.push_back(static_cast<std::uint8_t>(it - names.begin()));
    }
    // Spawners and Entries run in parallel, spawner i belonging to entry i, and share one 16-bit
    // count.
    if (Entries.size() > 0xFFFF || Spawners.size() != Entries.size())
        throw SpawnerSaveException(fmt::format("A spawner record of {} entries for {} spawner ids cannot be saved",
                                               Entries.size(), Spawners.size()));
    Prefabs = names;
    writer.Put(Version);
    writer.Put(Timestamp);
    writer.Put(static_cast<std::uint16_t>(Prefabs.size()));
    for (const std::string& name : Prefabs) writer.PutStringByte(name);
    writer.Put(static_cast<std::uint16_t>(Entries.size()));
    for (const SceneUid& uid : Spawners) writer.Put(uid._value);
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        writer.Put(positions[i]);
        writer.Put(Entries[i].Uid._index);
        writer.Put(Entries[i].Timestamp);
    }
}

// Reads into locals and assigns at the end, so a throw part-way leaves the record unchanged.
void SpawnerSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw SpawnerSaveException(fmt::format("Invalid version {0} but expected {1}", version, Version));
    const double timestamp = reader.GetDouble();
    std::vector<std::string> prefabs(reader.GetUShort());
    for (std::string& name : prefabs) name = reader.GetStringByte();
    const std::uint16_t count = reader.GetUShort();
    std::vector<SceneUid> spawners;
    spawners.reserve(count);
    // Only the value was written, so a spawner's index reads back as 0. Children count from 1.
    for (std::uint16_t i = 0; i < count; ++i) spawners.push_back(SceneUid{reader.GetShort(), 0});
    std::vector<SpawnEntry> entries;
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        auto [position, index, time] = reader.GetFields<std::uint8_t, std::uint16_t, float>();
        if (position >= prefabs.size())
            throw SpawnerSaveException(
                fmt::format("Spawner entry {} names template {} of {}", i, position, prefabs.size()));
        // Folds every negative time into the one Never value, which OffsetBy then leaves as it is.
        if (time < 0.0f) time = SpawnEntry::Never;
        entries.push_back(SpawnEntry{Prefab(prefabs[position]), SceneUid{spawners[i]._value, index}, time});
    }
    Timestamp = timestamp;
    Prefabs = std::move(prefabs);
    Spawners = std::move(spawners);
    Entries = std::move(entries);
}

// Both times are Timestamp() readings, so the shift is minus the time between save and load. Saved
// at 1000 and loaded at 1060, an entry with 90 left gets 30 and one with 45 left gets 1, the floor
// for entries that came due meanwhile.
void SpawnerSave::Data::OffsetBy(double now) {
    const float shift = static_cast<float>(Timestamp - now);
    for (SpawnEntry& entry : Entries)
        if (entry.Timestamp >= 0.0f) entry.Timestamp = std::max(entry.Timestamp + shift, 1.0f);
}

SpawnerSave::SpawnerSave(GameContext& game, const IGameDatabase& database, std::shared_ptr<const Tolvar::ITime> time)
    : _game(game.World), _database(database), _time(std::move(time)) {}

void SpawnerSave::Save(IData& data) {
    // Queue times are measured against RealtimeSinceStartup: due at 130 with now at 100 is saved
    // as 30 left. The record's own Timestamp comes from the other clock, the one Load compares
    // with.
    const float now = _time->RealtimeSinceStartup();
    Data record;
    record.Timestamp = _time->Timestamp();
    EntityPooledList& list = GameExtensions::GetEntitiesWith<Spawner>(_game);
    {
        PooledListGuard guard(list);
        for (Entity entity : list.List()) {
            const SpawnQueue* queue = _game.TryGet<SpawnQueue>(entity);
            // A spawner with an empty queue adds nothing here; without a dead child below, Load
            // treats it as new and queues all its children.
            if (!queue || !queue->Reference || queue->Reference->empty()) continue;
            const SceneUid uid = _game.Get<SceneUid>(entity);
            for (const SpawnEntry& entry : *queue->Reference) {
                const float left = entry.Timestamp < SpawnEntry::Never ? SpawnEntry::Never : entry.Timestamp - now;
                if (left > SpawnEntry::Never && left < 0.0f) continue;
                record.Spawners.push_back(uid);
                record.Entries.push_back(SpawnEntry{entry.Prefab, entry.Uid, left});
            }
        }
    }
    // A child killed or spent but not yet despawned is in no queue: it waits its whole cooldown from
    // now, or a restart in the seconds after a kill brings it straight back.
    EntityPooledList& dead = GameExtensions::GetEntitiesWith<Dead>(_game);
    {
        PooledListGuard guard(dead);
        for (Entity entity : dead.List()) {
            const EntityReference* parent = _game.TryGet<EntityReference>(entity);
            const SceneUid* uid = _game.TryGet<SceneUid>(entity);
            const Prefab* prefab = _game.TryGet<Prefab>(entity);
            // Index 0 is no child, since children are numbered from 1. The parent must still be
            // alive, for its Spawner is read next.
            if (!parent || !uid || !prefab || uid->_index == 0 || !_game.IsAlive(*parent)) continue;
            const Spawner* spawner = _game.TryGet<Spawner>(parent->Entity);
            const SceneUid* owner = _game.TryGet<SceneUid>(parent->Entity);
            if (!spawner || !owner || owner->_value != uid->_value) continue;
            // The cooldown comes from the parent's own spawn list by template name; a child whose
            // template is not in it is left out.
            const auto spawn = std::find_if(spawner->Entries.begin(), spawner->Entries.end(),
                                            [&](const SpawnRecord& entry) { return entry.Prefab.Id == prefab->Id; });
            if (spawn == spawner->Entries.end()) continue;
            record.Spawners.push_back(*owner);
            record.Entries.push_back(
                SpawnEntry{spawn->Prefab, *uid, spawn->Cooldown < 0.0f ? SpawnEntry::Never : spawn->Cooldown});
        }
    }
    data.Set(Key, record);
}

Platform::Task<> SpawnerSave::Load(IData& savedData) {
    Data record;
    if (!savedData.TryGet(Key, record)) {
        Start();
        co_return;
    }
    record.OffsetBy(_time->Timestamp());
    EntityPooledList& list = GameExtensions::GetEntitiesWith<SpawnerId>(_game);
    {
        PooledListGuard guard(list);
        for (Entity entity : list.List()) {
            const SceneUid uid = _game.Get<SceneUid>(entity);
            const SpawnerId id = _game.Get<SpawnerId>(entity);
            if (std::find(record.Spawners.begin(), record.Spawners.end(), uid) == record.Spawners.end()) {
                AddSpawnerFromDatabase(entity, id);
                continue;
            }
            Spawner spawner = _database.GetSpawner(id);
            SpawnQueue queue;
            // For children 1 to 3 with child 2 stored at 30 left after the offset, the list
            // becomes 1, 3, 2: the first two with LoadTime, the last with its own 30.
            FillListFromDatabase(spawner, *queue.Reference, uid);
            RemoveElementsThatWeTryingToLoad(*queue.Reference, record);
            AddLoadingElementsAtEnd(*queue.Reference, record, uid);
            const float countdown = Platform::Random::Shared().Range(0.0f, 1.0f);
            _game.Add(entity, std::move(spawner));
            _game.Add(entity, Countdown{countdown, countdown});
            _game.Add(entity, std::move(queue));
        }
    }
    SpawnerFeature::BuildSpawners(_game);
}

void SpawnerSave::Start() {
    EntityPooledList& list = GameExtensions::GetEntitiesWith<SpawnerId>(_game);
    {
        PooledListGuard guard(list);
        for (Entity entity : list.List()) AddSpawnerFromDatabase(entity, _game.Get<SpawnerId>(entity));
    }
    SpawnerFeature::BuildSpawners(_game);
}

// The numbering runs on across records: quantities 2 and 1 give children 1, 2 and 3. Stored
// entries are matched by these numbers, so changing the order or the quantities in the database
// shifts which child a saved entry means.
void SpawnerSave::FillListFromDatabase(const Spawner& spawner, std::vector<SpawnEntry>& list, SceneUid sceneUid) {
    std::uint16_t child = 1;
    for (const SpawnRecord& record : spawner.Entries)
        for (int unit = 0; unit < record.Quantity; ++unit)
            list.push_back(SpawnEntry{record.Prefab, SceneUid{sceneUid._value, child++}, LoadTime});
}

void SpawnerSave::RemoveElementsThatWeTryingToLoad(std::vector<SpawnEntry>& list, const Data& data) {
    for (const SpawnEntry& stored : data.Entries) {
        auto it = std::find_if(list.begin(), list.end(), [&](const SpawnEntry& e) { return e.Uid == stored.Uid; });
        if (it != list.end()) list.erase(it);
    }
}

// Matches on the value half alone, because the index differs from child to child.
void SpawnerSave::AddLoadingElementsAtEnd(std::vector<SpawnEntry>& list, const Data& data, SceneUid sceneUid) {
    for (const SpawnEntry& stored : data.Entries)
        if (stored.Uid._value == sceneUid._value) list.push_back(stored);
}

void SpawnerSave::AddSpawnerFromDatabase(Entity entity, const SpawnerId& spawnerId) {
    Spawner spawner = _database.GetSpawner(spawnerId);
    SpawnQueue queue;
    FillListFromDatabase(spawner, *queue.Reference, _game.Get<SceneUid>(entity));
    // FillListFromDatabase has set LoadTime, so the time of a new spawner's children is
    // overwritten afterwards.
    for (SpawnEntry& entry : *queue.Reference) entry.Timestamp = FreshTime;
    _game.Add(entity, std::move(spawner));
    _game.Add(entity, Countdown{0.0f, 0.0f});
    _game.Add(entity, std::move(queue));
}

}  // namespace Ecs::Game::Save
