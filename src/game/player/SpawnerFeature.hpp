#pragma once
// Spawner areas keep the world stocked. A spawner entity carries its database record, an area shape,
// the box BuildSpawners gives it and a queue of pending spawns; once its countdown has run out and its
// box meets the camera's view box, every queue entry that has come due becomes a template entity
// (Position, Angle, Prefab, EntityReference to the spawner, SceneUid) on the navigation mesh inside
// the area. The instance factory makes the instance; removal queues the respawn again.
//
// The box keeps the shape of the saved spawners' camera test: its depth comes from the size's
// vertical component, so circles and rectangles get a box one unit deep, and with nothing due the
// next look comes after 3 s once the walk passed a never-entry. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/spatial/RectIndex.hpp"

namespace Ecs::Game {

// One pending spawn. Equal entries share template and uid; the time takes no part.
struct SpawnEntry {
    // The time of an entry that never comes due.
    static constexpr float Never = std::numeric_limits<float>::lowest();

    Game::Prefab Prefab;
    SceneUid Uid;
    // On the RealtimeSinceStartup clock.
    float Timestamp = 0.0f;

    std::size_t GetHashCode() const noexcept;
    // "SpawnEntry[Resource.Oak #120:2 130s]"
    std::string ToString() const;
    friend bool operator==(const SpawnEntry& a, const SpawnEntry& b) {
        return a.Prefab.Id == b.Prefab.Id && a.Uid == b.Uid;
    }
};

// The spawner's pending spawns, shared by every copy of the component; kept in ascending time order
// by whoever adds to it.
struct SpawnQueue {
    std::shared_ptr<std::vector<SpawnEntry>> Reference = std::make_shared<std::vector<SpawnEntry>>();
    // True while an entry of the initial fill (time 0 or 0.1) waits: the compass relies on it.
    bool HasInstanst() const;
};

// What a spent resource leaves where it stood (a stump, rubble) until its spawner brings it back:
// the entity is made from a template of its own, not a spawner child, so nothing saves or respawns it.
struct Remains {
    EntityReference Spawner;
    SceneUid Uid;
};

// A spawner's footprint in the index: the size components are half-widths.
class SpawnerPoint {
public:
    struct Rectangle {
        float MinX = 0.0f;
        float MinY = 0.0f;
        float MaxX = 0.0f;
        float MaxY = 0.0f;
        friend bool operator==(const Rectangle&, const Rectangle&) = default;
    };

    SpawnerPoint(Platform::Vector3 position, Platform::Vector3 size, SpawnerId id, SceneUid uid);

    const Rectangle& Envelope() const { return _envelope; }

    SpawnerId Id{};
    SceneUid Uid{};

private:
    Rectangle _envelope;
};

// Every spawner BuildSpawners has seen in the game scope, by footprint; filled per call, emptied with the scope.
class SpawnerIndex {
public:
    void Insert(SpawnerPoint point);
    // The points whose footprints meet the area (edges included), in no fixed order.
    void Search(const SpawnerPoint::Rectangle& area, std::vector<const SpawnerPoint*>& found) const;
    std::size_t Size() const { return _points.size(); }
    const SpawnerPoint& At(std::size_t index) const { return _points.at(index); }

private:
    std::vector<SpawnerPoint> _points;
    Platform::Spatial::RectIndex _tree;
    mutable std::vector<Platform::Spatial::RectIndex::Item> _found;
};

class SpawnerFeature final : public IGameExecuteFeature, public Platform::Di::IDisposable {
public:
    static constexpr int PointTries = 17;
    static constexpr float NavSampleDistance = 3.0f;
    static constexpr float BoxHeight = 50.0f;

    explicit SpawnerFeature(std::shared_ptr<const Tolvar::ITime> time);

    // The spawn pass over the complete spawners.
    void Execute(World& game) override;
    void Spawn(World& game, Entity spawner);

    // Registers every spawner in the index and gives shaped ones their box (Platform::Bounds).
    static void BuildSpawners(World& world);
    // A random navigation-mesh point inside the spawner's area.
    static Platform::Vector3 GetRandomPoint(World& world, Entity spawner);
    // A point for a spawn: at random, or point `index` of a Points area; sampled onto the mesh.
    static Platform::Vector3 GetPoint(World& world, Entity spawner, EShape type, bool random, std::uint16_t index);
    static const SpawnerIndex& Spawners();
    // The remains of the spawn `uid` of `spawner` go, as their resource is back.
    void ClearRemains(World& game, Entity spawner, SceneUid uid);
    // The scope that built the spawners' index ends: the next one builds it anew.
    void Dispose() override;

private:
    void Spawn(World& game, Entity spawner, const Platform::Bounds& camera);

    std::shared_ptr<const Tolvar::ITime> _time;
    QueryDescription _query;
    QueryDescription _remains;
    std::vector<Entity> _scratch;
    std::vector<Entity> _remainsScratch;
};

}  // namespace Ecs::Game
