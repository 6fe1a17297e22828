/*
 * Holds the parts of variable access and condition testing that need no template: the lookup of
 * constants, the wrong-type error and the comparisons of integers and doubles.
 */
#include "fsm/FsmExtensions.hpp"

#include <cmath>
#include <limits>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

namespace Ecs::Fsm {

ABlackboardVariableValue<>& FsmExtensions::Constant(const std::string& key) {
    const auto& values = BlackboardConstants::Values();
    auto it = values.find(key);
    if (it == values.end()) Tolvar::Database::ThrowKeyNotFound(key);
    return *it->second;
}

// Reached from `Typed`, both for a null value and for one of another type.
void FsmExtensions::ThrowWrongType(const std::string& name) {
    throw VariableTypeException("Variable '" + name + "' does not hold a value of the requested type");
}

namespace {
[[noreturn]] void ThrowCondition(ECondition type) {
    throw Tolvar::Extensions::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}
}  // namespace

bool FsmExtensions::Test(ECondition type, int a, int b) {
    switch (type) {
        case ECondition::Equal:
            return a == b;
        case ECondition::NotEqual:
            return a != b;
        case ECondition::Greater:
            return a > b;
        case ECondition::Less:
            return a < b;
        case ECondition::GreaterOrEqual:
            return a >= b;
        case ECondition::LessOrEqual:
            return a <= b;
    }
    // Reached by a number cast to `ECondition` that no case names: 6 ends here, and the error
    // carries "6".
    ThrowCondition(type);
}

bool FsmExtensions::Test(ECondition type, double a, double b) {
    // The smallest positive float the processor keeps (denormals are kept here).
    constexpr double epsilon = std::numeric_limits<float>::denorm_min();
    switch (type) {
        case ECondition::Equal:
            // The tolerance is about 1.4e-45, so rounding differences still count: 0.1 + 0.2 and
            // 0.3 differ by about 5.6e-17 and are not equal here. With a NaN operand all six
            // comparisons are false.
            return std::abs(a - b) < epsilon;
        case ECondition::NotEqual:
            return std::abs(a - b) > epsilon;
        case ECondition::Greater:
            return a > b;
        case ECondition::Less:
            return a < b;
        case ECondition::GreaterOrEqual:
            return a >= b;
        case ECondition::LessOrEqual:
            return a <= b;
    }
    ThrowCondition(type);
}

}  // namespace Ecs::Fsm
