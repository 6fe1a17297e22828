/*
 * Moves agents and chooses where they go. The selecting nodes write a point into the variable
 * behind Destination, and the straight-line nodes read such a point and step towards it by speed
 * times the frame's delta. Ring slots are shared by the agents of one parent, and attack offsets
 * are looked up by agent; both live in Game::GameState. Progress along a spawner's route is kept
 * on the agent itself as WaypointState, so repeated calls continue where the last one ended.
 */
#include "fsm/nodes/MovementNodes.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/nodes/NavigationNodes.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/AnimationEvents.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/EngineComponents.hpp"

namespace Ecs::Fsm {

using Platform::Vector3;
using namespace Nodes;

namespace {

// The heading of the rotation that looks along d (its Euler y, in [0, 360)). Every chasing agent
// turns each frame, so the rotation is skipped where its yaw is plainly atan2(x, z): not looking
// almost straight up or down, where the rotation's own answer is kept, as it is for a zero d.
float YawTowards(Vector3 d) {
    const float horizontal = d.x * d.x + d.z * d.z, all = horizontal + d.y * d.y;
    float yaw;
    // The second test asks for more than a thousandth of the squared length to be horizontal,
    // about 1.8 degrees off the vertical. For (1, 30, 0) that is 1 against 0.901, so atan2 is
    // used; for (1, 40, 0) it is 1 against 1.601, so the rotation decides.
    if (all > 1e-8f && horizontal > 1e-3f * all) {
        yaw = std::atan2(d.x, d.z) * Platform::Mathf::Rad2Deg;
        if (yaw < 0.0f) yaw += 360.0f;
        // A tiny negative yaw plus 360 can round to exactly 360 in float; turning that into 0
        // keeps the upper end out of the range.
        return yaw >= 360.0f ? 0.0f : yaw;
    }
    // fmod keeps the sign of its input, so a negative angle still needs the full turn added.
    yaw = std::fmod(Platform::Quaternion::LookRotation(d).EulerAngles().y, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}
constexpr float RadiansToDegrees = 57.29578f;

// A vector too short to normalize gives zero instead of a division by almost nothing, so a mover
// already at its destination stays there.
Vector3 Direction(Vector3 d) {
    const float length = d.Magnitude();
    return length <= 0.00001f ? Vector3::Zero() : d / length;
}
// Unlike YawTowards this stays within -180 to 180: (-1, 0, 0) gives -90 here and 270 there. A zero
// vector gives 0.
float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * RadiansToDegrees; }

Vector3& PositionOf(Entity entity) { return WorldOf(entity).Get<Game::Position>(entity).Vector; }
}  // namespace

// ---------------------------------------------------------------- straight lines

void MoveAgentByStraightLineAction::Execute(Entity brain) {
    const float speed = FsmExtensions::GetVariable<float>(brain, Speed);
    const Vector3 destination = FsmExtensions::GetVariable<Vector3>(brain, Destination);
    const OwnerParts& owner = OwnerPartsOf(brain);
    Vector3& p = owner.GetPosition().Vector;
    // p refers to the component itself, so the offset is taken before the step; the yaw below then
    // uses the direction from the old position.
    const Vector3 d = destination - p;
    p = p + Direction(d) * (speed * Delta());
    owner.GetAngle().Value = Yaw(d);
}
void MoveAgentByStraightLineAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("speed", Speed);
    fields.Reference<Vector3>("destination", Destination);
}

void MoveOtherAgentByStraightLineAction::Execute(Entity brain) {
    const float speed = FsmExtensions::GetVariable<float>(brain, Speed);
    const Vector3 destination = FsmExtensions::GetVariable<Vector3>(brain, Destination);
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, TargetEntity);
    // Radius is optional; without it the target stops stepping within 0.1 of the destination.
    const float radius = Radius.HasValue() ? FsmExtensions::GetVariable<float>(brain, Radius) : 0.1f;
    World& world = WorldOf(target);
    Vector3& p = world.Get<Game::Position>(target).Vector;
    const Vector3 d = destination - p;
    const float angle = Yaw(d);
    world.Get<Game::Angle>(target).Value = angle;
    // Inside the radius the target still turns but no longer steps: at distance 0.05 with radius
    // 0.1 only the angle changes.
    if (d.Magnitude() >= radius) p = p + Direction(d) * (speed * Delta());
    // The target's view is a separate entity with its own Position and Angle, so both are copied
    // to it here. A target without a living view is moved in its own world only.
    if (const Game::ViewReference* view = world.TryGet<Game::ViewReference>(target); view && view->View.IsAlive()) {
        World& views = WorldOf(view->View.Entity);
        views.Get<Game::Position>(view->View.Entity).Vector = p;
        views.Get<Game::Angle>(view->View.Entity).Value = angle;
    }
}
void MoveOtherAgentByStraightLineAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("targetEntity", TargetEntity);
    fields.Reference<float>("speed", Speed);
    fields.Reference<Vector3>("destination", Destination);
    fields.Reference<float>("radius", Radius);
}

