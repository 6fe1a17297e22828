#include "fsm/FsmFeature.hpp"

#include <exception>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Fsm {

IFsmState& FsmStateStrategy::Of(Entity state) { return _implementations->Get(FsmResources::ObjectsOfState(state).Kind); }
void FsmStateStrategy::Enter(Entity brain, Entity state) { Of(state).Enter(brain, state); }
void FsmStateStrategy::Update(Entity brain, Entity state) { Of(state).Update(brain, state); }
void FsmStateStrategy::Exit(Entity brain, Entity state) { Of(state).Exit(brain, state); }

namespace {
FsmActionsNode& ActionsOf(Entity state) {
    if (FsmActionsNode* node = FsmResources::ObjectsOfState(state).Actions) return *node;
    FsmResources::GetStateBlueprint(state);  // fails for a state without a payload
    throw Tolvar::Extensions::NullReferenceException("The state's payload is not an actions node");
}
void Run(const ActionList& actions, Entity brain) {
    for (const auto& action : actions) action->Execute(brain);
}
}  // namespace

void ActionsState::Enter(Entity brain, Entity state) { Run(ActionsOf(state).OnEnter, brain); }
void ActionsState::Update(Entity brain, Entity state) { Run(ActionsOf(state).OnUpdate, brain); }
void ActionsState::Exit(Entity brain, Entity state) { Run(ActionsOf(state).OnExit, brain); }

void EndState::Enter(Entity brain, Entity) { ArchExtensions::GetWorld(brain).Get<Active>(brain).IsTrue = false; }

// ---------------------------------------------------------------- tick

FsmFeature::FsmFeature(std::shared_ptr<FsmContext> fsm, std::shared_ptr<IFsmStateStrategy> stateStrategy)
    : _fsm(std::move(fsm)), _stateStrategy(std::move(stateStrategy)) {
    _updateTransitions.WithAll<Active, CurrentState>();
    _updateStates.WithAll<Active, CurrentState>();
    _updateStatesCooldown.WithAll<StateCooldown>();
    _removeDestroyedFsm.WithAll<Destroyed>();
    _scratch.reserve(64);
}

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
            const Entity state = _fsm->GetStateWithId(current.Id);
            FsmResources::SetRunning(brain, FsmResources::ObjectsOfBrain(brain).Board);
            _stateStrategy->Update(brain, state);
        } catch (...) {
            Fail(brain, "update");
        }
    });
    FsmResources::SetRunning(Entity::Null, nullptr);

    states.ForEach<StateCooldown>(_updateStatesCooldown, [&](Entity state, StateCooldown& cooldown) {
        const float left = cooldown.Value - delta;
        if (left <= 0.0f)
            states.Remove<StateCooldown>(state);
        else
            cooldown.Value = left;
    });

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

void FsmFeature::UpdateTransitions(Entity brain, InstanceId currentId) {
    const Entity current = _fsm->GetStateWithId(currentId);
    const FsmResources::BrainObjects objects = FsmResources::ObjectsOfBrain(brain);
    FsmResources::SetRunning(brain, objects.Board);

    // Trigger transitions: the first pending trigger with a passing entry wins; all are dropped after.
    std::shared_ptr<IFsmTransition> fired;
    if (!objects.Triggers->empty()) {
        // Both lists are looked up on each turn: a condition may send this brain another trigger or
        // make brains, which moves the tables' objects.
        for (std::size_t i = 0; i < FsmResources::GetTransitionTriggers(brain).size(); ++i) {
            const TriggerMap& map = FsmResources::GetTransitionsWithTrigger(current);
            auto it = map.find(FsmResources::GetTransitionTriggers(brain)[i]);
            if (it == map.end()) continue;
            const std::shared_ptr<IFsmTransition> candidate = it->second;
            const Entity destination = _fsm->GetStateWithId(candidate->Destination());
            if (candidate->Condition().Check(brain, current, destination)) {
                fired = candidate;
                SwitchState(brain, current, *fired);
                break;
            }
        }
        FsmResources::GetTransitionTriggers(brain).clear();
        if (fired) return;
    }

    // Condition transitions in order (Any copies first); the first that holds is taken.
    const TransitionList& list = *FsmResources::ObjectsOfState(current).Transitions;
    const std::shared_ptr<IFsmTransition>* transitions = list.data();
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        const IFsmTransition& transition = *transitions[i];
        const Entity destination = _fsm->GetStateWithId(transition.Destination());
        if (transition.Condition().Check(brain, current, destination)) {
            const std::shared_ptr<IFsmTransition> keep = transitions[i];
            SwitchState(brain, current, *keep);
            return;
        }
    }
}

void FsmFeature::SwitchState(Entity brain, Entity currentState, const IFsmTransition& transition) {
    World& brains = _fsm->Brains();
    World& states = _fsm->States();
    const Entity destination = _fsm->GetStateWithId(transition.Destination());
    if (const CurrentState* current = brains.TryGet<CurrentState>(brain)) {
        const PreviousState previous{current->Id};
        if (brains.Has<PreviousState>(brain))
            brains.Set(brain, previous);
        else
            brains.Add(brain, previous);
        _stateStrategy->Exit(brain, currentState);
    }
    const TransitionChangedAt now{_fsm->Time().RealtimeSinceStartup()};
    if (states.Has<TransitionChangedAt>(destination))
        states.Set(destination, now);
    else
        states.Add(destination, now);
    brains.Get<CurrentState>(brain).Id = states.Get<InstanceId>(destination);
    _stateStrategy->Enter(brain, destination);
}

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
