#pragma once
// Building brains from graphs: one state per node that is not an Any node, each state's transitions
// in a fixed order (those copied from Any nodes first, then its own outputs in authored order), the
// trigger table of each state, the start state, the declared variables and the remember list.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/InstanceId.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/Graph.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Fsm {

class IFsmTransition {
public:
    virtual ~IFsmTransition() = default;
    virtual bool IsAny() const = 0;
    virtual InstanceId Destination() const = 0;
    virtual IFsmTransitionCondition& Condition() const = 0;
};

class ConditionTransition final : public IFsmTransition {
public:
    ConditionTransition(bool isAny, InstanceId destination, std::shared_ptr<IFsmTransitionCondition> condition)
        : _isAny(isAny), _destination(destination), _condition(std::move(condition)) {}
    bool IsAny() const override { return _isAny; }
    InstanceId Destination() const override { return _destination; }
    IFsmTransitionCondition& Condition() const override { return *_condition; }

private:
    bool _isAny;
    InstanceId _destination;
    std::shared_ptr<IFsmTransitionCondition> _condition;
};

// All conditions of one connection, in order: holds when each holds (none: always).
class FsmBlueprintTransitionCondition final : public IFsmTransitionCondition {
public:
    explicit FsmBlueprintTransitionCondition(std::shared_ptr<const ConditionList> conditions)
        : _conditions(std::move(conditions)) {}
    bool Check(Entity brain, Entity currentState, Entity destinationState) override;
    // Whether it is made of that very list (a null list stands for an empty one made for it).
    bool Wraps(const std::shared_ptr<const ConditionList>& conditions) const {
        return conditions ? conditions == _conditions : _conditions && _conditions->empty();
    }
    // The list does not change once made: the tick may check its single entry, or nothing for an
    // empty one, in place of this.
    const ConditionList& Conditions() const { return *_conditions; }

private:
    std::shared_ptr<const ConditionList> _conditions;
};

class IFsmState {
public:
    virtual ~IFsmState() = default;
    virtual FsmState StateId() const = 0;
    virtual void Enter(Entity brain, Entity state) = 0;
    virtual void Update(Entity brain, Entity state) = 0;
    virtual void Exit(Entity brain, Entity state) = 0;
};

class IFsmImplementations {
public:
    virtual ~IFsmImplementations() = default;
    // No implementation for the kind: Tolvar::Database::KeyNotFoundException.
    virtual IFsmState& Get(FsmState kind) = 0;
};

// Later registrations of one kind replace earlier ones.
class FsmImplementations final : public IFsmImplementations, public Platform::Di::IDisposable {
public:
    explicit FsmImplementations(const std::vector<std::shared_ptr<IFsmState>>& states);
    IFsmState& Get(FsmState kind) override;
    void Dispose() override {
        _implementations.clear();
        _flat.clear();
    }

private:
    std::unordered_map<FsmState, std::shared_ptr<IFsmState>> _implementations;
    std::vector<std::pair<FsmState, IFsmState*>> _flat;
};

class IFsmStateStrategy {
public:
    virtual ~IFsmStateStrategy() = default;
    virtual void Enter(Entity brain, Entity state) = 0;
    virtual void Update(Entity brain, Entity state) = 0;
    virtual void Exit(Entity brain, Entity state) = 0;
};

