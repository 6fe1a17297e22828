#pragma once
// Nodes over the brain's owner in the game world (the entity its Parent names): the owner's
// countdown and the triggers raised on an entity. A brain without a live owner fails with the
// entity library's error.

#include <string>

#include "fsm/FsmExtensions.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Game {
struct Angle;
struct Position;
}  // namespace Ecs::Game

namespace Ecs::Fsm {

// The game entity the brain serves.
Entity OwnerOf(Entity brain);
// The brain's owner and where its world keeps the owner's position and heading (null: it has none),
// good until the next structural change of that world. Nodes that move or turn the owner every frame
// look neither up again while its world keeps its shape.
struct OwnerParts {
    Entity Owner = Entity::Null;
    Game::Position* Position = nullptr;
    Game::Angle* Angle = nullptr;

    // The part, else its world's Get of it, which fails as ever.
    Game::Position& GetPosition() const { return Position ? *Position : MissingPosition(); }
    Game::Angle& GetAngle() const { return Angle ? *Angle : MissingAngle(); }

private:
    [[gnu::cold]] Game::Position& MissingPosition() const;
    [[gnu::cold]] Game::Angle& MissingAngle() const;
};
const OwnerParts& OwnerPartsOf(Entity brain);
// The position of a live entity (its world's Get, failing as that does), null for a dead one.
Game::Position* LivePositionOf(const EntityReference& entity);

// Starts or restarts the owner's countdown: Countdown {Duration = Maximum = the duration}, and no
// CountdownComplete.
class SetCountdownAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Duration;
};

// Drops the owner's CountdownComplete and leaves Countdown as it is, so it completes again on the
// next countdown pass.
class RemoveCountdownCompleteAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
};

class CountdownCompleteCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
};

class HasCountdownCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
};

// True when the entity carries a TriggerId of that name, which it then consumes.
class CheckTriggerCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

    std::string TriggerId;

private:
    BlackboardReference _structure;
};

}  // namespace Ecs::Fsm

namespace Ecs::Fsm {

// True when some game entity carries a trigger of that name; every such trigger is consumed.
class CheckTriggersCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _triggerId;
};

// The movement joystick's magnitude (0 while it was never pressed) compared with a value.
class PlayeMoveInputValueCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    ECondition _condition = ECondition::Equal;
    BlackboardReference _value;
    // The game scope's move joystick as last found.
    static EntityReference& MoveJoystick();
};

}  // namespace Ecs::Fsm
