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

namespace Detail {
struct RunningBrain {
    Entity Brain = Entity::Null;
    Blackboard* Board = nullptr;
    std::uint64_t Generation = 0;
};
struct BrainObjects {
    Blackboard* Board = nullptr;
    TriggerList* Triggers = nullptr;
};
struct StateObjects {
    TransitionList* Transitions = nullptr;
    FsmState Kind;
    // Null when the state has no payload or it is not an actions node.
    FsmActionsNode* Actions = nullptr;
};
template <class T>
struct Cached {
    std::uint64_t Generation = 0;
    std::int16_t World = -1;
    T Objects;
};
}  // namespace Detail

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

    // Raised by every add to or removal from the tables and by every brain or state made or
    // released, so that addresses and entities kept from them are known to still hold.
    static std::uint64_t Generation() { return _generation; }
    static void Changed() { ++_generation; }

    // The blackboard of a live brain, or null (none, or released). The brain the tick is running
    // nodes for is answered without a lookup.
    static Blackboard* FindBlackboard(Entity brain) {
        if (_running.Brain == brain && _running.Generation == _generation) return _running.Board;
        return LookUpBlackboard(brain);
    }
    // The tick names the brain whose nodes it runs next (Entity::Null: none).
    static void SetRunning(Entity brain, Blackboard* board) { _running = {brain, board, _generation}; }

    // What the tick reads of a brain and of a state every frame, kept by entity id until the
    // generation changes. A missing object fails as its lookup above does.
    using BrainObjects = Detail::BrainObjects;
    using StateObjects = Detail::StateObjects;
    static BrainObjects ObjectsOfBrain(Entity brain) {
        const auto id = static_cast<std::size_t>(brain.Id);
        if (id < _brainObjects.size()) {
            const Cached<BrainObjects>& c = _brainObjects[id];
            if (c.Generation == _generation && c.World == brain.WorldId) return c.Objects;
        }
        return FillBrain(brain);
    }
    static StateObjects ObjectsOfState(Entity state) {
        const auto id = static_cast<std::size_t>(state.Id);
        if (id < _stateObjects.size()) {
            const Cached<StateObjects>& c = _stateObjects[id];
            if (c.Generation == _generation && c.World == state.WorldId) return c.Objects;
        }
        return FillState(state);
    }

private:
    template <class T>
    using Cached = Detail::Cached<T>;
    static BrainObjects FillBrain(Entity brain);
    static StateObjects FillState(Entity state);
    static inline std::vector<Cached<BrainObjects>> _brainObjects;
    static inline std::vector<Cached<StateObjects>> _stateObjects;

    static Blackboard* LookUpBlackboard(Entity brain);

    static inline Detail::RunningBrain _running{};
    static inline std::uint64_t _generation = 1;
};

}  // namespace Ecs::Fsm
