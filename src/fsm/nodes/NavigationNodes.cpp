/*
 * Keeps a computed path in the brain's blackboard and moves the brain's owner along it. One node
 * asks the navigation mesh for corners and restarts the corner index; the other, run once per
 * frame, takes a direction from the same object, moves the owner, turns it and writes whether the
 * path is done. The path has to be computed before the walk: with no corners the walk reports
 * completion at once. Both nodes work on one shared object as long as their references lead to the
 * same variable.
 */
#include "fsm/nodes/NavigationNodes.hpp"

#include <fmt/format.h>

#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/GameComponents.hpp"

namespace Ecs::Fsm {

using Platform::Vector3;
using namespace Nodes;

namespace {
constexpr float PassedBy = 0.1f;

NavigationPointer NavigationOf(Entity brain, const BlackboardReference& reference) {
    NavigationPointer navigation = FsmExtensions::GetVariable<NavigationPointer>(brain, reference);
    if (!navigation)
        throw Tolvar::Extensions::NullReferenceException("Variable '" + reference.Variable + "' holds no navigation");
    return navigation;
}
}  // namespace

float HeadingOf(Vector3 direction) { return Vector3::SignedAngle(Vector3::Forward(), direction, Vector3::Up()); }

void Navigation::CalculatePath(Vector3 position, Vector3 destination) {
    // Emptied before the mesh is looked up, so without a mesh the path is complete at once (0 >=
    // 0) and the corners of the previous destination are not walked again.
    Path.corners.clear();
    Path.status = Platform::Nav::NavMeshPathStatus::PathInvalid;
    if (const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current())
        mesh->CalculatePath(position, destination, Path);
    Current = 0;
}

bool Navigation::TryGetDirection(Vector3 position, Vector3& direction) {
    // Skipping corners within 0.1 also keeps the division below away from a zero length. From
    // (0,0,0) with corners (0,0,0) and (0,0,2), the first is passed and the direction is (0,0,1).
    while (!IsComplete()) {
        const Vector3 d = Path.corners[static_cast<std::size_t>(Current)] - position;
        const float length = d.Magnitude();
        if (length > PassedBy) {
            direction = d / length;
            _previous = direction;
            return true;
        }
        ++Current;
    }
    direction = _previous;
    return false;
}

Vector3 Navigation::GetVelocity(Vector3 position, float speed, float delta) {
    // The recursion of the walk, as a loop: corners within one step are passed by.
    while (!IsComplete()) {
        const Vector3 d = Path.corners[static_cast<std::size_t>(Current)] - position;
        const float step = delta * speed;
        const float distance = d.Magnitude();
        // At speed 3 and delta 0.1 the step is 0.3: a corner 1.5 away gives d * 0.2, while one
        // 0.25 away is passed and the next is measured from the same position.
        if (distance > step && distance > PassedBy) return d * (step / distance);
        ++Current;
    }
    return Vector3::Zero();
}

std::string Navigation::ToString() const { return fmt::format("Navigation[{}/{}]", Current, Path.corners.size()); }

NavigationPointer NavigationBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    Blackboard& blackboard = BlackboardOf(brain);
    NavigationPointer navigation;
    // A stored null counts as missing and is replaced, so readers get an object either way.
    if (blackboard.TryGetObject(variableName, navigation) && navigation) return navigation;
    navigation = std::make_shared<Navigation>();
    blackboard.Set(variableName, navigation);
    return navigation;
}
void NavigationBlackboardVariableValue::Set(Entity brain, const std::string& variableName,
                                            const NavigationPointer& value) {
    BlackboardOf(brain).Set(variableName, value);
}
std::string NavigationBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName)->ToString();
}

void CalculatePathToDestination::Execute(Entity brain) {
    const EntityReference agent = OwnerReferenceOf(brain);
    if (!agent.IsAlive()) return;
    NavigationPointer navigation = NavigationOf(brain, NavigationVariable);
    const Vector3 destination = FsmExtensions::GetVariable<Vector3>(brain, Destination);
    navigation->CalculatePath(WorldOf(agent.Entity).Get<Game::Position>(agent.Entity).Vector, destination);
}
void CalculatePathToDestination::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", Destination);
    fields.Reference<NavigationPointer>("navigation", NavigationVariable);
}

void FollowPath::Execute(Entity brain) {
    NavigationPointer navigation = NavigationOf(brain, NavigationVariable);
    if (navigation->Path.corners.empty() || navigation->IsComplete()) {
        FsmExtensions::SetVariable<bool>(brain, Complete, true);
        return;
    }
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    Vector3& position = world.Get<Game::Position>(agent).Vector;
    Vector3 direction;
    if (navigation->TryGetDirection(position, direction))
        position = position + direction * (FsmExtensions::GetVariable<float>(brain, Speed) * Delta());
    world.Get<Game::Angle>(agent).Value = HeadingOf(direction);
    // Corners are passed before the move, so an agent that comes within 0.1 of the last corner in
    // this call reports completion on the next one.
    FsmExtensions::SetVariable<bool>(brain, Complete, navigation->IsComplete());
}
void FollowPath::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("speed", Speed);
    fields.Reference<NavigationPointer>("navigation", NavigationVariable);
    fields.Reference<bool>("complete", Complete);
}

}  // namespace Ecs::Fsm
