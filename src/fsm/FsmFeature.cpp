/*
 * Steps the brains once per tick in passes over two worlds, brains and states. State work goes
 * through a strategy that picks an implementation by the state's kind, with a shortcut that runs
 * an actions node's lists directly. The passes lean on records kept in FsmResources; a brain's
 * record counts as current when its id matches the CurrentState component, and a changed
 * generation makes trigger lists and destinations be looked up again. Both ways of taking a
 * transition, trigger and condition, end in SwitchTo. Errors thrown while a brain is handled reach
 * Fail, which must run inside the catch block.
 */
#include "fsm/FsmFeature.hpp"

#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Fsm {

FsmStateStrategy::FsmStateStrategy(std::shared_ptr<IFsmImplementations> implementations)
    : _implementations(std::move(implementations)) {
    try {
        const IFsmState& actions = _implementations->Get(FsmState::Actions);
        // The exact type is compared, so another implementation registered for Actions leaves
        // _plainActions null and still gets its own Enter, Update and Exit calls.
        if (typeid(actions) == typeid(ActionsState)) _plainActions = &actions;
    } catch (...) {}  // no actions states: every update goes through its implementation
}

IFsmState& FsmStateStrategy::Of(Entity brain, Entity state) {
    return _implementations->Get(FsmResources::ObjectsOfState(brain, state).Kind);
}
void FsmStateStrategy::Enter(Entity brain, Entity state) { Of(brain, state).Enter(brain, state); }
void FsmStateStrategy::Update(Entity brain, Entity state) { Of(brain, state).Update(brain, state); }
void FsmStateStrategy::Exit(Entity brain, Entity state) { Of(brain, state).Exit(brain, state); }

namespace {
// The Actions pointer is null both without a payload and with one of another type. The blueprint
// lookup is made for its exception alone, so the two cases report different errors.
FsmActionsNode& ActionsOf(Entity brain, Entity state) {
    if (FsmActionsNode* node = FsmResources::ObjectsOfState(brain, state).Actions) return *node;
    FsmResources::GetStateBlueprint(state);  // fails for a state without a payload
    throw Tolvar::Extensions::NullReferenceException("The state's payload is not an actions node");
}
// Runs in list order and stops at the first throw: if the second of three actions fails, the third
// does not run and the error reaches the caller.
void Run(const ActionList& actions, Entity brain) {
    for (const auto& action : actions) action->Execute(brain);
}
}  // namespace

// The caller must pass the objects of this very state; nothing here compares them. An actions
// state with a null node falls through to the implementation, which then raises the descriptive
// error.
void FsmStateStrategy::Enter(Entity brain, Entity state, const FsmResources::StateObjects& objects) {
    IFsmState& implementation = _implementations->Get(objects.Kind);
    if (FsmActionsNode* node = objects.Actions; node && &implementation == _plainActions)
        return Run(node->OnEnter, brain);
    implementation.Enter(brain, state);
}
void FsmStateStrategy::Update(Entity brain, Entity state, const FsmResources::StateObjects& objects) {
    IFsmState& implementation = _implementations->Get(objects.Kind);
    if (FsmActionsNode* node = objects.Actions; node && &implementation == _plainActions)
        return Run(node->OnUpdate, brain);
    implementation.Update(brain, state);
}
void FsmStateStrategy::Exit(Entity brain, Entity state, const FsmResources::StateObjects& objects) {
    IFsmState& implementation = _implementations->Get(objects.Kind);
    if (FsmActionsNode* node = objects.Actions; node && &implementation == _plainActions)
        return Run(node->OnExit, brain);
    implementation.Exit(brain, state);
}

void ActionsState::Enter(Entity brain, Entity state) { Run(ActionsOf(brain, state).OnEnter, brain); }
void ActionsState::Update(Entity brain, Entity state) { Run(ActionsOf(brain, state).OnUpdate, brain); }
void ActionsState::Exit(Entity brain, Entity state) { Run(ActionsOf(brain, state).OnExit, brain); }