// ---------------------------------------------------------------- around the parent

EntityReference SelectPointAroundParentAction::GetSpawner(World& world, Entity agent) {
    // A minion is two steps away from its parent: its Minion component names the summoning brain,
    // and that brain's Parent names the entity it serves.
    if (const Game::Minion* minion = world.TryGet<Game::Minion>(agent)) {
        // The summoner: the entity the summoning brain serves.
        World& brains = WorldOf(minion->Parent.Entity);
        return brains.Get<Parent>(minion->Parent.Entity).Reference;
    }
    // Other agents must carry an EntityReference component, which names their spawner.
    return world.Get<EntityReference>(agent);
}

void SelectPointAroundParentAction::MakeRing(std::vector<RingSlot>& slots, float parentRadius, float postRadius,
                                             float& ringRadius) {
    // The ring lies three post radii outside the parent's radius. With parentRadius 1.5 and
    // postRadius 0.5 that is 3.
    ringRadius = parentRadius + 3.0f * postRadius;
    // A post seen from the centre covers twice asin(postRadius / ringRadius), and the full circle
    // is divided by that angle. For 0.5 on a ring of 3 this is 18.76, so 18 slots fit side by
    // side.
    const double fit = std::floor(2.0 * std::numbers::pi / (2.0 * std::asin(postRadius / ringRadius)));
    // A post radius of 0 divides by zero, giving infinity or NaN; these and negative results give
    // no slots. The cap of 4096 bounds the list for very small posts and comes before the cast, so
    // the int cannot overflow.
    const int count = std::isfinite(fit) && fit > 0.0 ? static_cast<int>(std::min(fit, 4096.0)) : 0;
    for (int k = 0; k < count; ++k) {
        // Slots sit at the middle of their sectors, measured from +z towards +x: with 18 slots the
        // first are at 10 and 30 degrees.
        const double theta = (k + 0.5) * 2.0 * std::numbers::pi / count;
        RingSlot slot;
        slot.OffsetNormalized = {static_cast<float>(std::sin(theta)), 0.0f, static_cast<float>(std::cos(theta))};
        slot.Offset = slot.OffsetNormalized * ringRadius;
        slot.Distance = ringRadius;
        slots.push_back(slot);
    }
}

// Picks the free slot that best faces the agent and marks it as occupied. It returns null when no
// slot is free; otherwise the pointer leads into slots, so it is valid only while that vector is
// unchanged.
const RingSlot* SelectPointAroundParentAction::GetPosition(const std::vector<RingSlot>& slots,
                                                           std::vector<RingSlot>& occupied, Vector3 parent,
                                                           Vector3 agent, float ringRadius) {
    const Vector3 v = agent - parent;
    const float a = v.Magnitude();
    const Vector3 u = v / a;
    // The farther the agent is from the parent relative to the ring, the more the direction weighs
    // in the score.
    const float f = a / ringRadius;
    const RingSlot* best = nullptr;
    float bestScore = -1000.0f;
    for (const RingSlot& slot : slots) {
        bool taken = false;
        for (const RingSlot& o : occupied) taken = taken || o == slot;
        if (taken) continue;
        float dot = Vector3::Dot(u, slot.OffsetNormalized);
        // An agent exactly at its parent has no direction, and 0 / 0 gives NaN; this counts as 0,
        // like slots on the far side.
        if (std::isnan(dot) || dot < 0.0f) dot = 0.0f;
        // Slots from MakeRing have Distance equal to ringRadius, so the first two terms cancel and
        // the score is f * dot / 3. An agent at distance 6 from a ring of 3 gives 2/3 to a slot
        // straight towards it and 0 to those behind.
        const float score = (1.0f - std::abs(slot.Distance) / ringRadius + f * dot * 0.5f) / 1.5f;
        // On equal scores the later slot wins, so among slots that all score 0 the last free one
        // is taken.
        if (score >= bestScore) {
            bestScore = score;
            best = &slot;
        }
    }
    // Stored by value, and compared by value above, so the occupied list does not depend on the
    // addresses of the slots.
    if (best) occupied.push_back(*best);
    return best;
}

