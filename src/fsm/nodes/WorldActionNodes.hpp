#pragma once
// What quest, tutorial and script graphs change in the world: sounds, items given, signals to scene
// objects, the player's immortality and revive point, structures' points, items dropped on the ground
// and the player's position.

#include <string>

#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

class PlaySoundAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    std::string _soundEventId;  // parsed on use: the word list is known only once the game data is
};

// Whole units (the quantity truncated) into the player's bag or the base storage; what does not fit
// is not given.
class GiveResourceAction : public IGivingAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _item;
    BlackboardReference _quantity;
    BlackboardReference _toInventory;
};

class SendBoolSignal : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Target;
    BlackboardReference Value;
};

class SendFloatSignal : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Target;
    BlackboardReference Value;
};

class SetImmortalityForPlayer : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference IsImmortal;
};

// Every disposal point gets its revive flag (a bool component): true where its Tag is the text.
class SetRevivePointState : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Tag;
};

// Moves or shows a structure's point on its current view; the same values again write nothing unless
// forced.
class SetStructureCoordinate : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference TargetString;
    BlackboardReference IsVisible;
    BlackboardReference Destination;

private:
    bool _forceSet = false;
};

// One flying pickup of the item at the position, of Minimum + round-half-to-even((Maximum - Minimum) x
// a random draw) units (the drops' own roll, always taken); needs the game scope's maker of drops.
class SpawnItemAt : public IGivingAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Position;
    BlackboardReference Item;
    BlackboardReference MinimumQuantity;
    BlackboardReference MaximumQuantity;
};

class TeleportPlayer : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Target;
};

}  // namespace Ecs::Fsm
