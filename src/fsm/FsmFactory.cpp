/*
 * Turns a graph into a brain with states, transitions and variables, and can start it.
 * `FsmBuilder` holds one open brain from `Create` to `Flush`, together with a map from node ids to
 * state entities. `FsmFactory::Build` drives it in a fixed order: states, transitions from Any
 * nodes, the nodes' own transitions, the start state, then the variables. `Create` wraps that in
 * error handling which undoes a partial brain and names the graph and node. `Run` then enters the
 * current state through the strategy.
 */
#include "fsm/FsmFactory.hpp"

#include <fmt/format.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/FsmResources.hpp"

namespace Ecs::Fsm {

// The conditions are joined by "and", and the first that fails ends the check. An empty list
// passes, so a connection without conditions puts up no hurdle.
bool FsmBlueprintTransitionCondition::Check(Entity brain, Entity currentState, Entity destinationState) {
    for (const auto& condition : *_conditions)
        if (!condition->Check(brain, currentState, destinationState)) return false;
    return true;
}

FsmImplementations::FsmImplementations(const std::vector<std::shared_ptr<IFsmState>>& states) {
    for (const auto& state : states) _implementations[state->StateId()] = state;
    // Built from the map and not from the argument, so a kind given twice has one entry, the later
    // one. The raw pointers stay valid because `_implementations` shares ownership of the states.
    for (const auto& [kind, state] : _implementations) _flat.emplace_back(kind, state.get());
}

IFsmState& FsmImplementations::Get(FsmState kind) {
    // A handful of kinds: a short row beats hashing, every state step of every brain asks.
    for (const auto& [k, state] : _flat)
        if (k == kind) return *state;
    Tolvar::Database::ThrowKeyNotFound(kind.ToString());
}

// ---------------------------------------------------------------- builder

IFsmBuilder& FsmBuilder::Create(EntityReference parent) {
    // A result that is not null means a build is still open. `Flush` or `Abandon` has to close it
    // before the next `Create`.
    if (!_result.IsNull()) throw std::logic_error("Current data != null");
    _result = _fsm->CreateBrain(parent);
    return *this;
}

Entity FsmBuilder::CreateState(std::uint32_t id, const std::string& name, FsmState type) {
    // Checked before anything is made, so a repeated id leaves no extra state in the world.
    if (_index.count(id)) Tolvar::Database::ThrowDuplicateKey(id);
    const Entity state = _fsm->CreateState(id, name, type, _result);
    // Stores the position the next line fills: the third state gets index 2.
    _index[id] = _states.size();
    _states.emplace_back(id, state);
    return state;
}

Entity FsmBuilder::StateOf(std::uint32_t id) const {
    auto it = _index.find(id);
    if (it == _index.end()) Tolvar::Database::ThrowKeyNotFound(id);
    return _states[it->second].second;
}

InstanceId FsmBuilder::IdOf(std::uint32_t id) const { return _fsm->States().Get<InstanceId>(StateOf(id)); }

IFsmBuilder& FsmBuilder::AddTransition(std::uint32_t from, std::uint32_t to,
                                       std::shared_ptr<IFsmTransitionCondition> condition) {
    return AddTransition(from, std::make_shared<ConditionTransition>(false, IdOf(to), std::move(condition)));
}

IFsmBuilder& FsmBuilder::AddTransition(std::uint32_t from, std::shared_ptr<IFsmTransition> transition) {
    FsmResources::GetTransitions(StateOf(from)).push_back(std::move(transition));
    return *this;
}

// One transition object is shared by the source states. It reaches the states created so far, so
// they all have to exist before this call. The target is left out and gets no transition to
// itself: with states 1, 2 and 3 and target 2, the lists of 1 and 3 grow.
IFsmBuilder& FsmBuilder::AddTransitionFromAny(std::uint32_t stateTo,
                                              std::shared_ptr<IFsmTransitionCondition> condition) {
    const auto transition = std::make_shared<ConditionTransition>(true, IdOf(stateTo), std::move(condition));
    for (const auto& [id, state] : _states)
        if (id != stateTo) FsmResources::GetTransitions(state).push_back(transition);
    return *this;
}

IFsmBuilder& FsmBuilder::AddTriggerTransition(std::uint32_t from, std::uint32_t to, const std::string& trigger,
                                              std::shared_ptr<IFsmTransitionCondition> condition) {
    // A state has one transition per trigger, so a later call with the same trigger replaces the
    // earlier one. `Build` relies on this for its order.
    FsmResources::GetTransitionsWithTrigger(StateOf(from))[trigger] =
        std::make_shared<ConditionTransition>(false, IdOf(to), std::move(condition));
    return *this;
}

IFsmBuilder& FsmBuilder::AddTriggerTransitionFromAny(std::uint32_t to, const std::string& trigger,
                                                     std::shared_ptr<IFsmTransitionCondition> condition) {
    const auto transition = std::make_shared<ConditionTransition>(true, IdOf(to), std::move(condition));
    for (const auto& [id, state] : _states)
        if (id != to) FsmResources::GetTransitionsWithTrigger(state)[trigger] = transition;
    return *this;
}

// Writes the current state and its entry time without entering anything; that is left to
// `FsmFactory::Run`.
IFsmBuilder& FsmBuilder::SetStartState(std::uint32_t state) {
    const Entity entity = StateOf(state);
    _fsm->Brains().Get<CurrentState>(_result).Id = _fsm->States().Get<InstanceId>(entity);
    const TransitionChangedAt now{_fsm->Time().RealtimeSinceStartup()};
    if (_fsm->States().Has<TransitionChangedAt>(entity))
        _fsm->States().Set(entity, now);
    else
        _fsm->States().Add(entity, now);
    return *this;
}

// Hands the brain to the caller and forgets its states, which makes the builder ready for another
// `Create`.
Entity FsmBuilder::Flush() {
    const Entity result = _result;
    _result = Entity::Null;
    _states.clear();
    _index.clear();
    return result;
}

void FsmBuilder::Abandon() {
    // Flushing first empties the builder and yields the brain to release. With no build open the
    // result is null and nothing is released.
    const Entity unfinished = Flush();
    if (!unfinished.IsNull()) _fsm->Release(unfinished);
}

// ---------------------------------------------------------------- factory

namespace {
// One per connection, whichever brain of the graph it serves.
std::shared_ptr<IFsmTransitionCondition> Wrap(const Connection& connection) {
    auto* wrapped = dynamic_cast<FsmBlueprintTransitionCondition*>(connection.Wrapped.get());
    // The wrapper kept on the connection is reused while it wraps the same condition list, and
    // replaced otherwise. A connection without a list gets an empty one, which passes.
    if (!wrapped || !wrapped->Wraps(connection.Conditions))
        connection.Wrapped = std::make_shared<FsmBlueprintTransitionCondition>(
            connection.Conditions ? connection.Conditions : std::make_shared<ConditionList>());
    return connection.Wrapped;
}
}  // namespace

Entity FsmFactory::Build(const std::shared_ptr<const ScriptableGraph>& blueprint, EntityReference parent,
                         const NodeParameters*& at) {
    _builder->Create(parent);
    const Entity brain = _builder->Result();
    for (const NodeParameters& node : blueprint->Nodes) {
        // Keeps the node being worked on in the caller's variable, so `Create` can name it when
        // something below throws.
        at = &node;
        if (!node.Data) throw Tolvar::Extensions::NullReferenceException("Node has no payload");
        // An Any node becomes no state; its outputs are spread over the other states in the next
        // pass. This first pass has to finish before any transition is added, because a transition
        // looks up its target's state, which may come later in the list. It also checks the
        // payloads that the later passes use without asking.
        if (node.Data->StateId() == FsmState::Any) continue;
        const Entity state = _builder->CreateState(node.Id, node.Name, node.Data->StateId());
        _fsm->States().Add(state, FsmResources::StateBlueprints().Add(node.Data));
        // `CreateState` reported its change before the blueprint handle was attached, so the
        // change is reported again now that the state is complete.
        FsmResources::Changed();
    }
    // Any nodes come before the others, so their transitions stand ahead of a state's own in its
    // list. For triggers the own transition wins: if an Any node sends "hit" to 5 and node 3 sends
    // "hit" to 7, node 3 ends up with 7.
    for (const NodeParameters& node : blueprint->Nodes) {
        at = &node;
        if (node.Data->StateId() != FsmState::Any) continue;
        for (const Connection& output : node.Outputs) {
            if (output.IsTrigger)
                _builder->AddTriggerTransitionFromAny(output.To.Node, output.Trigger, Wrap(output));
            else
                _builder->AddTransitionFromAny(output.To.Node, Wrap(output));
        }
    }
    for (const NodeParameters& node : blueprint->Nodes) {
        at = &node;
        if (node.Data->StateId() == FsmState::Any) continue;
        for (const Connection& output : node.Outputs) {
            if (output.IsTrigger)
                _builder->AddTriggerTransition(node.Id, output.To.Node, output.Trigger, Wrap(output));
            else
                _builder->AddTransition(node.Id, output.To.Node, Wrap(output));
        }
    }
    at = nullptr;
    const NodeParameters* root = nullptr;
    // The first Start node in document order counts; further ones are ignored here.
    for (const NodeParameters& node : blueprint->Nodes)
        if (node.Data->StateId() == FsmState::Start) {
            root = &node;
            break;
        }
    if (!root) throw FsmBuildException("Can't find start node!");
    at = root;
    if (root->Outputs.empty()) throw FsmBuildException("The start node has no outputs");
    // The brain begins in the target of the first output, not in the Start node itself. That
    // connection's conditions are not checked here.
    _builder->SetStartState(root->Outputs.front().To.Node);
    at = nullptr;

    FsmBrain& record = FsmResources::GetBrain(brain);
    record.Graph = blueprint;
    // Variables are copied into the brain's record by name, so of two with the same name the last
    // stays. This happens before `Flush`, so they are in place when `Run` enters the first state.
    for (const BlackboardVariable& variable : blueprint->Variables) record.Variables[variable.Name] = variable;
    // Brains of one graph share its layout, so a reference finds its place once for all of them.
    if (!blueprint->Layout || !blueprint->Layout->Describes(blueprint->Variables))
        blueprint->Layout = std::make_shared<const VariableLayout>(blueprint->Variables);
    FsmResources::GetBlackboard(brain).SetLayout(blueprint->Layout);
    RememberList& remember = FsmResources::GetVariablesToRemember(brain);
    remember.insert(remember.end(), blueprint->RememberVariables.begin(), blueprint->RememberVariables.end());
    return _builder->Flush();
}

Entity FsmFactory::Create(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) {
    if (!blueprint) throw Tolvar::Extensions::NullReferenceException("No graph to build a state machine from");
    const NodeParameters* at = nullptr;
    // Has to be read before `Build`, which opens a brain itself; afterwards the result would no
    // longer tell whose build it is.
    const bool wasIdle = _builder->Result().IsNull();
    try {
        return Build(blueprint, parent, at);
    } catch (const std::exception& e) {
        // A build that was already open is not ours to undo.
        if (wasIdle) _builder->Abandon();
        std::string where = fmt::format("graph '{}'", blueprint->Name);
        if (at) where += fmt::format(", node {} '{}'", at->Id, at->Name);
        // The node is named only if one was being worked on. A graph called "guard" without a
        // start node gives "Can't find start node! (graph 'guard')".
        throw FsmBuildException(fmt::format("{} ({})", e.what(), where));
    }
}

Entity FsmFactory::CreateAndRun(std::shared_ptr<const ScriptableGraph> blueprint, EntityReference parent) {
    const Entity brain = Create(std::move(blueprint), parent);
    try {
        Run(brain);
    } catch (...) {
        // The caller gets no brain to destroy, so none may stay behind.
        _fsm->Release(brain);
        throw;
    }
    return brain;
}

void FsmFactory::Run(Entity brain) {
    // Needs the current state that `SetStartState` wrote. An id that belongs to no state throws
    // here, before the strategy is called.
    const Entity state = _fsm->GetStateWithId(_fsm->Brains().Get<CurrentState>(brain).Id);
    _strategy->Enter(brain, state);
}

}  // namespace Ecs::Fsm
