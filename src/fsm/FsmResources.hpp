#pragma once
// Brain records and the handle tables of the managed objects brain and state entities point to.
// Reached through static names, as graph nodes reach them without the container; they are the game
// scope's (GameState) and end with it, so a later scope starts clean. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/InstanceId.hpp"
#include "app/game/GameState.hpp"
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
struct CompactTransition {
    // Null: the transition has no condition and is always taken.
    IFsmTransitionCondition* Condition = nullptr;
    InstanceId Destination;
    // The condition is a graph's own AFsmTransitionCondition: the tick calls its check directly.
    bool Authored = false;
    Entity DestinationState = Entity::Null;  // null until the tick has looked it up
};
struct StateObjects {
    // What a state's update, enter and exit read, first: in a brain's record (BrainObjects) they
    // share the cache line of the rest of what the update pass reads.
    FsmState Kind;
    // Null when the state has no payload or it is not an actions node.
    FsmActionsNode* Actions = nullptr;
    // The elements of the state's list (it changes only while its brain is built).
    const std::shared_ptr<IFsmTransition>* First = nullptr;
    std::uint32_t Count = 0;
    // Every transition is a plain condition transition, copied into Compact: the tick reads them
    // from here rather than from objects of their own.
    bool IsCompact = false;
    static constexpr std::uint32_t CompactCount = 2;
    CompactTransition Compact[CompactCount];
};
struct BrainObjects {
    Blackboard* Board = nullptr;
    TriggerList* Triggers = nullptr;
    // False once the tick found the list empty and nobody has asked for it since: the tick then
    // skips the list, which lies elsewhere in memory, for the many brains sent nothing.
    bool MaybeTriggered = true;
    // The current state as the tick last found it, with a copy of its objects.
    InstanceId CurrentId = InstanceId::None;
    Entity Current = Entity::Null;
    StateObjects CurrentObjects;
};
// A brain's record starts a cache line: the update pass reads only its first 64 bytes.
template <class T>
struct alignas(std::is_same_v<T, BrainObjects> ? 64 : alignof(std::uint64_t)) Cached {
    std::uint64_t Generation = 0;
    std::int16_t World = -1;
    T Objects;
};
// The update pass's reads of a brain's record (see StateObjects) stay in its first cache line.
static_assert(offsetof(Cached<BrainObjects>, Objects) + offsetof(BrainObjects, CurrentObjects) +
                      offsetof(StateObjects, First) <=
                  64,
              "the update pass's fields of a brain's record fit one cache line");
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
    // Every hand-out of the list counts as a possible write (see BrainObjects::MaybeTriggered).
    static TriggerList& GetTransitionTriggers(Entity brain);
    static Blackboard& GetBlackboard(Entity brain);
    static RememberList& GetVariablesToRemember(Entity brain);

    static void DoTrigger(Entity brain, std::string triggerName);

    // Raised by every add to or removal from the tables and by every brain or state made or
    // released, so that addresses and entities kept from them are known to still hold.
    static std::uint64_t Generation() { return Caches().Generation; }
    static void Changed() { ++Caches().Generation; }

    // The blackboard of a live brain, or null (none, or released). The brain the tick is running
    // nodes for is answered without a lookup.
    static Blackboard* FindBlackboard(Entity brain) {
        const State& state = Caches();
        return IsRunning(state, brain) ? state.Running.Board : LookUpBlackboard(brain);
    }
    // The blackboard of the brain the tick is running nodes for, else null (no lookup).
    static Blackboard* RunningBlackboard(Entity brain) {
        const State& state = Caches();
        return IsRunning(state, brain) ? state.Running.Board : nullptr;
    }
    // The tick names the brain whose nodes it runs next (Entity::Null: none).
    static void SetRunning(Entity brain, Blackboard* board) {
        State& state = Caches();
        state.Running = {brain, board, state.Generation};
    }

    // What the tick reads of a brain and of a state every frame, kept by entity id until the
    // generation changes. A missing object fails as its lookup above does.
    using BrainObjects = Detail::BrainObjects;
    using StateObjects = Detail::StateObjects;
    // The brain's record of its current state (by its instance id), and the state's destination i.
    static void NoteCurrent(Entity brain, InstanceId id, Entity state, const StateObjects& objects) {
        if (Cached<BrainObjects>* c = CachedBrain(brain)) {
            c->Objects.CurrentId = id;
            c->Objects.Current = state;
            c->Objects.CurrentObjects = objects;
        }
    }
    static void NoteDestination(Entity brain, Entity state, std::uint32_t i, Entity destination) {
        if (Cached<BrainObjects>* c = CachedBrain(brain); c && c->Objects.Current == state)
            c->Objects.CurrentObjects.Compact[i].DestinationState = destination;
        const auto id = static_cast<std::size_t>(state.Id);
        State& caches = Caches();
        if (id < caches.StateObjects.size() && caches.StateObjects[id].Generation == caches.Generation &&
            caches.StateObjects[id].World == state.WorldId)
            caches.StateObjects[id].Objects.Compact[i].DestinationState = destination;
    }
    // The tick emptied the brain's trigger list, or found it empty.
    static void NoteTriggersTaken(Entity brain) {
        if (Cached<BrainObjects>* c = CachedBrain(brain)) c->Objects.MaybeTriggered = false;
    }
    // What the tick keeps of the brain and of the state. The reference holds until the next brain
    // or state is looked up for the first time since a change: copy what is needed across calls
    // that may run nodes.
    static const BrainObjects& ObjectsOfBrain(Entity brain) {
        if (const Cached<BrainObjects>* c = CachedBrain(brain)) return c->Objects;
        return FillBrain(brain);
    }
    static const StateObjects& ObjectsOfState(Entity state) {
        const auto id = static_cast<std::size_t>(state.Id);
        const State& caches = Caches();
        if (id < caches.StateObjects.size()) {
            const Cached<StateObjects>& c = caches.StateObjects[id];
            if (c.Generation == caches.Generation && c.World == state.WorldId) return c.Objects;
        }
        return FillState(state);
    }
    // The state's trigger transitions (GetTransitionsWithTrigger), kept apart from its other
    // objects: only brains sent a trigger read them.
    static const TriggerMap& TriggerTransitionsOf(Entity state) {
        const auto id = static_cast<std::size_t>(state.Id);
        const State& caches = Caches();
        if (id < caches.StateTriggers.size()) {
            const Cached<TriggerMap*>& c = caches.StateTriggers[id];
            if (c.Generation == caches.Generation && c.World == state.WorldId) return *c.Objects;
        }
        return FillTriggers(state);
    }
    // The state's objects, from the brain's record when it holds that state as its current one.
    static const StateObjects& ObjectsOfState(Entity brain, Entity state) {
        if (const Cached<BrainObjects>* c = CachedBrain(brain); c && c->Objects.Current == state)
            return c->Objects.CurrentObjects;
        return ObjectsOfState(state);
    }

