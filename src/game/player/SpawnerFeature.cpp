/*
 * Creates spawn entities for the due entries of each spawner's queue, and keeps a spatial index of
 * all spawners. BuildSpawners fills the index and gives shaped spawners the Bounds that Execute's
 * query needs, so it has to run first. Execute then takes spawners whose countdown is complete,
 * and Spawn handles those in the camera's box: it removes due entries, picks a point, creates the
 * entity, marks old remains as dead and sets the next countdown. Points are drawn from the
 * spawner's shape and moved onto the navigation mesh where possible.
 */
#include "game/player/SpawnerFeature.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameState.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/SceneSubs.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Rect.hpp"
#include "platform/nav/NavMesh.hpp"

namespace Ecs::Game {

namespace {

// The rectangle's Y is the world's z, as the SpawnerPoint constructor fills it.
Platform::Rect ToRect(const SpawnerPoint::Rectangle& r) {
    return Platform::Rect::MinMaxRect(r.MinX, r.MinY, r.MaxX, r.MaxY);
}

Platform::ArgumentOutOfRangeException UnknownShape(EShape type) {
    return Platform::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}

// Inclusive on every axis: boxes that only touch overlap.
bool Overlaps(const Platform::Bounds& a, const Platform::Bounds& b) {
    for (int axis = 0; axis < 3; ++axis) {
        // A gap on a single axis is enough to rule out an overlap.
        if (a.center[axis] - a.extents[axis] > b.center[axis] + b.extents[axis]) return false;
        if (a.center[axis] + a.extents[axis] < b.center[axis] - b.extents[axis]) return false;
    }
    return true;
}

Platform::Vector3 RandomPointOf(World& world, Entity spawner, EShape type) {
    Platform::Random& random = Platform::Random::Shared();
    const Platform::Vector3 position = world.Get<Position>(spawner).Vector;
    switch (type) {
        case EShape::Circle: {
            const float r = world.Get<Radius>(spawner).Value;
            const Platform::Vector2 u = random.InsideUnitCircle();
            // The circle lies flat: the second coordinate of the 2D point becomes z, and the
            // height stays that of the spawner.
            return position + Platform::Vector3{u.x * r, 0.0f, u.y * r};
        }
        case EShape::Rect: {
            const Platform::Rect& rect = world.Get<Platform::Rect>(spawner);
            const float a = random.Value();
            const float b = random.Value();
            // x and y of the rectangle shift its centre away from the spawner: with x 2, width 10
            // and a 0.75 the point lies 2 + 2.5 = 4.5 along x.
            return position +
                   Platform::Vector3{rect.x + rect.width * (a - 0.5f), 0.0f, rect.y + rect.height * (b - 0.5f)};
        }
        case EShape::Points: {
            const std::vector<Platform::Vector3>& points = world.Get<ShapePoints>(spawner).Value;
            // Checked first, because an empty list has no valid index to draw.
            if (points.empty()) throw Platform::IndexOutOfRangeException("The spawner's area has no points");
            // Listed points are world positions, so the spawner's position is not added as it is
            // for the other shapes.
            return points[static_cast<std::size_t>(random.Range(0, static_cast<int>(points.size())))];
        }
    }
    throw UnknownShape(type);
}

// Here index counts from zero, and only a Points area has numbered points; other shapes throw.
Platform::Vector3 FixedPointOf(World& world, Entity spawner, EShape type, std::uint16_t index) {
    switch (type) {
        case EShape::Points: {
            const std::vector<Platform::Vector3>& points = world.Get<ShapePoints>(spawner).Value;
            if (index >= points.size())
                throw Platform::IndexOutOfRangeException(
                    fmt::format("The spawner's area has {} points, point {} was asked for", points.size(), index));
            return points[index];
        }
        case EShape::Circle:
        case EShape::Rect:
            throw std::logic_error("A fixed point of a circle or rectangle area is not implemented");
    }
    throw UnknownShape(type);
}

// The nearest mesh point within reach of a candidate, else the last candidate.
template <class Candidate>
Platform::Vector3 Sampled(Candidate&& candidate) {
    // Each try asks for a new candidate, which helps only when candidates are random; a fixed
    // point gives the same answer each time. Without a mesh, or with none in reach, the caller
    // still gets a point, though it may lie off the mesh.
    Platform::Vector3 point{};
    for (int attempt = 0; attempt < SpawnerFeature::PointTries; ++attempt) {
        point = candidate();
        const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
        Platform::Nav::NavMeshHit hit;
        if (mesh && mesh->SamplePosition(point, hit, SpawnerFeature::NavSampleDistance)) return hit.position;
    }
    return point;
}

SpawnerIndex& Index() { return GameState::Of<SpawnerIndex>(); }

}  // namespace

std::size_t SpawnEntry::GetHashCode() const noexcept {
    // Packs both parts into one number: value 2 and index 3 give 2 * 65536 + 3 = 131075. The cast
    // to 16 bits stops a negative value from filling the higher bits. Timestamp does not take part
    // in the hash.
    const std::size_t uid = (static_cast<std::size_t>(static_cast<std::uint16_t>(Uid._value)) << 16) | Uid._index;
    return Prefab.GetHashCode() * 397u ^ uid;
}

std::string SpawnEntry::ToString() const {
    return fmt::format("SpawnEntry[{} #{}:{} {}s]", Prefab.Id, Uid._value, Uid._index, Timestamp);
}

bool SpawnQueue::HasInstanst() const {
    if (!Reference) return false;
    // A timestamp within 0.2 of zero marks such an entry; the negative ones further out do not
    // count.
    return std::any_of(Reference->begin(), Reference->end(),
                       [](const SpawnEntry& entry) { return std::fabs(entry.Timestamp) < 0.2f; });
}

// size is the reach to each side, not the full width: x 10 with size.x 1 covers 9 to 11. Height is
// dropped, since the index is flat.
SpawnerPoint::SpawnerPoint(Platform::Vector3 position, Platform::Vector3 size, SpawnerId id, SceneUid uid)
    : Id(id), Uid(uid), _envelope{position.x - size.x, position.z - size.z, position.x + size.x, position.z + size.z} {}

void SpawnerIndex::Insert(SpawnerPoint point) {
    // The tree stores the point's position in _points, which is the size before the push, so the
    // two lines must keep this order.
    _tree.Insert(ToRect(point.Envelope()), static_cast<Platform::Spatial::RectIndex::Item>(_points.size()));
    _points.push_back(std::move(point));
}

void SpawnerIndex::Search(const SpawnerPoint::Rectangle& area, std::vector<const SpawnerPoint*>& found) const {
    found.clear();
    // Although const, the search writes to the shared _found, so two searches must not run at
    // once. The results point into _points and must not be used after Dispose replaces the index.
    _tree.Search(ToRect(area), _found);
    for (Platform::Spatial::RectIndex::Item item : _found) found.push_back(&_points[static_cast<std::size_t>(item)]);
}

SpawnerFeature::SpawnerFeature(std::shared_ptr<const Tolvar::ITime> time) : _time(std::move(time)) {
    _query.WithAll<SpawnQueue, Shape, Platform::Bounds, CountdownComplete>();
    // Remains already marked Dead are left out, so they are not marked again.
    _remains.WithAll<Remains>().WithNone<Dead>();
}

void SpawnerFeature::ClearRemains(World& game, Entity spawner, SceneUid uid) {
    _remainsScratch.clear();
    // Collected first, because adding Dead changes which entities match the query.
    game.GetEntities(_remains, _remainsScratch);
    for (Entity entity : _remainsScratch) {
        const Remains& remains = game.Get<Remains>(entity);
        // Both must match: another spawner may have remains with the same uid, and this one may
        // have remains of other entries.
        if (remains.Uid == uid && remains.Spawner.Entity == spawner) game.Add(entity, Dead{-100.0, 0.0f, 0, 0});
    }
}

const SpawnerIndex& SpawnerFeature::Spawners() { return Index(); }

void SpawnerFeature::Dispose() {
    GameState* state = GameState::TryCurrent();
    // Only an index that is already there gets emptied; with no game state there is nothing to do.
    if (SpawnerIndex* index = state ? state->Find<SpawnerIndex>() : nullptr) *index = SpawnerIndex();
}

void SpawnerFeature::Execute(World& game) {
    _scratch.clear();
    // Works on a snapshot, since Spawn adds and removes components and creates entities. The alive
    // check covers a spawner that disappears during the pass.
    game.GetEntities(_query, _scratch);
    const Platform::Bounds camera = Tolvar::Cameras::CameraGeometry::Bounds();
    for (Entity spawner : _scratch)
        if (game.IsAlive(spawner)) Spawn(game, spawner, camera);
}

void SpawnerFeature::Spawn(World& game, Entity spawner) {
    Spawn(game, spawner, Tolvar::Cameras::CameraGeometry::Bounds());
}

void SpawnerFeature::Spawn(World& game, Entity spawner, const Platform::Bounds& camera) {
    const Platform::Bounds box = game.Get<Platform::Bounds>(spawner);
    // CountdownComplete stays on, so a spawner out of view is tried again on each pass and spawns
    // as soon as the camera reaches it.
    if (!Overlaps(camera, box)) return;

    game.Remove<CountdownComplete>(spawner);
    const Shape shape = game.Get<Shape>(spawner);
    // The pointer is copied but the vector is shared, so erasing below changes the spawner's real
    // queue.
    const std::shared_ptr<std::vector<SpawnEntry>> queue = game.Get<SpawnQueue>(spawner).Reference;
    const float now = _time->RealtimeSinceStartup();
    Platform::Random& random = Platform::Random::Shared();

    float next = 0.0f;
    // Only the front is looked at, so the queue has to be ordered by time. With nothing due, the
    // spawner looks again after a random 1 to 2 s, which also spreads the checks of many spawners.
    if (!queue || queue->empty() || queue->front().Timestamp > now) {
        next = random.Range(1.0f, 2.0f);
    } else {
        const EntityReference parent = game.Reference(spawner);
        std::size_t i = 0;
        while (i < queue->size()) {
            const SpawnEntry& entry = (*queue)[i];
            if (entry.Timestamp > now) break;
            // Entries with a negative time are not spawned; they stay in the queue and are stepped
            // over so they do not block those behind them.
            if (entry.Timestamp < 0.0f) {
                ++i;
                continue;
            }
            // Copied because entry refers into the vector and erase would leave it on another
            // element. i stays put, as the next entry moves into its place.
            const SpawnEntry due = entry;
            queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(i));
            // The uid's index counts from one, so index 3 takes point 2 of the area. It matters
            // only when the shape is not random.
            const Platform::Vector3 point =
                GetPoint(game, spawner, shape.Type, shape.Random, static_cast<std::uint16_t>(due.Uid._index - 1));
            // One of four headings: 0, 90, 180 or 270 degrees.
            const float yaw = 90.0f * static_cast<float>(random.Range(0, 4));
            game.Create(Position(point), Angle(yaw), Prefab(due.Prefab), EntityReference(parent), SceneUid(due.Uid));
            ClearRemains(game, spawner, due.Uid);
        }
        // Picks the next wait: 1 s for an empty queue, 3 s when entries with negative time remain
        // at the front, else the exact time left, so a front entry at 104.5 with now at 100 gives
        // 4.5 s.
        if (queue->empty())
            next = 1.0f;
        else if (i >= 1)
            next = 3.0f;
        else
            next = queue->front().Timestamp - now;
    }
    game.Add(spawner, Countdown{next, next});
}

