#pragma once
// How nodes read and write values: a reference of type Constant names an entry of the constants
// table, every other reference one of the brain's declared variables. Writes always go through a
// declared variable (a constant cannot be written). Comparisons of authored conditions.

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "app/ecs/EcsTypes.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

enum class ECondition : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    Less = 3,
    GreaterOrEqual = 4,
    LessOrEqual = 5,
};

// A variable read or written as another type than its value class holds.
class VariableTypeException : public Tolvar::Extensions::NullReferenceException {
public:
    using NullReferenceException::NullReferenceException;
};

struct FsmExtensions {
    // Per frame, a node's read is a check of where its reference last led (the running brain's
    // layout, or its constant) and one call; anything else takes the full lookup.
    template <class T>
    static T GetVariable(Entity brain, const BlackboardReference& reference) {
        const ResolvedReference& resolved = reference.Resolved;
        if (reference.Type == EBlackboardReferenceType::Constant) {
            if (ABlackboardVariableValue<T>* constant = resolved.Constant ? resolved.Constant->As<T>() : nullptr) {
                if (constant->IsConstant())
                    return static_cast<BlackboardConstant<T>*>(constant)->Get(brain, reference.Variable);
                return constant->Get(brain, reference.Variable);
            }
        } else if (Blackboard* board = FsmResources::RunningBlackboard(brain);
                   board && resolved.Value && resolved.Layout == board->LayoutSerial()) {
            if (ABlackboardVariableValue<T>* value = resolved.Value->As<T>()) {
                if constexpr (KeptInBoards<T>)
                    if (value->KeptInBoard())
                        return static_cast<SimpleBlackboardVariableValue<T>*>(value)->GetAt(
                            brain, reference.Variable, *board, resolved.Slot);
                return value->GetAt(brain, reference.Variable, *board, resolved.Slot);
            }
        }
        return LookUpVariable<T>(brain, reference);
    }

    template <class T>
    static T GetVariable(Entity brain, const std::string& variableName) {
        auto& variables = FsmResources::GetVariables(brain);
        auto it = variables.find(variableName);
        if (it == variables.end())
            throw Tolvar::Database::KeyNotFoundException("Can't find variable with name '" + variableName + "'!");
        return Typed<T>(it->second.Value.get(), variableName).Get(brain, variableName);
    }

    template <class T>
    static T GetVariableOrDefault(Entity brain, const BlackboardReference& reference, T fallback) {
        if (Blackboard* board = FsmResources::FindBlackboard(brain); board && board->Layout()) {
            const VariableLayout& layout = *board->Layout();
            const int slot = layout.Resolve(reference);
            if (slot >= 0)
                return Typed<T>(layout.ValueAt(slot), reference.Variable).GetAt(brain, reference.Variable, *board, slot);
        }
        auto& variables = FsmResources::GetVariables(brain);
        auto it = variables.find(reference.Variable);
        if (it == variables.end()) return fallback;
        return Typed<T>(it->second.Value.get(), reference.Variable).Get(brain, reference.Variable);
    }

    template <class T>
    static void SetVariable(Entity brain, const BlackboardReference& reference, const T& value) {
        const ResolvedReference& resolved = reference.Resolved;
        if (Blackboard* board = FsmResources::RunningBlackboard(brain);
            board && resolved.Value && resolved.Layout == board->LayoutSerial()) {
            if (ABlackboardVariableValue<T>* typed = resolved.Value->As<T>()) {
                if constexpr (KeptInBoards<T>)
                    if (typed->KeptInBoard())
                        return static_cast<SimpleBlackboardVariableValue<T>*>(typed)->SetAt(
                            brain, reference.Variable, *board, resolved.Slot, value);
                return typed->SetAt(brain, reference.Variable, *board, resolved.Slot, value);
            }
        }
        StoreVariable<T>(brain, reference, value);
    }