namespace {
// Rings and attack offsets each have a struct of their own, because GameState::Of finds the state
// by type.
struct ParentRings {
    std::unordered_map<EntityReference, SelectPointAroundParentAction::Ring> Rings;
};
struct AttackOffsets {
    std::unordered_map<EntityReference, Vector3> Offsets{16};
};
}  // namespace

std::unordered_map<EntityReference, Vector3>& AttackSlots::Offsets() {
    return Game::GameState::Of<AttackOffsets>().Offsets;
}

std::unordered_map<EntityReference, SelectPointAroundParentAction::Ring>& SelectPointAroundParentAction::Rings() {
    return Game::GameState::Of<ParentRings>().Rings;
}

// The first agent to ask for a parent builds its ring from its own radii. Later agents of the same
// parent get that ring, and their radii are not read. The returned reference stays valid when
// rings for other parents are added, since unordered_map does not move its elements.
SelectPointAroundParentAction::Ring& SelectPointAroundParentAction::InitializeFor(Entity brain,
                                                                                  const EntityReference& parent) {
    auto [it, added] = Rings().try_emplace(parent);
    if (added)
        MakeRing(it->second.Slots, FsmExtensions::GetVariable<float>(brain, ParentRadius),
                 FsmExtensions::GetVariable<float>(brain, PostRadius), it->second.Radius);
    return it->second;
}

void SelectPointAroundParentAction::Execute(Entity brain) {
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    const EntityReference parent = GetSpawner(world, agent);
    // Each run takes a slot, so an agent that runs this again is offered a different one until the
    // ring is full.
    Ring& ring = InitializeFor(brain, parent);
    const Vector3 p = PositionOf(parent.Entity);
    const Vector3 a = world.Get<Game::Position>(agent).Vector;
    std::vector<RingSlot>& occupied = ring.Occupied;
    const std::vector<RingSlot>& slots = ring.Slots;
    const float radius = ring.Radius;
    const RingSlot* slot = GetPosition(slots, occupied, p, a, radius);
    // No slot means that all are taken, so the ring is emptied and the choice is made again. With
    // 18 slots the nineteenth run starts a new round, and agents may then share a slot with
    // earlier ones.
    if (!slot) {
        occupied.clear();
        slot = GetPosition(slots, occupied, p, a, radius);
    }
    // A ring without slots (radii that fit none) leaves the agent at its parent.
    FsmExtensions::SetVariable<Vector3>(brain, Destination, slot ? p + slot->Offset : p);
}
void SelectPointAroundParentAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
    fields.Reference<float>("parentRadius", ParentRadius);
    fields.Reference<float>("postRadius", PostRadius);
}

// ---------------------------------------------------------------- the spawner's route and area

void SelectPointInSpawnAreaAction::NextPoint(WaypointState& state, const std::vector<Game::Waypoint>& waypoints,
                                             Vector3& point, float& pause) {
    // waypoints must not be empty, since count is a divisor; TryGetWaypoint returns earlier for
    // such routes.
    const int count = static_cast<int>(waypoints.size());
    // The route is a loop in both directions. Adding count - 1 steps back without a negative
    // remainder: of 4 points, index 0 goes back to 3, and 3 goes forward to 0.
    state.Index = state.Forward ? (state.Index + 1) % count : (state.Index + count - 1) % count;
    point = waypoints[static_cast<std::size_t>(state.Index)].Position;
    pause = 0.0f;
}

