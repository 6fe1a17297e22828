#pragma once
// Agents walking navigation paths: a Navigation object kept in the brain's blackboard holds the last
// computed path and the corner the agent heads for; CalculatePathToDestination replaces the path and
// FollowPath walks it a frame at a time.

#include <memory>
#include <string>

#include "fsm/Blackboard.hpp"
#include "fsm/Graph.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/nav/NavMesh.hpp"

namespace Ecs::Fsm {

class Navigation {
public:
    Platform::Nav::NavMeshPath Path;
    int Current = 0;

    // The path over every area of the current navigation mesh (no corners without one), from corner 0.
    void CalculatePath(Platform::Vector3 position, Platform::Vector3 destination);
    bool IsComplete() const { return Current >= static_cast<int>(Path.corners.size()); }
    // The unit direction to the next corner farther than 0.1 (nearer ones are passed); once the path
    // is complete, the last direction handed out and false.
    bool TryGetDirection(Platform::Vector3 position, Platform::Vector3& direction);
    // One frame's step towards the next corner farther than this step.
    Platform::Vector3 GetVelocity(Platform::Vector3 position, float speed, float delta);
    std::string ToString() const;

private:
    Platform::Vector3 _previous{0.0f, 0.0f, 1.0f};
};

using NavigationPointer = std::shared_ptr<Navigation>;

// A brain's Navigation, made on its first read.
class NavigationBlackboardVariableValue : public ABlackboardVariableValue<NavigationPointer> {
public:
    NavigationPointer Get(Entity brain, const std::string& variableName) override;
    void Set(Entity brain, const std::string& variableName, const NavigationPointer& value) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
};

class CalculatePathToDestination : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Destination;
    BlackboardReference NavigationVariable;
};

class FollowPath : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Speed;
    BlackboardReference NavigationVariable;
    BlackboardReference Complete;
};

// Heading in degrees of a direction: 0 along +z, 90 along +x, -90 along -x.
float HeadingOf(Platform::Vector3 direction);

}  // namespace Ecs::Fsm