// Only the flag changes; the brain entity stays. As transitions run before updates, a brain that
// ends in the transition pass is already skipped by the update pass of the same tick.
void EndState::Enter(Entity brain, Entity) { ArchExtensions::GetWorld(brain).Get<Active>(brain).IsTrue = false; }

// ---------------------------------------------------------------- tick

namespace {
bool Holds(const Detail::CompactTransition& transition, Entity brain, Entity current, Entity destination) {
    if (!transition.Condition) return true;
    // The cast below is unchecked, so Authored may be set only for conditions derived from
    // AFsmTransitionCondition.
    if (transition.Authored) {
        // As AFsmTransitionCondition::Check, without the call through the interface.
        auto& condition = static_cast<AFsmTransitionCondition&>(*transition.Condition);
        // Unequal means exclusive or: a result of true with Inverted true gives false, and false
        // with Inverted true gives true.
        return condition.CheckCondition(brain, current, destination) != condition.Inverted();
    }
    return transition.Condition->Check(brain, current, destination);
}
void SwitchTo(FsmContext& fsm, IFsmStateStrategy& strategy, FsmStateStrategy* standard, Entity brain,
              Entity currentState, Entity destination, InstanceId destinationId);
}  // namespace

// _standard is read from the member, as the parameter has been moved from by then. This relies on
// _stateStrategy being declared before _standard in the class.
FsmFeature::FsmFeature(std::shared_ptr<FsmContext> fsm, std::shared_ptr<IFsmStateStrategy> stateStrategy)
    : _fsm(std::move(fsm)),
      _stateStrategy(std::move(stateStrategy)),
      _standard(dynamic_cast<FsmStateStrategy*>(_stateStrategy.get())) {
    // The filter tests that Active is present, not that it is true, so each visit still checks
    // IsTrue.
    _updateTransitions.WithAll<Active, CurrentState>();
    _updateStates.WithAll<Active, CurrentState>();
    _updateStatesCooldown.WithAll<StateCooldown>();
    _removeDestroyedFsm.WithAll<Destroyed>();
    _scratch.reserve(64);
}

// Each pass finishes for all brains before the next begins. A state entered in the transition pass
// therefore gets its first update in the same tick, and brains are released last, when no other
// pass still needs them.
void FsmFeature::Execute() {
    const float delta = _fsm->Time().Delta();
    World& brains = _fsm->Brains();
    World& states = _fsm->States();

    brains.ForEach<Active, CurrentState>(_updateTransitions, [&](Entity brain, Active& active, CurrentState& current) {
        if (!active.IsTrue) return;  // pending triggers wait
        try {
            UpdateTransitions(brain, current.Id);
        } catch (...) {
            Fail(brain, "transition");
        }
    });

    // The visit reads the brain's components as they are now: a transition of this tick may have
    // ended the brain.
    brains.ForEach<Active, CurrentState>(_updateStates, [&](Entity brain, Active& active, CurrentState& current) {
        if (!active.IsTrue) return;
        try {
            const FsmResources::BrainObjects& objects = FsmResources::ObjectsOfBrain(brain);
            FsmResources::SetRunning(brain, objects.Board);
            // The ready objects fit only if the record names the same state as the component.
            // Otherwise the state is found by id and the strategy looks up its objects itself.
            if (_standard && objects.CurrentId == current.Id) {
                _standard->Update(brain, objects.Current, objects.CurrentObjects);
            } else {
                const Entity state =
                    objects.CurrentId == current.Id ? objects.Current : _fsm->GetStateWithId(current.Id);
                _stateStrategy->Update(brain, state);
            }
        } catch (...) {
            Fail(brain, "update");
        }
    });
    // Cleared once after the loop, because each brain's turn overwrites the previous one, even
    // after a failure.
    FsmResources::SetRunning(Entity::Null, nullptr);

    // Having the component means the cooldown is still running. With 0.5 left and a delta of 0.25,
    // the first tick stores 0.25 and the second reaches 0 and removes it. This pass does not look
    // at whether the owning brain is active.
    states.ForEach<StateCooldown>(_updateStatesCooldown, [&](Entity state, StateCooldown& cooldown) {
        const float left = cooldown.Value - delta;
        if (left <= 0.0f)
            states.Remove<StateCooldown>(state);
        else
            cooldown.Value = left;
    });

    // Collected first, so that releasing brains does not disturb the query while it is being
    // walked.
    _scratch.clear();
    brains.GetEntities(_removeDestroyedFsm, _scratch);
    for (const Entity brain : _scratch) {
        try {
            _fsm->Release(brain);
        } catch (...) {
            Fail(brain, "release");
        }
    }
}

