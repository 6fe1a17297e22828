/*
 * Creates, finds and ends brains and states, which live in two separate worlds. A brain is made
 * first, and its states point back to it through `Parent`, the link by which a release finds them.
 * Both hold handles into tables kept by `FsmResources`, so an entity passes through
 * `ReleaseComponents` before it is destroyed. Making or ending either kind calls
 * `FsmResources::Changed`, which outdates the lookups `GetStateWithId` has kept. The context
 * publishes itself in the game scope's state until it is disposed.
 */
#include "fsm/FsmContext.hpp"

#include "app/ecs/Parent.hpp"
#include "app/game/GameState.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmResources.hpp"

namespace Ecs::Fsm {

namespace {
// The game scope's context.
struct CurrentContext {
    FsmContext* Context = nullptr;
};
// Returns the stored pointer by reference, so the constructor can assign through it.
FsmContext*& Published() { return Game::GameState::Of<CurrentContext>().Context; }

const QueryDescription& StatesWithParent() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<Parent>();
        return q;
    }();
    return query;
}
const QueryDescription& StatesWithInstanceId() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<InstanceId>();
        return q;
    }();
    return query;
}
const QueryDescription& AllBrains() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<InstanceId, HeadFsm>();
        return q;
    }();
    return query;
}

// Brains and states carry different handles, so a missing one is simply skipped. The component
// itself stays on the entity until that is destroyed.
template <class T>
void Free(World& world, Entity entity, HandleTable<T>& table) {
    if (const Handle<T>* handle = world.TryGet<Handle<T>>(entity)) table.Remove(*handle);
}
}  // namespace

FsmContext::FsmContext(std::shared_ptr<const Tolvar::ITime> time) : _time(std::move(time)) {
    _buffer.reserve(64);
    _resultBuffer.reserve(64);
    _recent.resize(RecentCount);
    _instanceIdBuffer.reserve(128);
    _brains = &World::Create();
    _states = &World::Create();
    // Whatever ends a brain or a state (a release, or a destroy straight on the world) outdates
    // what the caches keep of them.
    for (World* world : {_brains, _states})
        world->SubscribeRemoved<InstanceId>([](Entity, InstanceId&) { FsmResources::Changed(); });
    // A brain's parent is its owner, which nodes keep for the frame.
    _brains->SubscribeSet<Parent>([](Entity, Parent&) { FsmResources::Changed(); });
    _brains->SubscribeAdded<Parent>([](Entity, Parent&) { FsmResources::Changed(); });
    _brains->SubscribeRemoved<Parent>([](Entity, Parent&) { FsmResources::Changed(); });
    // A context constructed later replaces this pointer, which is why `Dispose` clears it only
    // when it still points to the context being disposed.
    Published() = this;
}

FsmContext::~FsmContext() { Dispose(); }

FsmContext* FsmContext::Static() { return Published(); }

Entity FsmContext::CreateBrain(EntityReference parent) {
    FsmResources::Changed();
    const float now = _time->RealtimeSinceStartup();
    const Entity brain =
        _brains->Create(InstanceId::GetNext(), HeadFsm{true}, CurrentState{InstanceId::None}, StartTimestamp{now},
                        Active{true}, Parent(parent), FsmResources::TransitionTriggers().Add({}),
                        FsmResources::Blackboards().Add({}), FsmResources::VariablesToRemember().Add({}));
    // The record needs the finished entity, so it comes last. If making it fails, the handles are
    // read off the entity to free them, which has to happen before `Destroy`.
    try {
        FsmResources::CreateBrain(brain, parent);
    } catch (...) {
        ReleaseComponents(brain);
        _brains->Destroy(brain);
        throw;
    }
    return brain;
}

Entity FsmContext::CreateState(std::uint32_t stateId, const std::string& name, FsmState type, Entity brain) {
    FsmResources::Changed();
    const InstanceId id = InstanceId::GetNext();
    const Entity state =
        _states->Create(id, StateId{stateId}, StateName{name}, Parent(_brains->Reference(brain)), FsmState(type),
                        FsmResources::Transitions().Add({}), FsmResources::TransitionsWithTrigger().Add({}));
    // Entered right away, so the first lookup of a new state needs no scan of the world.
    _instanceIdBuffer[id] = state;
    return state;
}

