#pragma once
// Brain records and the handle tables of the managed objects brain and state entities point to.
// Process-wide, as graph nodes reach them without the container; FsmContext empties them when the
// game scope ends so a later scope starts clean. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

// Told once when its brain is released, to drop what it keeps for that brain.
class IFsmBrainChild {
public:
    virtual ~IFsmBrainChild() = default;
    virtual void Destroy(Entity brain) = 0;
};

struct FsmBrain {
    Entity Reference;
    Entity Parent;
    // The graph's own declared variables by name; the graph is kept alive while the brain runs.
    std::unordered_map<std::string, BlackboardVariable> Variables;
    std::vector<std::shared_ptr<IFsmBrainChild>> Children;
    std::shared_ptr<const ScriptableGraph> Graph;

    // Clears the variables, then tells each child in the order they were added.
    void Clear();
};

struct FsmResources {
    static HandleTable<StateBlueprint>& StateBlueprints();
    static HandleTable<Blackboard>& Blackboards();
    static HandleTable<RememberList>& VariablesToRemember();
    static HandleTable<TriggerList>& TransitionTriggers();
    static HandleTable<TransitionList>& Transitions();
    static HandleTable<TriggerMap>& TransitionsWithTrigger();
    // Keyed by the brain entity's id alone.
    static std::unordered_map<std::int32_t, FsmBrain>& Brains();

    // A second record for one brain id fails with "!!!".
    static void CreateBrain(Entity brain, EntityReference parent);
    // No record: Tolvar::Database::KeyNotFoundException.
    static FsmBrain& GetBrain(Entity brain);
    static std::unordered_map<std::string, BlackboardVariable>& GetVariables(Entity brain);
    static void DestroyBrain(Entity brain);

    static TransitionList& GetTransitions(Entity state);
    static TriggerMap& GetTransitionsWithTrigger(Entity state);
    static INode& GetStateBlueprint(Entity state);
    static TriggerList& GetTransitionTriggers(Entity brain);
    static Blackboard& GetBlackboard(Entity brain);
    static RememberList& GetVariablesToRemember(Entity brain);

    static void DoTrigger(Entity brain, std::string triggerName);

    // Drops every record and table entry (the game scope ended).
    static void Clear();
};

}  // namespace Ecs::Fsm
