/*
 * Answers casts against the registered colliders and voxel terrain, and reports trigger overlaps
 * to receivers. Colliders sit in registry slots whose generation changes on every registration and
 * removal, so a remembered slot and generation identify one registration. The three public casts
 * fill a `Query` and share `Cast`, which treats a moving shape as a ray against an enlarged
 * target. `Step` compares the overlapping pairs it finds with those of the step before and
 * delivers the differences as events. Results therefore follow the colliders' transforms at the
 * time of the call.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/GameObject.hpp"

namespace Platform::Physics {
namespace {

// The first world constructed while none is current takes this place; colliders enabled later
// register with it.
PhysicsWorld* current = nullptr;

// Terrain casts stop after this many cells, so a cast of infinite length ends.
constexpr int MaxTerrainCells = 4096;


}  // namespace

// Reuses the slot freed last before growing the list, so the indices held by other colliders stay
// valid. The generation rises here as well as in `Remove`: a slot used at generation 5 is 6 when
// freed and 7 when reused, and a pair that remembers 5 matches neither.
int Detail::Registry::Add(Collider* collider) {
    int slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<int>(slots.size());
        slots.emplace_back();
    }
    slots[slot].collider = collider;
    ++slots[slot].generation;
    return slot;
}

void Detail::Registry::Remove(int slot) {
    // Ignoring an already empty slot keeps it from entering the free list twice, which would hand
    // one slot to two colliders.
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || slots[slot].collider == nullptr) return;
    slots[slot].collider = nullptr;
    ++slots[slot].generation;  // pairs and pending events of the old registration read as gone
    free.push_back(slot);
}

// One description for all three casts. `radius` stays zero except for spheres and `half` except
// for boxes, so the shared code can add either without asking for the shape. The casts initialise
// it by position, so the order of the fields matters.
struct PhysicsWorld::Query {
    enum class Shape { Ray, Sphere, Box } shape;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    float radius = 0.0f;
    Vector3 half;
    std::int32_t layerMask;
    QueryTriggerInteraction triggers;
};

PhysicsWorld::PhysicsWorld() : _registry(std::make_shared<Detail::Registry>()) {
    if (current == nullptr) current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders may still share the registry after this point; the flag records that its world has
    // ended.
    _registry->alive = false;
    // No other existing world is promoted; the next one constructed becomes current.
    if (current == this) current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_registry->slots.size() - _registry->free.size());
}

bool PhysicsWorld::Accepts(const Collider& collider, std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    const int layer = collider.GetGameObject().GetLayer();
    // The range test comes first because shifting by a negative count or by 32 or more is
    // undefined. A mask of 5 accepts layers 0 and 2.
    if (layer < 0 || layer > 31 || (layerMask & (std::int32_t{1} << layer)) == 0) return false;
    if (!collider.isTrigger) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, std::span<RaycastHit> hits, float maxDistance,
                          std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    return Cast({Query::Shape::Ray, origin, direction.Normalized(), maxDistance, 0.0f, {}, layerMask, triggers},
                hits);
}

int PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits,
                             float maxDistance, std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    return Cast({Query::Shape::Sphere, origin, direction.Normalized(), maxDistance, std::max(0.0f, radius), {},
                 layerMask, triggers},
                hits);
}

int PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RaycastHit> hits,
                          float maxDistance, std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    return Cast({Query::Shape::Box, center, direction.Normalized(), maxDistance, 0.0f,
                 Vector3::Max(halfExtents, Vector3::Zero()), layerMask, triggers},
                hits);
}

int PhysicsWorld::Cast(const Query& q, std::span<RaycastHit> hits) const {
    // The negated comparison also rejects a NaN distance. A zero direction must stop here, as the
    // terrain walk needs at least one axis that moves.
    if (hits.empty() || q.direction.SqrMagnitude() == 0.0f || !(q.maxDistance >= 0.0f)) return 0;
    int count = 0;
    auto keep = [&](const RaycastHit& hit) {
        // Nearest first; a full buffer drops its farthest.
        int at = count;
        while (at > 0 && hits[at - 1].distance > hit.distance) --at;
        // The hit is farther than everything in a full buffer, or as far as its last entry. For a
        // buffer of two holding 3 and 7, a hit at 5 gets position 1 and replaces the 7, while a
        // hit at 9 ends here. Equal distances keep the order in which they were found.
        if (at >= static_cast<int>(hits.size())) return;
        const int last = std::min(count, static_cast<int>(hits.size()) - 1);
        for (int i = last; i > at; --i) hits[i] = hits[i - 1];
        hits[at] = hit;
        count = std::min(count + 1, static_cast<int>(hits.size()));
    };
    for (const auto& slot : _registry->slots) {
        Collider* collider = slot.collider;
        if (collider == nullptr || !Accepts(*collider, q.layerMask, q.triggers)) continue;
        std::optional<CastResult> result;
        switch (collider->GetKind()) {
            case Collider::Kind::Sphere: {
                // A box swept against a sphere equals a ray against that box placed at the
                // sphere's centre and rounded by its radius. For a swept sphere the radii add up:
                // 0.5 against 1 is a ray against a sphere of 1.5.
                const auto s = static_cast<SphereCollider*>(collider)->WorldShape();
                if (q.shape == Query::Shape::Box)
                    result = RayVsRoundedBox(q.origin, q.direction, q.maxDistance, {s.center, q.half}, s.radius);
                else
                    result = RayVsSphere(q.origin, q.direction, q.maxDistance, s.center, s.radius + q.radius);
                break;
            }
            case Collider::Kind::Box: {
                auto b = static_cast<BoxCollider*>(collider)->WorldShape();
                // `b` is a copy, so growing it leaves the collider alone. A swept sphere grows the
                // box through the rounding radius instead, and for a ray both additions are zero.
                if (q.shape == Query::Shape::Box) b.halfExtents += q.half;
                result = RayVsRoundedBox(q.origin, q.direction, q.maxDistance, b, q.radius);
                break;
            }
            case Collider::Kind::Mesh: {
                const auto* mesh = static_cast<MeshCollider*>(collider);
                if (q.shape == Query::Shape::Ray) {
                    result = mesh->Raycast(q.origin, q.direction, q.maxDistance);
                } else if (!mesh->IsEmpty()) {
                    auto b = mesh->WorldBounds();
                    if (q.shape == Query::Shape::Box) b.halfExtents += q.half;
                    result = RayVsRoundedBox(q.origin, q.direction, q.maxDistance, b, q.radius);
                }
                break;
            }
            case Collider::Kind::Capsule: {
                if (q.shape == Query::Shape::Box) {
                    // A swept box meets the capsule's enclosing box, so it can report a hit beside
                    // the rounded caps where the capsule itself is not touched.
                    auto b = collider->WorldBounds();
                    b.halfExtents += q.half;
                    result = RayVsBox(q.origin, q.direction, q.maxDistance, b);
                } else {
                    const auto c = static_cast<CapsuleCollider*>(collider)->WorldShape();
                    result = RayVsCapsule(q.origin, q.direction, q.maxDistance, c.a, c.b, c.radius + q.radius);
                }
                break;
            }
        }
        if (!result) continue;
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = result->distance;
        hit.normal = result->normal;
        const Vector3 at = q.origin + q.direction * result->distance;
        // `at` is the centre of the moving shape on contact; the point goes back from there to its
        // surface. For a box with half extents (1, 2, 1) and normal (0, 1, 0), that is 2 below the
        // centre.
        hit.point = q.shape == Query::Shape::Sphere ? at - result->normal * q.radius
                    : q.shape == Query::Shape::Box  ? at - Vector3::Scale(result->normal, q.half)
                                                    : at;
        keep(hit);
    }
    if (_terrain != nullptr && terrainLayer >= 0 && terrainLayer <= 31 &&
        (q.layerMask & (std::int32_t{1} << terrainLayer)) != 0) {
        // Terrain adds at most one hit, its nearest, however many cells lie along the way.
        // Starting at infinity lets the first cell found win.
        RaycastHit best;
        best.distance = std::numeric_limits<float>::infinity();
        CastTerrain(q, best);
        if (best.terrain) keep(best);
    }
    return count;
}

void PhysicsWorld::CastTerrain(const Query& q, RaycastHit& best) const {
    // Walk the cells the centre passes through (in order of entry); the moving shape can only touch
    // cells within its reach of those, so the walk ends once a cell is entered after the best hit.
    const float reach = q.shape == Query::Shape::Sphere ? q.radius
                        : q.shape == Query::Shape::Box  ? std::max({q.half.x, q.half.y, q.half.z})
                                                        : 0.0f;
    // Rounded up to whole cells on each side: a ray tests 1 cell per step, a reach of 0.5 tests 27
    // and a reach of 1.2 tests 125. Large shapes make the cast expensive quickly.
    const int window = static_cast<int>(std::ceil(reach));
    // `floor` matters for negative coordinates: -0.3 lies in cell -1, where a plain cast to int
    // would give 0.
    int3 cell{static_cast<int>(std::floor(q.origin.x)), static_cast<int>(std::floor(q.origin.y)),
              static_cast<int>(std::floor(q.origin.z))};
    int step[3];
    float next[3];
    float delta[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float d = q.direction[axis];
        const int c = axis == 0 ? cell.x : axis == 1 ? cell.y : cell.z;
        if (d > 0.0f) {
            step[axis] = 1;
            // `next` is the distance along the ray to the next cell border on this axis and
            // `delta` the distance between borders. From x = 0.25 with d = 0.5, the first border
            // comes after 1.5 and the others 2 apart; with d = -0.5, the first comes after 0.5.
            next[axis] = (static_cast<float>(c + 1) - q.origin[axis]) / d;
            delta[axis] = 1.0f / d;
        } else if (d < 0.0f) {
            step[axis] = -1;
            next[axis] = (q.origin[axis] - static_cast<float>(c)) / -d;
            delta[axis] = -1.0f / d;
        } else {
            step[axis] = 0;
            // Infinity keeps an axis without movement from being picked as the nearest border.
            next[axis] = std::numeric_limits<float>::infinity();
            delta[axis] = std::numeric_limits<float>::infinity();
        }
    }
    float entered = 0.0f;
    // The limit counts cells, not distance: along one axis it reaches about 4096 units, along an
    // even diagonal about 2365, since more borders are crossed per unit.
    for (int walked = 0; walked < MaxTerrainCells && entered <= q.maxDistance && entered <= best.distance; ++walked) {
        for (int dx = -window; dx <= window; ++dx) {
            for (int dy = -window; dy <= window; ++dy) {
                for (int dz = -window; dz <= window; ++dz) {
                    const int3 c{cell.x + dx, cell.y + dy, cell.z + dz};
                    if (!_terrain->IsSolid(c)) continue;
                    // Cell c fills the space from c to c + 1 on each axis, so its centre is half a
                    // unit in.
                    BoxShape box{{c.x + 0.5f, c.y + 0.5f, c.z + 0.5f}, {0.5f, 0.5f, 0.5f}};
                    if (q.shape == Query::Shape::Box) box.halfExtents += q.half;
                    const auto result = RayVsRoundedBox(q.origin, q.direction, q.maxDistance, box, q.radius);
                    // Windows of successive steps overlap and test cells again; accepting only
                    // strictly nearer hits makes the repeats harmless.
                    if (!result || result->distance >= best.distance) continue;
                    best.terrain = true;
                    best.collider = nullptr;
                    best.voxel = c;
                    best.distance = result->distance;
                    best.normal = result->normal;
                    const Vector3 at = q.origin + q.direction * result->distance;
                    best.point = q.shape == Query::Shape::Sphere ? at - result->normal * q.radius
                                 : q.shape == Query::Shape::Box  ? at - Vector3::Scale(result->normal, q.half)
                                                                 : at;
                }
            }
        }
        // Steps across the nearest border. When borders tie, as at a corner, the later axis goes
        // first and the others follow at the same distance, so the walk always moves through cells
        // that share a face.
        int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        entered = next[axis];
        next[axis] += delta[axis];
        (axis == 0 ? cell.x : axis == 1 ? cell.y : cell.z) += step[axis];
    }
}

namespace {

// Tests a box, here the one around a mesh, against the other collider's own shape. Boxes and
// meshes leave the switch and use their bounds, which for a box collider are its shape.
bool OverlapsBox(const BoxShape& box, const Collider& other) {
    switch (other.GetKind()) {
        case Collider::Kind::Sphere:
            return Overlaps(static_cast<const SphereCollider&>(other).WorldShape(), box);
        case Collider::Kind::Capsule:
            return Overlaps(box, static_cast<const CapsuleCollider&>(other).WorldShape());
        case Collider::Kind::Box:
        case Collider::Kind::Mesh:
            break;
    }
    return Overlaps(box, other.WorldBounds());
}

// The calls put spheres before boxes and boxes before capsules, whichever way the pair came in, so
// the mixed pairs need only one argument order.
bool ShapesOverlap(const Collider& a, const Collider& b) {
    using Kind = Collider::Kind;
    const Kind ka = a.GetKind();
    const Kind kb = b.GetKind();
    // A mesh overlaps as the box that encloses it; an empty one overlaps nothing.
    if (ka == Kind::Mesh) return !static_cast<const MeshCollider&>(a).IsEmpty() && OverlapsBox(a.WorldBounds(), b);
    if (kb == Kind::Mesh) return !static_cast<const MeshCollider&>(b).IsEmpty() && OverlapsBox(b.WorldBounds(), a);
    if (ka == Kind::Sphere) {
        const auto s = static_cast<const SphereCollider&>(a).WorldShape();
        if (kb == Kind::Sphere) return Overlaps(s, static_cast<const SphereCollider&>(b).WorldShape());
        if (kb == Kind::Box) return Overlaps(s, static_cast<const BoxCollider&>(b).WorldShape());
        return Overlaps(s, static_cast<const CapsuleCollider&>(b).WorldShape());
    }
    if (ka == Kind::Box) {
        const auto box = static_cast<const BoxCollider&>(a).WorldShape();
        if (kb == Kind::Sphere) return Overlaps(static_cast<const SphereCollider&>(b).WorldShape(), box);
        if (kb == Kind::Box) return Overlaps(box, static_cast<const BoxCollider&>(b).WorldShape());
        return Overlaps(box, static_cast<const CapsuleCollider&>(b).WorldShape());
    }
    const auto c = static_cast<const CapsuleCollider&>(a).WorldShape();
    if (kb == Kind::Sphere) return Overlaps(static_cast<const SphereCollider&>(b).WorldShape(), c);
    if (kb == Kind::Box) return Overlaps(static_cast<const BoxCollider&>(b).WorldShape(), c);
    return Overlaps(c, static_cast<const CapsuleCollider&>(b).WorldShape());
}

}  // namespace

// All overlaps are collected before any receiver runs, so every trigger is judged against the same
// state. Each trigger is compared with every slot, so the cost grows with triggers times
// colliders.
void PhysicsWorld::Step() {
    const auto& slots = _registry->slots;
    _next.clear();
    for (int t = 0; t < static_cast<int>(slots.size()); ++t) {
        const Collider* trigger = slots[t].collider;
        if (trigger == nullptr || !trigger->isTrigger) continue;
        const BoxShape bounds = trigger->WorldBounds();
        for (int o = 0; o < static_cast<int>(slots.size()); ++o) {
            const Collider* other = slots[o].collider;
            // Triggers do not detect each other; only a collider that is not a trigger can be the
            // one inside.
            if (other == nullptr || o == t || other->isTrigger) continue;
            if (&other->GetGameObject() == &trigger->GetGameObject()) continue;
            // The cheap test of the enclosing boxes comes first and spares most distant pairs the
            // exact one.
            if (!Overlaps(bounds, other->WorldBounds()) || !ShapesOverlap(*trigger, *other)) continue;
            _next.push_back({{t, slots[t].generation}, {o, slots[o].generation}});
        }
    }
    _events.clear();
    auto contains = [](const std::vector<Pair>& pairs, const Pair& pair) {
        return std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
    };
    // Events go out as all exits, then all enters, then stays. With old pairs A and B and new
    // pairs B and C, that is exit A, enter C, stay B, stay C: a new pair gets its enter and a stay
    // in the same step.
    for (const auto& pair : _pairs)
        if (!contains(_next, pair)) _events.push_back({pair, Event::Exit});
    for (const auto& pair : _next)
        if (!contains(_pairs, pair)) _events.push_back({pair, Event::Enter});
    for (const auto& pair : _next) _events.push_back({pair, Event::Stay});
    // Done before delivery, so the next step compares with this one whatever the receivers change.
    _pairs.swap(_next);
    // Receivers may enable, disable or destroy colliders: each delivery looks both up again.
    for (size_t i = 0; i < _events.size(); ++i) Deliver(_events[i]);
}

void PhysicsWorld::Deliver(const Delivery& delivery) const {
    const auto registry = _registry;  // a receiver may end this world
    auto find = [&](Member m) { return registry->Find(m.slot, m.generation); };
    Collider* trigger = find(delivery.pair.trigger);
    // A collider disabled since the last step drops out of the new pairs and causes an exit event,
    // but its old generation is no longer found, so no receiver is called for it.
    if (trigger == nullptr || find(delivery.pair.other) == nullptr) return;
    const GameObject& object = trigger->GetGameObject();
    // The size and the component are read again on each round, because a receiver may add or
    // remove components on this object.
    for (size_t i = 0; i < object.GetComponentList().size(); ++i) {
        const std::shared_ptr<Component> component = object.GetComponentList()[i];  // kept alive for the call
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        // Receivers are found by a cast across to an interface that is not part of `Component`, so
        // a behaviour only has to inherit it and needs no registration.
        auto* receiver = dynamic_cast<ITriggerReceiver*>(component.get());
        if (receiver == nullptr || behaviour == nullptr || component->IsDestroyed() || !behaviour->IsActiveAndEnabled())
            continue;
        Collider* other = find(delivery.pair.other);
        // An earlier receiver may have removed either collider. The remaining receivers are then
        // skipped, since the event no longer describes a registered pair.
        if (other == nullptr || find(delivery.pair.trigger) != trigger) return;
        switch (delivery.event) {
            case Event::Enter: receiver->OnTriggerEnter(*other); break;
            case Event::Stay: receiver->OnTriggerStay(*other); break;
            case Event::Exit: receiver->OnTriggerExit(*other); break;
        }
    }
}

}  // namespace Platform::Physics
