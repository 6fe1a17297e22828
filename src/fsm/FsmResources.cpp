/*
 * Keeps the records of running brains, leads from a brain or state entity to its managed objects,
 * and fills the caches the tick reads. An entity carries a handle component; a getter takes it
 * from the entity's world and resolves it in the matching table of the game scope. The Fill
 * methods run when the header's inline lookups find no entry of the current generation: they
 * gather the objects through the same getters and store them by entity id. Creating or destroying
 * a brain raises the generation first, which outdates every cached entry at once.
 */
#include "fsm/FsmResources.hpp"

#include <stdexcept>
#include <typeinfo>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/FsmFactory.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Fsm {

namespace {
template <class T>
T& Behind(Entity entity, HandleTable<T>& table) {
    // The handle's type selects the component, so the table passed in must be the one that issued
    // the entity's handles.
    return table.Get(ArchExtensions::GetWorld(entity).Get<Handle<T>>(entity));
}
}  // namespace

void FsmBrain::Clear() {
    Variables.clear();
    // A child may make or release other brains, which can move this record: work on copies.
    const Entity brain = Reference;
    std::vector<std::shared_ptr<IFsmBrainChild>> children;
    // Swapping leaves Children empty before the first call, so a Clear reached again from a
    // child's Destroy tells nobody twice.
    children.swap(Children);
    for (const auto& child : children) {
        // One child's failure must not keep the others from letting go of this brain.
        try {
            child->Destroy(brain);
        } catch (const std::exception& e) {
            Platform::Log::Error(std::string("A state-machine brain child failed to let go of its brain: ") + e.what());
        }
    }
}

HandleTable<StateBlueprint>& FsmResources::StateBlueprints() { return Caches().StateBlueprints; }
HandleTable<Blackboard>& FsmResources::Blackboards() { return Caches().Blackboards; }
HandleTable<RememberList>& FsmResources::VariablesToRemember() { return Caches().VariablesToRemember; }
HandleTable<TriggerList>& FsmResources::TransitionTriggers() { return Caches().TransitionTriggers; }
HandleTable<TransitionList>& FsmResources::Transitions() { return Caches().Transitions; }
HandleTable<TriggerMap>& FsmResources::TransitionsWithTrigger() { return Caches().TransitionsWithTrigger; }
std::unordered_map<std::int32_t, FsmBrain>& FsmResources::Brains() { return Caches().Brains; }

void FsmResources::CreateBrain(Entity brain, EntityReference parent) {
    Changed();
    // When the id is taken, try_emplace leaves the existing record as it was, so the failure below
    // changes no brain; only the generation has moved on.
    auto [it, added] = Brains().try_emplace(brain.Id);
    if (!added) throw std::logic_error("!!!");
    it->second.Reference = brain;
    it->second.Parent = parent.Entity;
}

FsmBrain& FsmResources::GetBrain(Entity brain) {
    auto it = Brains().find(brain.Id);
    if (it == Brains().end())
        throw Tolvar::Database::KeyNotFoundException("The given key '" + std::to_string(brain.Id) +
                                                     "' was not present in the dictionary.");
    return it->second;
}

std::unordered_map<std::string, BlackboardVariable>& FsmResources::GetVariables(Entity brain) {
    return GetBrain(brain).Variables;
}

void FsmResources::DestroyBrain(Entity brain) {
    Changed();
    auto it = Brains().find(brain.Id);
    if (it == Brains().end()) return;
    // Children are told while the record still exists: they may read it to find what they keep.
    it->second.Clear();
    // Erased by key, not by iterator: a child that made a brain may have caused a rehash, which
    // invalidates iterators, and erasing a key that is already gone does nothing.
    Brains().erase(brain.Id);
}

TransitionList& FsmResources::GetTransitions(Entity state) { return Behind(state, Transitions()); }
TriggerMap& FsmResources::GetTransitionsWithTrigger(Entity state) { return Behind(state, TransitionsWithTrigger()); }
INode& FsmResources::GetStateBlueprint(Entity state) {
    StateBlueprint& node = Behind(state, StateBlueprints());
    if (!node) throw Tolvar::Extensions::NullReferenceException("State " + state.ToString() + " has no node payload");
    return *node;
}
TriggerList& FsmResources::GetTransitionTriggers(Entity brain) {
    TriggerList& triggers = Behind(brain, TransitionTriggers());
    // The caller may write through the reference after this returns, so the tick has to look at
    // the list again. A brain without a valid record needs nothing here, as FillBrain starts one
    // with MaybeTriggered true.
    if (Cached<BrainObjects>* c = CachedBrain(brain)) c->Objects.MaybeTriggered = true;
    return triggers;
}
Blackboard& FsmResources::GetBlackboard(Entity brain) { return Behind(brain, Blackboards()); }
RememberList& FsmResources::GetVariablesToRemember(Entity brain) { return Behind(brain, VariablesToRemember()); }