// Makes at most one switch. When no trigger fires, the condition transitions are still tried in
// the same tick.
void FsmFeature::UpdateTransitions(Entity brain, InstanceId currentId) {
    const FsmResources::BrainObjects& objects = FsmResources::ObjectsOfBrain(brain);
    const bool known = objects.CurrentId == currentId;
    bool triggered = false;
    // MaybeTriggered is a hint that can be true with an empty list. It is then reset, so later
    // ticks need not look at the list until it is set again.
    if (objects.MaybeTriggered) {
        triggered = !objects.Triggers->empty();
        if (!triggered) FsmResources::NoteTriggersTaken(brain);
    }
    FsmResources::SetRunning(brain, objects.Board);
    const Entity current = known ? objects.Current : _fsm->GetStateWithId(currentId);

    // Trigger transitions: the first pending trigger with a passing entry wins; all are dropped after.
    if (triggered) {
        // A condition may send this brain another trigger (the list grows under the loop) or make
        // brains, which moves the tables' objects: both lists are looked up again after any change.
        std::uint64_t seen = FsmResources::Generation();
        TriggerList* triggers = objects.Triggers;
        const TriggerMap* map = &FsmResources::TriggerTransitionsOf(current);
        bool fired = false;
        // Indexed, with the size read again each round: a trigger that a condition adds to the
        // list is still examined in this loop. Pending order decides the winner, not the authored
        // order of the transitions.
        for (std::size_t i = 0; i < triggers->size(); ++i) {
            if (auto it = map->find((*triggers)[i]); it != map->end()) {
                // Held for the check and the switch: either may end the state that owns it.
                const std::shared_ptr<IFsmTransition> candidate = it->second;
                const Entity destination = _fsm->GetStateWithId(candidate->Destination());
                if (candidate->Condition().Check(brain, current, destination)) {
                    fired = true;
                    SwitchState(brain, current, *candidate);
                    // Leaves before the refresh below; the generation test after the loop covers
                    // whatever the switch changed.
                    break;
                }
            }
            if (FsmResources::Generation() != seen) {
                seen = FsmResources::Generation();
                triggers = &FsmResources::GetTransitionTriggers(brain);
                map = &FsmResources::TriggerTransitionsOf(current);
            }
        }
        // The list as last found, unless a switch or a condition changed the tables since.
        if (FsmResources::Generation() == seen)
            triggers->clear();
        else
            FsmResources::GetTransitionTriggers(brain).clear();
        FsmResources::NoteTriggersTaken(brain);
        if (fired) return;
    }

    // Condition transitions in order (Any copies first); the first that holds is taken.
    // A copy: the conditions below may make brains, which outdates the caches.
    const FsmResources::StateObjects state = FsmResources::ObjectsOfState(brain, current);
    // Brings a lagging record up to date, so the next lookup for this brain can match by id.
    if (!known) FsmResources::NoteCurrent(brain, currentId, current, state);
    const std::shared_ptr<IFsmTransition>* transitions = state.First;
    const std::size_t count = state.Count;
    if (state.IsCompact) {
        for (std::size_t i = 0; i < count; ++i) {
            const Detail::CompactTransition& transition = state.Compact[i];
            Entity destination = transition.DestinationState;
            // Null until the first lookup. The result is noted for later ticks, while this round
            // goes on with the local copy.
            if (destination.IsNull()) {
                destination = _fsm->GetStateWithId(transition.Destination);
                FsmResources::NoteDestination(brain, current, static_cast<std::uint32_t>(i), destination);
            }
            const std::uint64_t generation = FsmResources::Generation();
            if (Holds(transition, brain, current, destination)) {
                // The condition may have made or ended brains: then the destination is looked up again.
                if (generation != FsmResources::Generation())
                    destination = _fsm->GetStateWithId(transition.Destination);
                SwitchTo(*_fsm, *_stateStrategy, _standard, brain, current, destination, transition.Destination);
                return;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const IFsmTransition& transition = *transitions[i];
        const Entity destination = _fsm->GetStateWithId(transition.Destination());
        if (transition.Condition().Check(brain, current, destination)) {
            // Shared ownership keeps the transition alive during the switch, whose exit or enter
            // actions may end the state that owns the list.
            const std::shared_ptr<IFsmTransition> keep = transitions[i];
            SwitchState(brain, current, *keep);
            return;
        }
    }
}

namespace {
// The state switch once the destination is known: exit, timer, current state, enter. The
// destination was found by its id, so the id is not read back from it.
void SwitchTo(FsmContext& fsm, IFsmStateStrategy& strategy, FsmStateStrategy* standard, Entity brain,
              Entity currentState, Entity destination, InstanceId destinationId) {
    World& brains = fsm.Brains();
    World& states = fsm.States();
    if (const CurrentState* current = brains.TryGet<CurrentState>(brain)) {
        // Recorded before the exit step, so exit actions already see the state they are leaving as
        // PreviousState.
        const PreviousState previous{current->Id};
        if (brains.Has<PreviousState>(brain))
            brains.Set(brain, previous);
        else
            brains.Add(brain, previous);
        if (standard)
            standard->Exit(brain, currentState, FsmResources::ObjectsOfState(brain, currentState));
        else
            strategy.Exit(brain, currentState);
    }
    // Stamped after exit and before enter, so enter actions see the new time. A transition from a
    // state to itself runs all steps and restarts the stamp too.
    const TransitionChangedAt now{fsm.Time().RealtimeSinceStartup()};
    if (states.Has<TransitionChangedAt>(destination))
        states.Set(destination, now);
    else
        states.Add(destination, now);
    // Exit actions still see the old id as current; enter actions see the new one.
    brains.Get<CurrentState>(brain).Id = destinationId;
    // The brain's record follows the switch: this tick's update and the next tick's transitions then
    // find the new state without a lookup by id.
    const FsmResources::StateObjects& objects = FsmResources::ObjectsOfState(destination);
    FsmResources::NoteCurrent(brain, destinationId, destination, objects);
    if (standard)
        standard->Enter(brain, destination, objects);
    else
        strategy.Enter(brain, destination);
}
}  // namespace

// The destination is looked up before SwitchTo starts, so if that lookup throws, no exit step has
// run and CurrentState is unchanged.
void FsmFeature::SwitchState(Entity brain, Entity currentState, const IFsmTransition& transition) {
    SwitchTo(*_fsm, *_stateStrategy, _standard, brain, currentState, _fsm->GetStateWithId(transition.Destination()),
             transition.Destination());
}

// Call only from a catch block: the bare throw rethrows the exception being handled, and with none
// in flight it would terminate the program.
void FsmFeature::Fail(Entity brain, const char* step) {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    World& brains = _fsm->Brains();
    std::string graph = "?", state = "?";
    if (auto it = FsmResources::Brains().find(brain.Id); it != FsmResources::Brains().end() && it->second.Graph)
        graph = it->second.Graph->Name;
    // Finding the state's name may itself throw. That error is dropped and the name stays "?", so
    // the original message still gets logged.
    try {
        if (brains.IsAlive(brain)) {
            const Entity current = _fsm->GetStateWithId(brains.Get<CurrentState>(brain).Id);
            state = _fsm->States().Get<StateName>(current).Value;
        }
    } catch (...) {}
    Platform::Log::Error(
        fmt::format("State machine of graph '{}' stopped in state '{}' ({} step): {}", graph, state, step, what));
    // Switched off, not retried: the same authoring error would fail again every frame.
    if (brains.IsAlive(brain)) brains.Get<Active>(brain).IsTrue = false;
}

}  // namespace Ecs::Fsm
