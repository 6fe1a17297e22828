// The physics of a running game: the registered colliders, the voxel terrain, casts and trigger events.
//
// Cost: casts and the trigger step test every registered collider (a village holds tens to a few hundred),
// plus the terrain cells along the cast; nothing allocates once the collider list has grown. Casts write
// at most `hits.size()` hits (the game uses 5), nearest first, and return how many they wrote; the
// terrain counts as one hit, its nearest. Main thread only.
//
// The trigger step (`Step`, run in the loop's physics phase) compares each trigger collider's overlaps
// with the previous step's and raises enter, stay (every step while inside, enter's step included) and
// exit on the ITriggerReceiver behaviours of the trigger's object. A collider that leaves the world
// (disabled, destroyed) leaves its pairs without an exit event.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Int3.hpp"
#include "platform/physics/Colliders.hpp"

namespace Platform::Physics {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;  // nullptr for the terrain
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    bool terrain = false;
    int3 voxel;  // the terrain cell hit
    GameObject* GetGameObject() const { return collider ? &collider->GetGameObject() : nullptr; }
};

// Solid cells of the terrain; cell (x, y, z) fills [x, x + 1) on each axis.
class ITerrain {
public:
    virtual ~ITerrain() = default;
    virtual bool IsSolid(int3 cell) const = 0;
    // The box of `size` cells from `origin`, one byte a cell (1 solid, 0 not), x fastest, then z, then y:
    // out[(y * size.z + z) * size.x + x]. A terrain that can read a box faster than cell by cell says so.
    virtual void ReadSolid(int3 origin, int3 size, std::uint8_t* out) const {
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z)
                for (int x = 0; x < size.x; ++x)
                    *out++ = IsSolid({origin.x + x, origin.y + y, origin.z + z}) ? 1 : 0;
    }
};

namespace Detail {
// Shared by the world and its colliders' registrations, so either may end first.
struct Registry {
    struct Slot {
        Collider* collider = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<int> free;
    bool alive = true;
    int Add(Collider* collider);
    void Remove(int slot);
    // The collider of a slot, if it still holds the registration of that generation.
    Collider* Find(int slot, std::uint32_t generation) const {
        return slot >= 0 && slot < static_cast<int>(slots.size()) && slots[slot].generation == generation
                   ? slots[slot].collider
                   : nullptr;
    }
};
}  // namespace Detail

class PhysicsWorld {
public:
    static constexpr std::int32_t AllLayers = -1;

    // The first world made becomes the current one, which new colliders join.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    // Whether casts hit triggers when asked with UseGlobal.
    bool queriesHitTriggers = true;
    // The terrain's layer for layer masks.
    int terrainLayer = 0;
    void SetTerrain(const ITerrain* terrain) { _terrain = terrain; }
    const ITerrain* Terrain() const { return _terrain; }

    int Raycast(Vector3 origin, Vector3 direction, std::span<RaycastHit> hits, float maxDistance,
                std::int32_t layerMask = AllLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int SphereCast(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits, float maxDistance,
                   std::int32_t layerMask = AllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RaycastHit> hits,
                float maxDistance, std::int32_t layerMask = AllLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Trigger events for this step.
    void Step();

    int ColliderCount() const;

private:
    struct Query;
    struct Member {
        int slot;
        std::uint32_t generation;
        friend bool operator==(Member, Member) = default;
    };
    struct Pair {
        Member trigger;
        Member other;
        friend bool operator==(Pair, Pair) = default;
    };
    enum class Event { Enter, Stay, Exit };
    struct Delivery {
        Pair pair;
        Event event;
    };
    void Deliver(const Delivery& delivery) const;
    int Cast(const Query& query, std::span<RaycastHit> hits) const;
    void CastTerrain(const Query& query, RaycastHit& best) const;
    bool Accepts(const Collider& collider, std::int32_t layerMask, QueryTriggerInteraction triggers) const;

    std::shared_ptr<Detail::Registry> _registry;
    const ITerrain* _terrain = nullptr;
    std::vector<Pair> _pairs;
    std::vector<Pair> _next;
    std::vector<Delivery> _events;
    friend class Collider;
};

}  // namespace Platform::Physics