private:
    template <class T>
    using Cached = Detail::Cached<T>;
    static const BrainObjects& FillBrain(Entity brain);
    static Cached<BrainObjects>* CachedBrain(Entity brain) {
        const auto id = static_cast<std::size_t>(brain.Id);
        State& caches = Caches();
        if (id >= caches.BrainObjects.size()) return nullptr;
        Cached<BrainObjects>& c = caches.BrainObjects[id];
        return c.Generation == caches.Generation && c.World == brain.WorldId ? &c : nullptr;
    }
    static const StateObjects& FillState(Entity state);
    static const TriggerMap& FillTriggers(Entity state);

    // The game scope's records and tables, and the tick's caches of them.
    struct State {
        HandleTable<StateBlueprint> StateBlueprints{64};
        HandleTable<Blackboard> Blackboards{64};
        HandleTable<RememberList> VariablesToRemember{4};
        HandleTable<TriggerList> TransitionTriggers{64};
        HandleTable<TransitionList> Transitions{256};
        HandleTable<TriggerMap> TransitionsWithTrigger{64};
        std::unordered_map<std::int32_t, FsmBrain> Brains;
        std::vector<Cached<Detail::BrainObjects>> BrainObjects;
        std::vector<Cached<Detail::StateObjects>> StateObjects;
        std::vector<Cached<TriggerMap*>> StateTriggers;
        Detail::RunningBrain Running{};
        std::uint64_t Generation = 1;
    };
    static State& Caches() { return Game::GameState::Of<State>(); }

    static Blackboard* LookUpBlackboard(Entity brain);
    static bool IsRunning(const State& state, Entity brain) {
        return state.Running.Brain == brain && state.Running.Generation == state.Generation;
    }
};

}  // namespace Ecs::Fsm
