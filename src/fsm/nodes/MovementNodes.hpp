#pragma once
// Where agents go and how they get there: destinations written into a vector variable (a slot on a
// ring around the agent's parent, the spawner's route or area, the player, an entity), straight-line
// walks towards them, turning to a target, and the obstacle and stop-flag switches.

#include <unordered_map>
#include <vector>

#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {
struct Waypoint;
}

namespace Ecs::Fsm {

// An agent walking its spawner's route.
struct WaypointState {
    int Index = 0;
    bool Forward = true;
    float Timestamp = 0.0f;  // real time since start-up when the pause at Index began
    bool Paused = false;
};

// The attack slots around the player that the enemy positions of the combat code hand out (agent →
// offset from the player), for the game scope; empty until they hand one out.
struct AttackSlots {
    static std::unordered_map<EntityReference, Platform::Vector3>& Offsets();
};

class MoveAgentByStraightLineAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Speed;
    BlackboardReference Destination;
};

class MoveOtherAgentByStraightLineAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference TargetEntity;
    BlackboardReference Speed;
    BlackboardReference Destination;
    BlackboardReference Radius;  // optional; 0.1 when unset
};

// One slot of a ring around a point.
struct RingSlot {
    Platform::Vector3 Offset{};
    Platform::Vector3 OffsetNormalized{};
    bool IsUnderCollider = false;
    float Distance = 0.0f;
    friend bool operator==(const RingSlot&, const RingSlot&) = default;
};

// Hands out slots of one ring per parent (the spawner, or the summoner of a minion), so agents of one
// parent stand apart; the ring is made for a parent once, with the first asking brain's radii.
class SelectPointAroundParentAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    static EntityReference GetSpawner(World& world, Entity agent);
    // The ring of radius parentRadius + 3 × postRadius with as many slots as fit postRadius apart.
    static void MakeRing(std::vector<RingSlot>& slots, float parentRadius, float postRadius, float& ringRadius);
    // The free slot that best fits the agent's side and distance (the last of equal scores), now
    // occupied; null when every slot is.
    static const RingSlot* GetPosition(const std::vector<RingSlot>& slots, std::vector<RingSlot>& occupied,
                                       Platform::Vector3 parent, Platform::Vector3 agent, float ringRadius);
    BlackboardReference Destination;
    BlackboardReference ParentRadius;
    BlackboardReference PostRadius;

    // One parent's ring: its slots, those handed out since the ring was last full, and its radius.
    struct Ring {
        std::vector<RingSlot> Slots;
        std::vector<RingSlot> Occupied;
        float Radius = 0.0f;
    };

private:
    // The game scope's rings, by parent.
    static std::unordered_map<EntityReference, Ring>& Rings();
    Ring& InitializeFor(Entity brain, const EntityReference& parent);
};

class SelectPointInSpawnAreaAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    // The route point the agent walks to or waits at (pause: seconds to wait there, 0 while walking);
    // false, an infinite point and pause -1 for a spawner without a route.
    static bool TryGetWaypoint(World& world, Entity agent, Entity spawner, Platform::Vector3& point, float& pause);
    static void NextPoint(WaypointState& state, const std::vector<Game::Waypoint>& waypoints, Platform::Vector3& point,
                          float& pause);
    // A point of the spawner's area; restricted: sampled onto the navigation mesh within 3, up to 5 draws.
    static Platform::Vector3 MoveRandom(World& world, Entity spawner, bool restrictByNavmesh);

    BlackboardReference Destination;
    bool RestrictByNavmesh = false;
};

class SelectPointOrPauseAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Destination;
    BlackboardReference IsPaused;
    BlackboardReference PauseDuration;
};

class GetEntityPosition : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Target;
    bool Self = false;
    BlackboardReference Destination;
};

class GetPlayerPosition : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Destination;
    BlackboardReference PredictionDistance;  // optional
};

class GetPlayerAttackPosition : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Destination;
};

class LookAtTarget : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _gameEntity;
};

class ManageNavMeshObstacle : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Target;
    bool IsEnabled = false;
};

class SetStopStateAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    Game::EStopState State = Game::EStopState::None;
    bool SetTo = false;
};

}  // namespace Ecs::Fsm
