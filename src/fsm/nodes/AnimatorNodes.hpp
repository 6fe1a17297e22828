#pragma once
// The agent's animator from its machine: boolean and integer parameters, triggers, the strike of an
// instrument, and dropping a pending input trigger of an entity. The agent needs an animator handle.

#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"

namespace Ecs::Fsm {

// Sets a boolean (IsBoolOrInt) or an integer parameter; nothing while the animator is inactive or off.
class SetAnimatorValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Name;
    BlackboardReference Value;
    bool IsBoolOrInt = true;
};

class SetAnimatorBoolValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Name;
    BlackboardReference Value;
};

class SetAnimatorIntValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Name;
    BlackboardReference Value;
};

// Fires the trigger whatever the animator's state.
class SetAnimatorTriggerAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference TriggerName;
};

// The strike animation of the instrument at the speed that fits the strike (the characters' strike
// animation of the game scope); without that service it fails.
class PlayWeaponAnimationAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    Game::EInstrumentType Type = Game::EInstrumentType::None;
};

class ClearTrigger : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _structure;
};

}  // namespace Ecs::Fsm