void FsmResources::DoTrigger(Entity brain, std::string triggerName) {
    GetTransitionTriggers(brain).push_back(std::move(triggerName));
}

// Where GetBlackboard fails, this answers null: for a missing world, a missing handle component,
// or a handle the table no longer resolves.
Blackboard* FsmResources::LookUpBlackboard(Entity brain) {
    World* world = World::Get(brain.WorldId);
    if (!world) return nullptr;
    const Handle<Blackboard>* handle = world->TryGet<Handle<Blackboard>>(brain);
    return handle ? Blackboards().TryGet(*handle) : nullptr;
}

namespace {
template <class T>
T& Place(std::vector<T>& cache, Entity entity) {
    // The entity id is the index, so id 300 grows a cache of 10 slots to 301. New slots carry
    // generation 0, which never counts as valid because the counter starts at 1. Growing can move
    // the records, which ends references handed out before.
    const auto id = static_cast<std::size_t>(entity.Id);
    if (entity.Id < 0) throw Tolvar::Database::KeyNotFoundException("No entity " + entity.ToString());
    if (id >= cache.size()) cache.resize(id + 1);
    return cache[id];
}
}  // namespace

const FsmResources::BrainObjects& FsmResources::FillBrain(Entity brain) {
    BrainObjects objects;
    // Both lookups come before the record is placed, so a brain lacking either object fails
    // without leaving a half-filled record.
    objects.Board = &GetBlackboard(brain);
    objects.Triggers = &GetTransitionTriggers(brain);
    State& caches = Caches();
    Cached<BrainObjects>& c = Place(caches.BrainObjects, brain);
    c = {caches.Generation, brain.WorldId, objects};
    return c.Objects;
}

const FsmResources::StateObjects& FsmResources::FillState(Entity state) {
    World& world = ArchExtensions::GetWorld(state);
    StateObjects objects;
    const TransitionList& transitions = GetTransitions(state);
    objects.First = transitions.data();
    objects.Count = static_cast<std::uint32_t>(transitions.size());
    // Compact has two slots: with three transitions the record carries just First and Count.
    objects.IsCompact = objects.Count <= StateObjects::CompactCount;
    for (std::uint32_t i = 0; i < objects.Count && objects.IsCompact; ++i) {
        const IFsmTransition* transition = objects.First[i].get();
        // Only the factory's own kind is known to answer the same every time it is asked.
        if (!transition || typeid(*transition) != typeid(ConditionTransition)) {
            // One transition of another kind rules out the compact form for the whole state. Slots
            // filled before it keep their values, so Compact may be read only when IsCompact is
            // true.
            objects.IsCompact = false;
            break;
        }
        IFsmTransitionCondition* condition = &transition->Condition();
        bool authored = false;
        // The factory's wrapper of a graph's list: its one condition is checked directly, and an
        // empty list always holds.
        if (typeid(*condition) == typeid(FsmBlueprintTransitionCondition)) {
            const ConditionList& list = static_cast<FsmBlueprintTransitionCondition*>(condition)->Conditions();
            if (list.empty()) {
                // Null stands for "always taken" and saves the tick a call. A list of two or more
                // conditions keeps the wrapper as its condition.
                condition = nullptr;
            } else if (list.size() == 1 && list.front()) {
                condition = list.front().get();
                authored = true;
            }
        }
        objects.Compact[i] = {condition, transition->Destination(), authored};
    }
    objects.Kind = world.Get<FsmState>(state);
    // A state without a payload is no failure here, unlike in GetStateBlueprint: Actions stays
    // null, as it does for a node of another kind.
    if (const Handle<StateBlueprint>* handle = world.TryGet<Handle<StateBlueprint>>(state))
        if (StateBlueprint* node = StateBlueprints().TryGet(*handle); node && *node)
            objects.Actions = dynamic_cast<FsmActionsNode*>(node->get());
    State& caches = Caches();
    Cached<StateObjects>& c = Place(caches.StateObjects, state);
    c = {caches.Generation, state.WorldId, objects};
    return c.Objects;
}

const TriggerMap& FsmResources::FillTriggers(Entity state) {
    TriggerMap& map = GetTransitionsWithTrigger(state);
    State& caches = Caches();
    Cached<TriggerMap*>& c = Place(caches.StateTriggers, state);
    // The map's address is kept, not a copy, so the entry holds while the map stays where it is.
    c = {caches.Generation, state.WorldId, &map};
    return map;
}

Blackboard& BlackboardOf(Entity brain) { return FsmResources::GetBlackboard(brain); }

}  // namespace Ecs::Fsm
