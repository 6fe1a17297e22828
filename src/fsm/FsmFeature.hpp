#pragma once
// The per-frame step of every brain: at most one transition (trigger transitions before condition
// transitions), then the update step of each active brain's current state, then state cooldowns,
// then the release of brains tagged Destroyed. A brain whose node fails is logged once, switched
// off and left for its owner to destroy; the other brains go on.

#include <memory>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameSceneLifecycle.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmResources.hpp"

namespace Ecs::Fsm {

class FsmStateStrategy final : public IFsmStateStrategy {
public:
    explicit FsmStateStrategy(std::shared_ptr<IFsmImplementations> implementations);
    void Enter(Entity brain, Entity state) override;
    void Update(Entity brain, Entity state) override;
    void Exit(Entity brain, Entity state) override;
    // The same, with the state's objects the tick already holds.
    void Enter(Entity brain, Entity state, const FsmResources::StateObjects& objects);
    void Update(Entity brain, Entity state, const FsmResources::StateObjects& objects);
    void Exit(Entity brain, Entity state, const FsmResources::StateObjects& objects);

private:
    IFsmState& Of(Entity brain, Entity state);
    std::shared_ptr<IFsmImplementations> _implementations;
    // The implementation of actions states when it is the plain ActionsState: the update then runs
    // the node's actions itself, without the second lookup of the state's objects.
    const IFsmState* _plainActions = nullptr;
};

class ActionsState final : public IFsmState {
public:
    FsmState StateId() const override { return FsmState::Actions; }
    void Enter(Entity brain, Entity state) override;
    void Update(Entity brain, Entity state) override;
    void Exit(Entity brain, Entity state) override;
};

class IdleState final : public IFsmState {
public:
    FsmState StateId() const override { return FsmState::Idle; }
    void Enter(Entity, Entity) override {}
    void Update(Entity, Entity) override {}
    void Exit(Entity, Entity) override {}
};

class EndState final : public IFsmState {
public:
    FsmState StateId() const override { return FsmState::End; }
    void Enter(Entity brain, Entity state) override;
    void Update(Entity, Entity) override {}
    void Exit(Entity, Entity) override {}
};

class FsmFeature {
public:
    FsmFeature(std::shared_ptr<FsmContext> fsm, std::shared_ptr<IFsmStateStrategy> stateStrategy);

    void Execute();

    // Switches the brain from its current state through the transition (exit, timer, enter).
    void SwitchState(Entity brain, Entity currentState, const IFsmTransition& transition);

private:
    void UpdateTransitions(Entity brain, InstanceId currentId);
    void Fail(Entity brain, const char* step);

    std::shared_ptr<FsmContext> _fsm;
    std::shared_ptr<IFsmStateStrategy> _stateStrategy;
    // The strategy when it is the standard one (found once): the update pass hands it the objects.
    FsmStateStrategy* _standard = nullptr;
    QueryDescription _updateTransitions, _updateStates, _updateStatesCooldown, _removeDestroyedFsm;
    std::vector<Entity> _scratch;
};

// The state-machine system as the game feature loop steps it, after every per-frame feature.
class FsmFeatureStep final : public Game::IStateMachineStep {
public:
    explicit FsmFeatureStep(std::shared_ptr<FsmFeature> feature) : _feature(std::move(feature)) {}
    void Execute() override { _feature->Execute(); }

private:
    std::shared_ptr<FsmFeature> _feature;
};

}  // namespace Ecs::Fsm