class IFsmBuilder {
public:
    virtual ~IFsmBuilder() = default;
    virtual IFsmBuilder& Create(EntityReference parent) = 0;
    virtual Entity CreateState(std::uint32_t id, const std::string& name, FsmState type) = 0;
    virtual IFsmBuilder& AddTransition(std::uint32_t from, std::uint32_t to,
                                       std::shared_ptr<IFsmTransitionCondition> condition) = 0;
    virtual IFsmBuilder& AddTransition(std::uint32_t from, std::shared_ptr<IFsmTransition> transition) = 0;
    virtual IFsmBuilder& AddTransitionFromAny(std::uint32_t stateTo,
                                              std::shared_ptr<IFsmTransitionCondition> condition) = 0;
    virtual IFsmBuilder& AddTriggerTransition(std::uint32_t from, std::uint32_t to, const std::string& trigger,
                                              std::shared_ptr<IFsmTransitionCondition> condition) = 0;
    virtual IFsmBuilder& AddTriggerTransitionFromAny(std::uint32_t to, const std::string& trigger,
                                                     std::shared_ptr<IFsmTransitionCondition> condition) = 0;
    virtual IFsmBuilder& SetStartState(std::uint32_t state) = 0;
    virtual Entity Flush() = 0;
    // Releases the brain under construction, if any, and makes the builder idle again.
    virtual void Abandon() = 0;
    // The brain under construction; the null entity when idle.
    virtual Entity Result() const = 0;
};

class FsmBuilder final : public IFsmBuilder {
public:
    explicit FsmBuilder(std::shared_ptr<FsmContext> fsm) : _fsm(std::move(fsm)) {}

    IFsmBuilder& Create(EntityReference parent) override;
    Entity CreateState(std::uint32_t id, const std::string& name, FsmState type) override;
    IFsmBuilder& AddTransition(std::uint32_t from, std::uint32_t to,
                               std::shared_ptr<IFsmTransitionCondition> condition) override;
    IFsmBuilder& AddTransition(std::uint32_t from, std::shared_ptr<IFsmTransition> transition) override;
    IFsmBuilder& AddTransitionFromAny(std::uint32_t stateTo,
                                      std::shared_ptr<IFsmTransitionCondition> condition) override;
    IFsmBuilder& AddTriggerTransition(std::uint32_t from, std::uint32_t to, const std::string& trigger,
                                      std::shared_ptr<IFsmTransitionCondition> condition) override;
    IFsmBuilder& AddTriggerTransitionFromAny(std::uint32_t to, const std::string& trigger,
                                             std::shared_ptr<IFsmTransitionCondition> condition) override;
    IFsmBuilder& SetStartState(std::uint32_t state) override;
    Entity Flush() override;
    void Abandon() override;
    Entity Result() const override { return _result; }

private:
    Entity StateOf(std::uint32_t id) const;
    InstanceId IdOf(std::uint32_t id) const;

    std::vector<std::pair<std::uint32_t, Entity>> _states;  // insertion order
    std::unordered_map<std::uint32_t, std::size_t> _index;  // node number -> place in _states
    Entity _result = Entity::Null;
    std::shared_ptr<FsmContext> _fsm;
};

class IFsmFactory {
public:
    virtual ~IFsmFactory() = default;
    virtual Entity CreateAndRun(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) = 0;
    virtual Entity Create(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) = 0;
    virtual void Run(Entity brain) = 0;
};

// A build that fails part-way releases the unfinished brain and leaves the builder idle before the
// error goes on (FsmBuildException names the graph and, where known, the node). CreateAndRun also
// releases a brain whose first enter step fails, as its caller never receives it.
class FsmFactory final : public IFsmFactory {
public:
    FsmFactory(std::shared_ptr<FsmContext> fsm, std::shared_ptr<IFsmBuilder> builder,
               std::shared_ptr<IFsmStateStrategy> strategy)
        : _fsm(std::move(fsm)), _builder(std::move(builder)), _strategy(std::move(strategy)) {}

    Entity CreateAndRun(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) override;
    Entity Create(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) override;
    void Run(Entity brain) override;

private:
    Entity Build(const std::shared_ptr<const ScriptableGraph>& blueprint, EntityReference parent,
                 const NodeParameters*& node);

    std::shared_ptr<FsmContext> _fsm;
    std::shared_ptr<IFsmBuilder> _builder;
    std::shared_ptr<IFsmStateStrategy> _strategy;
};

class FsmBuildException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ecs::Fsm
