#pragma once
// Minions: agents an agent's machine summons; they belong to the summoning brain (their Minion
// component names it), which can count the living ones and send them all a trigger.

#include <string>

#include "fsm/Blackboard.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

// A minion entity in the game world at the position, facing 0, 90, 180 or 270 degrees; the instance
// factory, the agent post-step and the agents' brain owner do the rest.
class SpawnAgentAt : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Position;
    BlackboardReference Prefab;
};

class SendTriggerToMinionsTarget : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _triggerId;
};

// The number of this brain's living minions; read-only.
class CountMinionsBlackboardVariableValue : public ABlackboardVariableValue<int> {
public:
    int Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const int&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
};

}  // namespace Ecs::Fsm
