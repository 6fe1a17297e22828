#pragma once
// Nodes of tools and resources in hand: whether the player's tool may work a resource's current block
// (its instrument type, and its grade against the block's required grade), the throttled message that
// the tool is too weak, and an item's count in the bag and the base storage as a value and a condition.
// The player's sheet and the game database come from GameDependencies, the containers from
// GameResources; a resource reference to an entity without StaticResource or a block animation fails
// with the entity library's missing-component error.

#include <string>

#include "fsm/FsmExtensions.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"

namespace Ecs::Fsm {

// True when the player's tool for the current block's instrument is too weak for its required grade.
class NoRequiredInstrumentCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference _target;
};

// The current block wants this instrument (and, with _checkGrade, the player's tool of it is enough).
class CheckRequiredInstrumentTypeCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference _target;
    Game::EInstrumentType _instrumentType = Game::EInstrumentType::None;
    bool _checkGrade = false;
};

// "Message.Required.Tool" with the block's grade, on the HUD's message label at most once every 8 s
// of real time for all graphs of the game scope together (the first 7 s after start-up included; a
// stamp ahead of the clock, whose time went back, does not hold it back).
class ShowRequiredInstrumentMessage : public IFsmAction {
public:
    static constexpr float Pause = 8.0f;
    // When the game scope last tried the message (-1: never).
    static float& LastTime();

    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference _target;
};

// How many of an item (dotted id text) the bag and/or the base storage hold; read-only.
class CountResourceValue : public ABlackboardVariableValue<double> {
public:
    double Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const double&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference _item;
    BlackboardReference _fromInventory;
    BlackboardReference _fromBase;
};

class HasResourceCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference _item;
    BlackboardReference _fromInventory;
    BlackboardReference _fromBase;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _demand;
};

class NodeTypeRegistry;
void RegisterToolNodes(NodeTypeRegistry& registry);

}  // namespace Ecs::Fsm