void SpawnerFeature::BuildSpawners(World& world) {
    EntityPooledList& list = GameExtensions::GetEntitiesWith<Spawner>(world);
    // The list comes from a pool, so the guard has to live as long as the loop that reads it.
    PooledListGuard guard(list);
    for (Entity entity : list.List()) {
        const Platform::Vector3 position = world.Get<Position>(entity).Vector;
        const SpawnerId id = world.Get<SpawnerId>(entity);
        const SceneUid uid = world.Get<SceneUid>(entity);
        // May be null, and is read only before the world.Add below, which can move components.
        const Shape* shape = world.TryGet<Shape>(entity);
        if (!shape) {
            // A spawner without a shape can be found through the index but gets no Bounds here, so
            // Execute's query does not pick it up.
            Index().Insert(SpawnerPoint(position, {1.0f, BoxHeight, 1.0f}, id, uid));
            continue;
        }
        Platform::Vector3 centre = position;
        Platform::Vector3 size{};
        switch (shape->Type) {
            case EShape::Circle: {
                const float r = world.Get<Radius>(entity).Value;
                size = {r, 0.0f, r};
                break;
            }
            case EShape::Rect: {
                const Platform::Rect& rect = world.Get<Platform::Rect>(entity);
                size = {rect.width, 0.0f, rect.height};
                break;
            }
            case EShape::Points: {
                // The box starts at the spawner itself, so it covers the spawner as well as all
                // its points.
                Platform::Bounds bounds(position, Platform::Vector3{});
                for (const Platform::Vector3& point : world.Get<ShapePoints>(entity).Value) bounds.Encapsulate(point);
                centre = bounds.center;
                size = bounds.Size();
                break;
            }
            default:
                throw UnknownShape(shape->Type);
        }
        // The index serves searches by area, while the Bounds component added next is what Spawn
        // tests against the camera.
        Index().Insert(SpawnerPoint(centre, size, id, uid));
        world.Add(entity, Platform::Bounds(centre, Platform::Vector3{size.x + 1.0f, BoxHeight, size.y + 1.0f}));
    }
}

Platform::Vector3 SpawnerFeature::GetRandomPoint(World& world, Entity spawner) {
    const EShape type = world.Get<Shape>(spawner).Type;
    return Sampled([&] { return RandomPointOf(world, spawner, type); });
}

Platform::Vector3 SpawnerFeature::GetPoint(World& world, Entity spawner, EShape type, bool random,
                                           std::uint16_t index) {
    // The choice between a random and a fixed point is made inside the candidate, so both go
    // through the same mesh lookup.
    return Sampled(
        [&] { return random ? RandomPointOf(world, spawner, type) : FixedPointOf(world, spawner, type, index); });
}

}  // namespace Ecs::Game