// Gives the point to head for and says through pause how: -1 with a false result means no route, 0
// means walk on, and a positive value means wait at this point. The call also advances the agent's
// WaypointState, so it is not a plain query.
bool SelectPointInSpawnAreaAction::TryGetWaypoint(World& world, Entity agent, Entity spawner, Vector3& point,
                                                  float& pause) {
    const Game::Waypoints* route = WorldOf(spawner).TryGet<Game::Waypoints>(spawner);
    // An empty route cannot be walked: treated as none.
    if (!route || !route->Value || route->Value->empty()) {
        // The infinite point only marks the missing route; both callers here replace it with a
        // random point.
        const float infinity = std::numeric_limits<float>::infinity();
        point = {infinity, infinity, infinity};
        pause = -1.0f;
        return false;
    }
    const std::vector<Game::Waypoint>& waypoints = *route->Value;
    WaypointState* state = world.TryGet<WaypointState>(agent);
    if (!state) {
        Platform::Random& random = Platform::Random::Shared();
        // Start and direction are drawn per agent, so agents of one spawner need not walk its
        // route in step.
        const int index = random.Range(0, static_cast<int>(waypoints.size()));
        const bool forward = random.Value() > 0.5f;
        world.Add<WaypointState>(agent, WaypointState{index, forward, 0.0f, false});
        point = waypoints[static_cast<std::size_t>(index)].Position;
        pause = 0.0f;
        return true;
    }
    // The stored index is used as it is, so a route must not become shorter than that while agents
    // walk it.
    const Game::Waypoint& w = waypoints[static_cast<std::size_t>(state->Index)];
    // Farther than 1 unit away, height included, the agent keeps heading for the same waypoint.
    if ((world.Get<Game::Position>(agent).Vector - w.Position).SqrMagnitude() > 1.0f) {
        point = w.Position;
        pause = 0.0f;
        return true;
    }
    // Written as a negation so that a NaN pause also counts as no pause.
    if (!(w.PauseTime > 0.0f)) {
        NextPoint(*state, waypoints, point, pause);
        return true;
    }
    // The elapsed pause is tested before a new one is started. Arriving at 10 with a PauseTime of
    // 3, the agent gets this same point up to and including 13, and the next point on the first
    // call after that.
    if (state->Paused && Now() - state->Timestamp > w.PauseTime) {
        state->Paused = false;
        NextPoint(*state, waypoints, point, pause);
        return true;
    }
    if (!state->Paused) {
        state->Paused = true;
        state->Timestamp = Now();
    }
    point = w.Position;
    // This is the whole pause on each call, not the time that is left.
    pause = w.PauseTime;
    return true;
}

Vector3 SelectPointInSpawnAreaAction::MoveRandom(World& world, Entity spawner, bool restrictByNavmesh) {
    Vector3 p = Game::SpawnerFeature::GetRandomPoint(world, spawner);
    if (!restrictByNavmesh) return p;
    const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
    // Up to five points are tried, each moved onto the mesh if it lies within 3 units of it. If
    // all fail, or no mesh is loaded, the sixth point is returned unchecked, so the result may lie
    // off the mesh.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Platform::Nav::NavMeshHit hit;
        if (mesh && mesh->SamplePosition(p, hit, 3.0f)) return hit.position;
        p = Game::SpawnerFeature::GetRandomPoint(world, spawner);
    }
    return p;
}

void SelectPointInSpawnAreaAction::Execute(Entity brain) {
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    const Entity spawner = world.Get<EntityReference>(agent).Entity;
    Vector3 destination;
    float pause = 0.0f;
    // The pause is not passed on from here; while it lasts, the destination simply stays at the
    // current waypoint.
    if (!TryGetWaypoint(world, agent, spawner, destination, pause))
        destination = MoveRandom(world, spawner, RestrictByNavmesh);
    FsmExtensions::SetVariable<Vector3>(brain, Destination, destination);
}
void SelectPointInSpawnAreaAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
    fields.Bool("restrictByNavmesh", RestrictByNavmesh);
}

void SelectPointOrPauseAction::Execute(Entity brain) {
    const EntityReference agent = OwnerReferenceOf(brain);
    Vector3 destination = Vector3::Zero();
    // For a dead or vanished agent the destination becomes the zero vector, and IsPaused and
    // PauseDuration keep their previous values.
    if (agent.IsAlive() && !WorldOf(agent.Entity).Has<Game::Dead>(agent.Entity)) {
        World& world = WorldOf(agent.Entity);
        const Entity spawner = world.Get<EntityReference>(agent.Entity).Entity;
        float pause = 0.0f;
        if (SelectPointInSpawnAreaAction::TryGetWaypoint(world, agent.Entity, spawner, destination, pause)) {
            FsmExtensions::SetVariable<bool>(brain, IsPaused, pause > 0.0f);
            FsmExtensions::SetVariable<float>(brain, PauseDuration, pause);
        } else {
            // PauseDuration is not written on this path, so a graph should look at IsPaused before
            // it uses the duration.
            FsmExtensions::SetVariable<bool>(brain, IsPaused, false);
            // Random points are always restricted to the mesh here, while
            // SelectPointInSpawnAreaAction leaves that to its field.
            destination = SelectPointInSpawnAreaAction::MoveRandom(world, spawner, true);
        }
    }
    FsmExtensions::SetVariable<Vector3>(brain, Destination, destination);
}
void SelectPointOrPauseAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
    fields.Reference<bool>("isPaused", IsPaused);
    fields.Reference<float>("pauseDuration", PauseDuration);
}

