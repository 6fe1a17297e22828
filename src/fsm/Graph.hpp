#pragma once
// The authored state-machine graph: nodes with numbers, names, kinds and outgoing connections, the
// conditions and trigger names on the connections, the declared variables and the remember list.
// Every object of a graph (payloads, actions, conditions, value objects) is shared by all brains
// built from it; per-brain data never lives in these objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace Platform::Assets {
struct DataAsset;
}

namespace Ecs::Fsm {

class FieldVisitor;

// Everything a graph document creates by type name names its authored fields once, each with its
// key; reading and writing a document both go through that one list.
class IAuthored {
public:
    virtual ~IAuthored() = default;
    virtual void VisitFields(FieldVisitor&) {}
};

struct FsmState {
    std::int32_t Id = 0;

    static const FsmState End, Start, Any, Idle, Log, RunFsm, Actions, EndQuest;

    std::string ToString() const;
    friend constexpr bool operator==(const FsmState&, const FsmState&) = default;
};

inline constexpr FsmState FsmState::End{-100};
inline constexpr FsmState FsmState::Start{-10};
inline constexpr FsmState FsmState::Any{-1};
inline constexpr FsmState FsmState::Idle{1};
inline constexpr FsmState FsmState::Log{2};
inline constexpr FsmState FsmState::RunFsm{3};
inline constexpr FsmState FsmState::Actions{4};
inline constexpr FsmState FsmState::EndQuest{5};

template <class T = void>
class ABlackboardVariableValue;

enum class EBlackboardReferenceType : std::int32_t {
    Local = 0,
    Global = 1,
    Constant = 2,
    Database = 3,
    Scene = 4,
    LocalizationId = 5,
    QuestId = 6,
};

class VariableLayout;

// Where a reference last led: the place of its variable in one graph's layout (named by the
// layout's serial), or the constant it names. Filled on first use, so the names stay what graphs
// author while a running brain reads by place.
struct ResolvedReference {
    std::uint64_t Layout = 0;                     // 0: not resolved against any layout
    std::int32_t Slot = -1;                       // -1: the layout has no variable of that name
    ABlackboardVariableValue<>* Value = nullptr;  // the layout's value object at Slot
    ABlackboardVariableValue<>* Constant = nullptr;
};

struct BlackboardReference {
    EBlackboardReferenceType Type = EBlackboardReferenceType::Local;
    std::string Variable;
    mutable ResolvedReference Resolved{};

    bool HasValue() const { return !Variable.empty(); }
    const std::string& ToString() const { return Variable; }
    friend bool operator==(const BlackboardReference& a, const BlackboardReference& b) {
        return a.Type == b.Type && a.Variable == b.Variable;
    }
};

struct ConnectionId {
    std::uint16_t Node = 0;
    std::uint16_t Port = 0;

    bool IsNull() const { return Node == 0 || Port == 0; }
    std::string ToString() const;
    friend constexpr bool operator==(const ConnectionId&, const ConnectionId&) = default;
};

// A condition on a connection; the run time uses those deriving from AFsmTransitionCondition.
class ICondition : public IAuthored {};

class IFsmTransitionCondition {
public:
    virtual ~IFsmTransitionCondition() = default;
    virtual bool Check(Entity brain, Entity currentState, Entity destinationState) = 0;
};

class AFsmTransitionCondition : public ICondition, public IFsmTransitionCondition {
public:
    // Final: the tick calls CheckCondition itself for a graph's single condition.
    bool Check(Entity brain, Entity currentState, Entity destinationState) final {
        return CheckCondition(brain, currentState, destinationState) != _invert;
    }
    virtual bool CheckCondition(Entity brain, Entity currentState, Entity destinationState) = 0;

    bool Inverted() const { return _invert; }
    void SetInvert(bool invert) { _invert = invert; }

private:
    bool _invert = false;
};

using ConditionList = std::vector<std::shared_ptr<AFsmTransitionCondition>>;

struct Connection {
    ConnectionId From;
    ConnectionId To;
    bool IsTrigger = false;
    std::string Trigger;
    // Shared by every transition made from this connection.
    std::shared_ptr<const ConditionList> Conditions = std::make_shared<ConditionList>();
    // The transition condition made of Conditions, shared by the brains built from the graph (it
    // keeps nothing per brain).
    mutable std::shared_ptr<IFsmTransitionCondition> Wrapped;