    template <class T>
    static void SetVariable(Entity brain, const std::string& variableName, const T& value) {
        auto& variables = FsmResources::GetVariables(brain);
        auto it = variables.find(variableName);
        if (it == variables.end()) Tolvar::Database::ThrowKeyNotFound(variableName);
        Typed<T>(it->second.Value.get(), variableName).Set(brain, variableName, value);
    }

    static bool HasVariable(Entity brain, const BlackboardReference& reference) {
        return HasVariable(brain, reference.Variable);
    }
    static bool HasVariable(Entity brain, const std::string& variableName) {
        return FsmResources::GetVariables(brain).count(variableName) != 0;
    }

    // Unknown key: Tolvar::Database::KeyNotFoundException.
    static ABlackboardVariableValue<>& Constant(const std::string& key);

    // Integers compare exactly. Doubles: Equal when |a - b| < epsilon, NotEqual when > epsilon,
    // epsilon being the smallest positive float (so both are false at exactly epsilon). A type
    // outside ECondition fails with Tolvar::Extensions::ArgumentOutOfRangeException.
    static bool Test(ECondition type, int a, int b);
    static bool Test(ECondition type, double a, double b);

private:
    // The value types a blackboard keeps by place (the others have no SimpleBlackboardVariableValue).
    template <class T>
    static constexpr bool KeptInBoards = requires(Blackboard& board, int slot, T& value) {
        board.TryGetAt(slot, value);
        board.SetAt(slot, value);
    };

    template <class T>
    [[gnu::noinline]] static T LookUpVariable(Entity brain, const BlackboardReference& reference) {
        ABlackboardVariableValue<>* value;
        if (reference.Type == EBlackboardReferenceType::Constant) {
            // The constants table never changes: the reference keeps what it found.
            value = reference.Resolved.Constant;
            if (!value) reference.Resolved.Constant = value = &Constant(reference.Variable);
        } else if (Blackboard* board = FsmResources::FindBlackboard(brain); board && board->Layout()) {
            const VariableLayout& layout = *board->Layout();
            const int slot = layout.Resolve(reference);
            if (slot >= 0)
                return Typed<T>(layout.ValueAt(slot), reference.Variable)
                    .GetAt(brain, reference.Variable, *board, slot);
            return GetDeclared<T>(brain, reference);
        } else {
            auto& variables = FsmResources::GetVariables(brain);
            auto it = variables.find(reference.Variable);
            if (it == variables.end())
                throw Tolvar::Database::KeyNotFoundException(
                    fmt::format("Can't find variable with name '{}'! {}", reference.Variable, variables.size()));
            value = it->second.Value.get();
        }
        return Typed<T>(value, reference.Variable).Get(brain, reference.Variable);
    }
    template <class T>
    [[gnu::noinline]] static void StoreVariable(Entity brain, const BlackboardReference& reference, const T& value) {
        if (Blackboard* board = FsmResources::FindBlackboard(brain); board && board->Layout()) {
            const VariableLayout& layout = *board->Layout();
            const int slot = layout.Resolve(reference);
            if (slot >= 0)
                return Typed<T>(layout.ValueAt(slot), reference.Variable)
                    .SetAt(brain, reference.Variable, *board, slot, value);
        }
        SetVariable<T>(brain, reference.Variable, value);
    }

    // A declared variable by name (a brain whose layout lacks the name: it fails as it always did).
    template <class T>
    static T GetDeclared(Entity brain, const BlackboardReference& reference) {
        auto& variables = FsmResources::GetVariables(brain);
        auto it = variables.find(reference.Variable);
        if (it == variables.end())
            throw Tolvar::Database::KeyNotFoundException(
                fmt::format("Can't find variable with name '{}'! {}", reference.Variable, variables.size()));
        return Typed<T>(it->second.Value.get(), reference.Variable).Get(brain, reference.Variable);
    }

    template <class T>
    static ABlackboardVariableValue<T>& Typed(ABlackboardVariableValue<>* value, const std::string& name) {
        auto* typed = value ? value->template As<T>() : nullptr;
        if (!typed) ThrowWrongType(name);
        return *typed;
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowWrongType(const std::string& name);
};

}  // namespace Ecs::Fsm