// ---------------------------------------------------------------- positions of others

void GetEntityPosition::Execute(Entity brain) {
    // With Self set, Target is not read and may stay unset.
    const Entity entity = Self ? OwnerOf(brain) : FsmExtensions::GetVariable<Entity>(brain, Target);
    FsmExtensions::SetVariable<Vector3>(brain, Destination, PositionOf(entity));
}
void GetEntityPosition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("target", Target);
    fields.Bool("self", Self);
    fields.Reference<Vector3>("destination", Destination);
}

void GetPlayerPosition::Execute(Entity brain) {
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    const EntityReference player = Game::GameExtensions::GetPlayerReference(world);
    const Game::Position* at = LivePositionOf(player);
    // The live position is preferred; the Position component in the agent's world stands in when
    // there is none.
    Vector3 q = at ? at->Vector : world.Get<Game::Position>(player.Entity).Vector;
    if (PredictionDistance.HasValue()) {
        const Vector3 facing = world.Get<Game::Angle>(player.Entity).ToQuaternion() * Vector3::Forward();
        Vector3 lead = facing * FsmExtensions::GetVariable<float>(brain, PredictionDistance);
        const Vector3 a = world.Get<Game::Position>(agent).Vector;
        // The lead is dropped if it would bring the point closer to the agent than the player is.
        // With the agent at z = 0, the player at z = 10 and a distance of 2, a player facing away
        // is met at 12, but one facing the agent is met at 10, not 8.
        if ((a - q).SqrMagnitude() > (a - (q + lead)).SqrMagnitude()) lead = Vector3::Zero();
        q = q + lead;
    }
    FsmExtensions::SetVariable<Vector3>(brain, Destination, q);
}
void GetPlayerPosition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
    fields.Reference<float>("predictionDistance", PredictionDistance);
}

void GetPlayerAttackPosition::Execute(Entity brain) {
    World& game = Game::GameContext::Static() ? *Game::GameContext::Static() : WorldOf(OwnerOf(brain));
    const Entity player = Game::GameExtensions::GetPlayer(game);
    Vector3 q = game.Get<Game::Position>(player).Vector;
    const std::unordered_map<EntityReference, Vector3>& offsets = AttackSlots::Offsets();
    // find adds no entry for an unknown agent; without an offset it heads for the player's own
    // position.
    if (const auto slot = offsets.find(OwnerReferenceOf(brain)); slot != offsets.end()) q = q + slot->second;
    FsmExtensions::SetVariable<Vector3>(brain, Destination, q);
}
void GetPlayerAttackPosition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
}

void LookAtTarget::Execute(Entity brain) {
    const EntityReference target = FsmExtensions::GetVariable<EntityReference>(brain, _gameEntity);
    const Game::Position* at = LivePositionOf(target);
    // Without a live position the agent keeps its present angle.
    if (!at) return;
    const Vector3 towards = at->Vector;
    const OwnerParts& owner = OwnerPartsOf(brain);
    owner.GetAngle().Value = YawTowards(towards - owner.GetPosition().Vector);
}
void LookAtTarget::VisitFields(FieldVisitor& fields) { fields.Reference<EntityReference>("gameEntity", _gameEntity); }

// ---------------------------------------------------------------- switches

void ManageNavMeshObstacle::Execute(Entity brain) {
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, Target);
    // A target without an obstacle is left as it is.
    if (Platform::Render::NavMeshObstacle* obstacle = Game::GameResources::GetNavMeshObstacle(WorldOf(target), target))
        obstacle->SetEnabled(IsEnabled);
}
void ManageNavMeshObstacle::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("target", Target);
    fields.Bool("isEnabled", IsEnabled);
}

void SetStopStateAction::Execute(Entity brain) {
    const Entity agent = OwnerOf(brain);
    Game::StopState& stop = WorldOf(agent).Get<Game::StopState>(agent);
    const auto flags = static_cast<std::int32_t>(stop.Value);
    const auto flag = static_cast<std::int32_t>(State);
    // Only the chosen bits change, so separate reasons to stop can be set and cleared
    // independently. With flags 3 and flag 1, clearing leaves 2 and setting leaves 3; a flag of 0
    // changes nothing.
    stop.Value = static_cast<Game::EStopState>(SetTo ? (flags | flag) : (flags & ~flag));
}
void SetStopStateAction::VisitFields(FieldVisitor& fields) {
    fields.Choice("state", {"None", "ByAnimation", "ByAbility"}, State);
    fields.Bool("setTo", SetTo);
}

}  // namespace Ecs::Fsm
