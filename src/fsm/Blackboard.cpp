#include "fsm/Blackboard.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/GraphDocument.hpp"

namespace Ecs::Fsm {

void ThrowNotImplemented() { throw Tolvar::TweenEditor::NotImplementedException(); }
void ThrowConstantWrite() { throw std::logic_error("Can't set constant value"); }

namespace {
// Truncation toward zero, saturated at the ends of int (NaN reads 0).
int Truncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

bool Blackboard::TryGetValue(const std::string& name, float& value) const {
    const double* stored = Find(_floats, name);
    value = stored ? static_cast<float>(*stored) : 0.0f;
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, int& value) const {
    const double* stored = Find(_floats, name);
    value = stored ? Truncate(*stored) : 0;
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, double& value) const {
    const double* stored = Find(_floats, name);
    value = stored ? *stored : 0.0;
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, bool& value) const {
    const double* stored = Find(_floats, name);
    value = stored && *stored > 0.0;
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, std::string& value) const {
    const std::string* stored = Find(_strings, name);
    if (stored)
        value = *stored;
    else
        value.clear();
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, Platform::Vector3& value) const {
    const Platform::Vector3* stored = Find(_vectors, name);
    value = stored ? *stored : Platform::Vector3{};
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, std::any& value) const {
    const std::any* stored = Find(_objects, name);
    value = stored ? *stored : std::any();
    return stored != nullptr;
}

// ---------------------------------------------------------------- value classes

namespace {
template <class T>
T ReadStart(FieldReader& fields);
template <>
float ReadStart<float>(FieldReader& f) {
    return f.Float("startValue");
}
template <>
int ReadStart<int>(FieldReader& f) {
    return f.Int("startValue");
}
template <>
double ReadStart<double>(FieldReader& f) {
    return f.Number("startValue");
}
template <>
bool ReadStart<bool>(FieldReader& f) {
    return f.Bool("startValue");
}
template <>
Platform::Vector3 ReadStart<Platform::Vector3>(FieldReader& f) {
    return f.Vector3("startValue");
}
template <>
std::string ReadStart<std::string>(FieldReader& f) {
    return f.Text("startValue");
}
}  // namespace

template <class T>
void SimpleBlackboardVariableValue<T>::Read(FieldReader& fields) {
    _startValue = ReadStart<T>(fields);
}

namespace {
void WriteStart(FieldWriter& f, float v) { f.Float("startValue", v); }
void WriteStart(FieldWriter& f, int v) { f.Int("startValue", v); }
void WriteStart(FieldWriter& f, double v) { f.Number("startValue", v); }
void WriteStart(FieldWriter& f, bool v) { f.Bool("startValue", v); }
void WriteStart(FieldWriter& f, const Platform::Vector3& v) { f.Vector3("startValue", v); }
void WriteStart(FieldWriter& f, const std::string& v) { f.Text("startValue", v); }
}  // namespace

template <class T>
void SimpleBlackboardVariableValue<T>::Write(FieldWriter& fields) const {
    WriteStart(fields, _startValue);
}

template class SimpleBlackboardVariableValue<float>;
template class SimpleBlackboardVariableValue<int>;
template class SimpleBlackboardVariableValue<double>;
template class SimpleBlackboardVariableValue<bool>;
template class SimpleBlackboardVariableValue<Platform::Vector3>;
template class SimpleBlackboardVariableValue<std::string>;

std::string FloatBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("{:.2f}", Get(brain, name));
}
std::string IntBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    return std::to_string(Get(brain, name));
}
std::string DoubleBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("{:.2f}", Get(brain, name));
}
std::string BoolBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    return Get(brain, name) ? "True" : "False";
}
std::string VectorBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    const Platform::Vector3 v = Get(brain, name);
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string StringBlackboardVariableValue::ToString(Entity brain, const std::string& name) { return Get(brain, name); }

std::string ConstantText(bool value) { return value ? "True" : "False"; }
std::string ConstantText(int value) { return std::to_string(value); }
std::string ConstantText(float value) { return fmt::format("{}", value); }
std::string ConstantText(double value) { return fmt::format("{}", value); }
std::string ConstantText(const std::string& value) { return value; }
std::string ConstantText(const Platform::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// ---------------------------------------------------------------- constants

const std::map<std::string, std::shared_ptr<ABlackboardVariableValue<>>>& BlackboardConstants::Values() {
    static const auto values = [] {
        std::map<std::string, std::shared_ptr<ABlackboardVariableValue<>>> v;
        v["Constants.True"] = std::make_shared<BoolBlackboardConstant>(true);
        v["Constants.False"] = std::make_shared<BoolBlackboardConstant>(false);
        const char* fractions[] = {"0.0", "0.125", "0.25", "0.5", "0.75"};
        const double fractionValues[] = {0.0, 0.125, 0.25, 0.5, 0.75};
        for (int i = 0; i < 5; ++i) {
            v[std::string("Constants.Float.") + fractions[i]] =
                std::make_shared<FloatBlackboardConstant>(static_cast<float>(fractionValues[i]));
            v[std::string("Constants.Double.") + fractions[i]] =
                std::make_shared<DoubleBlackboardConstant>(fractionValues[i]);
        }
        for (int i = 1; i <= 10; ++i) {
            v["Constants.Float." + std::to_string(i)] =
                std::make_shared<FloatBlackboardConstant>(static_cast<float>(i));
            v["Constants.Double." + std::to_string(i)] = std::make_shared<DoubleBlackboardConstant>(i);
        }
        for (int i = 0; i <= 10; ++i)
            v["Constants.Int." + std::to_string(i)] = std::make_shared<IntBlackboardConstant>(i);
        for (int i : {100, 1000, 10000})
            v["Constants.Double." + std::to_string(i)] = std::make_shared<DoubleBlackboardConstant>(i);
        return v;
    }();
    return values;
}

BlackboardStorage<EntityReference>& BlackboardStorage<void>::Entities() {
    static BlackboardStorage<EntityReference> entities;
    return entities;
}

}  // namespace Ecs::Fsm