    bool IsNull() const { return From.IsNull() || To.IsNull(); }
    friend bool operator==(const Connection& a, const Connection& b) {
        return a.From == b.From && a.To == b.To && a.Conditions == b.Conditions;
    }
};

class INode : public IAuthored {
public:
    virtual FsmState StateId() const = 0;
};

class IFsmAction : public IAuthored {
public:
    virtual void Execute(Entity brain) = 0;
};

// An action that gives the player something (a reward). A quest brain gives each of these once: a
// restart re-enters the quest's graph and would otherwise give it again. The key is its place in the
// graph (node, list, index), set when the graph is read.
class IGivingAction : public IFsmAction {
public:
    // The keys a quest brain has given, each followed by ';', as a text of its blackboard (saved).
    static constexpr const char* GivenVariable = "#Given";

    std::string GivenKey;

protected:
    // False when this quest brain gave at this key before; otherwise notes it (other brains give freely).
    bool TakeGiving(Entity brain) const;
};

using ActionList = std::vector<std::shared_ptr<IFsmAction>>;

class StartNode : public INode {
public:
    FsmState StateId() const override { return FsmState::Start; }
};
class FromAnyNode : public INode {
public:
    FsmState StateId() const override { return FsmState::Any; }
};
class IdleNode : public INode {
public:
    FsmState StateId() const override { return FsmState::Idle; }
};
class EndNode : public INode {
public:
    FsmState StateId() const override { return FsmState::End; }
};
class FsmActionsNode : public INode {
public:
    FsmState StateId() const override { return FsmState::Actions; }
    void VisitFields(FieldVisitor& fields) override;
    ActionList OnEnter, OnUpdate, OnExit;
};

struct NodeParameters {
    std::uint16_t Id = 0;
    std::string Name;
    std::vector<Connection> Outputs;
    std::shared_ptr<INode> Data;
};

struct BlackboardVariable {
    std::string Name;
    std::shared_ptr<ABlackboardVariableValue<>> Value;
};

class ScriptableGraph {
public:
    // The key the graph was loaded under (its document address); names the graph in messages.
    std::string Name;
    std::vector<NodeParameters> Nodes;
    std::vector<BlackboardVariable> Variables;
    std::vector<BlackboardReference> RememberVariables;
    // The declared variables by place, made by the first brain built from the graph and shared by
    // the others (remade when the variables changed since).
    mutable std::shared_ptr<const VariableLayout> Layout;

    const std::vector<NodeParameters>& Parameters() const { return Nodes; }

    // The graph document of a data asset, named by its address and read with the global node
    // registry (the scriptable-object provider loads graphs this way); GraphDocumentException when
    // it cannot be read.
    static std::shared_ptr<ScriptableGraph> FromAsset(const Platform::Assets::DataAsset& asset);
};

// The text identifier of a graph. A null text is an id too. (The script graph a scene entity runs
// is named by the game-world component ScriptId.)
struct FsmId {
    std::shared_ptr<const std::string> value;

    FsmId() = default;
    explicit FsmId(std::string text) : value(std::make_shared<const std::string>(std::move(text))) {}
    explicit operator std::string() const { return value ? *value : std::string(); }
    const std::string* AsPrimitive() const { return value.get(); }
    bool IsNull() const { return !value; }
    std::string ToString() const { return value ? *value : "null"; }
    friend bool operator==(const FsmId& a, const FsmId& b) {
        if (!a.value || !b.value) return !a.value && !b.value;
        return *a.value == *b.value;
    }
    bool Equals(const std::string& text) const { return value && *value == text; }
};

// What the authoring tool shows of a node type; the game reads none of it.
struct NodeAttribute {
    std::string Name;
    std::string Categories;  // menu levels split by '/' or '\\'

    // The menu path: backslashes become slashes, and it starts and ends with '/' ("/" when blank).
    std::string GetCategory() const;
};

using ScriptId = Ecs::Game::ScriptId;

}  // namespace Ecs::Fsm

template <>
struct std::hash<Ecs::Fsm::FsmState> {
    std::size_t operator()(const Ecs::Fsm::FsmState& s) const noexcept { return static_cast<std::size_t>(s.Id); }
};

template <>
struct std::hash<Ecs::Fsm::BlackboardReference> {
    std::size_t operator()(const Ecs::Fsm::BlackboardReference& r) const noexcept {
        return std::hash<std::string>()(r.Variable);
    }
};

template <>
struct std::hash<Ecs::Fsm::FsmId> {
    std::size_t operator()(const Ecs::Fsm::FsmId& id) const noexcept {
        return id.value ? std::hash<std::string>()(*id.value) : 0;
    }
};
