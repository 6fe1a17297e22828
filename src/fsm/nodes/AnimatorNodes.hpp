#pragma once
// The agent's animator from its machine: boolean and integer parameters, triggers, and dropping a
// pending input trigger of an entity. The agent needs an animator handle.

#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

// Sets a boolean (IsBoolOrInt) or an integer parameter; nothing while the animator is inactive or off.
class SetAnimatorValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void Read(FieldReader& fields) override;
    void Write(FieldWriter& fields) const override;

    BlackboardReference Name;
    BlackboardReference Value;
    bool IsBoolOrInt = true;
};

class SetAnimatorBoolValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void Read(FieldReader& fields) override;
    void Write(FieldWriter& fields) const override;

    BlackboardReference Name;
    BlackboardReference Value;
};

class SetAnimatorIntValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void Read(FieldReader& fields) override;
    void Write(FieldWriter& fields) const override;

    BlackboardReference Name;
    BlackboardReference Value;
};

// Fires the trigger whatever the animator's state.
class SetAnimatorTriggerAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void Read(FieldReader& fields) override;
    void Write(FieldWriter& fields) const override;

    BlackboardReference TriggerName;
};

class ClearTrigger : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void Read(FieldReader& fields) override;
    void Write(FieldWriter& fields) const override;

private:
    BlackboardReference _structure;
};

}  // namespace Ecs::Fsm