// Scans the states of all brains, so the cost grows with the whole world and not with one brain.
const std::vector<Entity>& FsmContext::FindStatesWithParent(Entity parent) {
    _resultBuffer.clear();
    _states->ForEach<Parent>(StatesWithParent(), [&](Entity state, Parent& p) {
        if (p.Reference.Entity == parent) _resultBuffer.push_back(state);
    });
    return _resultBuffer;
}

Entity FsmContext::LookUpStateWithId(InstanceId id) {
    const Entity found = FindStateWithId(id);
    // Ids share places modulo 4096: 5 and 4101 both use place 5, and the later lookup overwrites
    // the earlier. The stored id tells them apart, and the generation tells whether the answer
    // still stands. An unknown id throws in the line above and leaves the place as it was.
    _recent[RecentPlace(id)] = {id, found, FsmResources::Generation()};
    return found;
}

Entity FsmContext::FindStateWithId(InstanceId id) {
    auto it = _instanceIdBuffer.find(id);
    // A state destroyed after it was cached (its id may even serve another state now) is a miss.
    if (it != _instanceIdBuffer.end()) {
        const InstanceId* own = _states->TryGet<InstanceId>(it->second);
        if (own && *own == id) return it->second;
    }
    // A miss rebuilds the whole map from the living states, which also drops entries of destroyed
    // ones. An id that is still absent afterwards belongs to no state.
    _instanceIdBuffer.clear();
    _states->ForEach<InstanceId>(StatesWithInstanceId(),
                                 [&](Entity state, InstanceId& own) { _instanceIdBuffer[own] = state; });
    it = _instanceIdBuffer.find(id);
    if (it == _instanceIdBuffer.end()) Tolvar::Database::ThrowKeyNotFound(id.ToString());
    return it->second;
}

void FsmContext::ReleaseComponents(Entity entity) {
    // Serves both worlds, so the entity's own world id decides where its components are looked up.
    World& world = entity.WorldId == _brains->Id() ? *_brains : *_states;
    if (!world.IsAlive(entity)) return;
    FsmResources::Changed();
    Free(world, entity, FsmResources::TransitionTriggers());
    Free(world, entity, FsmResources::Blackboards());
    Free(world, entity, FsmResources::VariablesToRemember());
    BlackboardStorage<>::Clear(entity);
    Free(world, entity, FsmResources::Transitions());
    Free(world, entity, FsmResources::TransitionsWithTrigger());
    Free(world, entity, FsmResources::StateBlueprints());
    if (const InstanceId* id = world.TryGet<InstanceId>(entity)) {
        auto it = _instanceIdBuffer.find(*id);
        // The entry is erased only if it still leads to this entity, so a newer state cached under
        // the same id keeps its place.
        if (it != _instanceIdBuffer.end() && it->second == entity) _instanceIdBuffer.erase(it);
    }
}

void FsmContext::Release(Entity brain) {
    if (!_brains->IsAlive(brain)) return;
    FsmResources::Changed();
    const std::vector<Entity>& states = FindStatesWithParent(brain);
    // Copied because the list belongs to `FindStatesWithParent`, whose next call overwrites it.
    _buffer.assign(states.begin(), states.end());
    for (const Entity state : _buffer) {
        ReleaseComponents(state);
        _states->Destroy(state);
    }
    ReleaseComponents(brain);
    FsmResources::DestroyBrain(brain);
    if (_brains->IsAlive(brain)) _brains->Destroy(brain);
}

void FsmContext::Dispose() {
    // The null pointer marks a disposed context, so the destructor's call after an explicit
    // `Dispose` does nothing.
    if (!_brains) return;
    std::vector<Entity> brains;
    // Collected before the loop, since releasing destroys entities of the world being listed. A
    // brain that ended during an earlier release is passed over by `Release`.
    _brains->GetEntities(AllBrains(), brains);
    for (const Entity brain : brains) Release(brain);
    World::Destroy(*_states);
    World::Destroy(*_brains);
    _states = nullptr;
    _brains = nullptr;
    _instanceIdBuffer.clear();
    // The game scope's state may have ended first.
    if (Game::GameState* state = Game::GameState::TryCurrent())
        if (CurrentContext* current = state->Find<CurrentContext>(); current && current->Context == this)
            current->Context = nullptr;
}

}  // namespace Ecs::Fsm
