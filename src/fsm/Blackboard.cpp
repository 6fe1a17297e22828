/*
 * Reads and writes a brain's variables by name, builds the layouts that give declared names a
 * fixed place, and supplies the text forms and shared constants. Each access to a number, vector
 * or text first asks the layout for a slot: a declared name uses the slot arrays, any other name a
 * hash table made on first write. Boxed objects bypass the layout. Reads report whether something
 * was written and leave a zero or empty result if not, which lets the value classes fall back to
 * their start value. SetLayout has to come before the writes it should hold, since it discards all
 * slot values.
 */
#include "fsm/Blackboard.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "app/game/GameState.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/GraphDocument.hpp"

namespace Ecs::Fsm {

// Reached from the generic Set for a null pointer, before the object table is touched, so no entry
// is left behind.
void ThrowNotImplemented() { throw Tolvar::TweenEditor::NotImplementedException(); }
void ThrowConstantWrite() { throw std::logic_error("Can't set constant value"); }

namespace {
// Truncation toward zero, saturated at the ends of int (NaN reads 0).
int Truncate(double value) {
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it. Otherwise 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

Blackboard::Blackboard() = default;
Blackboard::~Blackboard() = default;
Blackboard::Blackboard(Blackboard&&) noexcept = default;
Blackboard& Blackboard::operator=(Blackboard&&) noexcept = default;

// Only slot values are dropped; the tables by name stay. A name the new layout declares is from
// then on looked up in its slot alone, even if a table holds an entry for it.
void Blackboard::SetLayout(std::shared_ptr<const VariableLayout> layout) {
    // Values already kept by place belong to the old places.
    _numberSlots.reset();
    _vectorSlots.reset();
    _stringSlots.reset();
    for (double& number : _inlineNumbers) number = 0.0;
    _inlineWritten = 0;
    _numbersWritten = false;
    _layout = std::move(layout);
    _layoutSerial = _layout ? _layout->Serial() : 0;
    // Size counts variables of every type, not just numbers: three numbers and one text still fit
    // inline, while one number and four texts use the heap array.
    _inlineNumberSlots = _layout && _layout->Size() <= InlineNumbers;
}

int Blackboard::SlotOf(const std::string& name) const { return _layout ? _layout->IndexOf(name) : -1; }

template <class V>
void Blackboard::MakeSlots(std::unique_ptr<Slot<V>[]>& slots) {
    // One entry per declared variable whatever its type, so a slot index means the same variable
    // in every array. The entries start with Written false.
    slots = std::make_unique<Slot<V>[]>(static_cast<std::size_t>(_layout ? _layout->Size() : 0));
}

// For writing only: asking for the reference already marks the slot written or creates the table
// entry, after which the start value no longer shows.
double& Blackboard::NumberRef(const std::string& name) {
    const int slot = SlotOf(name);
    return slot >= 0 ? NumberSlotAt(slot) : Numbers()[name];
}
Platform::Vector3& Blackboard::VectorRef(const std::string& name) {
    const int slot = SlotOf(name);
    return slot >= 0 ? VectorSlotAt(slot) : Vectors()[name];
}
std::string& Blackboard::StringRef(const std::string& name) {
    const int slot = SlotOf(name);
    return slot >= 0 ? StringSlotAt(slot) : Strings()[name];
}
// The reading counterpart of NumberRef; it creates nothing and returns null for a number never
// written.
const double* Blackboard::FindNumber(const std::string& name) const {
    const int slot = SlotOf(name);
    return slot >= 0 ? NumberAt(slot) : Find(_floats, name);
}

bool Blackboard::Convert(const double* stored, int& value) {
    value = stored ? Truncate(*stored) : 0;
    return stored != nullptr;
}

bool Blackboard::TryGetValue(const std::string& name, float& value) const { return Convert(FindNumber(name), value); }
bool Blackboard::TryGetValue(const std::string& name, int& value) const { return Convert(FindNumber(name), value); }
bool Blackboard::TryGetValue(const std::string& name, double& value) const { return Convert(FindNumber(name), value); }
// Bools share storage with numbers, true as 1 and false as -1. Any number above 0 reads as true,
// so 0.5 is true here but 0 when read as int.
bool Blackboard::TryGetValue(const std::string& name, bool& value) const { return Convert(FindNumber(name), value); }
bool Blackboard::TryGetValue(const std::string& name, std::string& value) const {
    const int slot = SlotOf(name);
    if (slot >= 0) return TryGetAt(slot, value);
    const std::string* stored = Find(_strings, name);
    if (stored)
        value = *stored;
    else
        value.clear();
    return stored != nullptr;
}
bool Blackboard::TryGetValue(const std::string& name, Platform::Vector3& value) const {
    const int slot = SlotOf(name);
    if (slot >= 0) return TryGetAt(slot, value);
    const Platform::Vector3* stored = Find(_vectors, name);
    value = stored ? *stored : Platform::Vector3{};
    return stored != nullptr;
}
// Finds boxed objects only; a name written as a number, vector or text reports false here.
bool Blackboard::TryGetValue(const std::string& name, std::any& value) const {
    const std::any* stored = Find(_objects, name);
    value = stored ? *stored : std::any();
    return stored != nullptr;
}

// The slot must lie within the layout, as it is not checked. The array is null until the first
// declared text is written.
bool Blackboard::TryGetAt(int slot, std::string& value) const {
    const Slot<std::string>* s = _stringSlots ? &_stringSlots[static_cast<std::size_t>(slot)] : nullptr;
    if (s && s->Written)
        value = s->Value;
    else
        value.clear();
    return s && s->Written;
}

// ---------------------------------------------------------------- layouts

namespace {
// The first serial is 1, which leaves 0 to mean a blackboard without a layout.
std::uint64_t NextLayoutSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

// For declarations a, b, a the places are a=0 and b=1, with place 0 holding the second a's value
// object. The source list keeps all three, so Describes can compare the full declaration.
VariableLayout::VariableLayout(const std::vector<BlackboardVariable>& variables) : _serial(NextLayoutSerial()) {
    _index.reserve(variables.size());
    for (const BlackboardVariable& variable : variables) {
        _source.emplace_back(variable.Name, variable.Value.get());
        auto [it, added] = _index.try_emplace(variable.Name, static_cast<int>(_values.size()));
        if (added)
            _values.push_back(variable.Value);
        else
            _values[static_cast<std::size_t>(it->second)] = variable.Value;  // the later declaration wins
    }
}

int VariableLayout::IndexOf(const std::string& name) const {
    auto it = _index.find(name);
    return it == _index.end() ? -1 : it->second;
}

// Compares value objects by address, not content: equal start values in different objects do not
// match, while a start value edited within the same object still does.
bool VariableLayout::Describes(const std::vector<BlackboardVariable>& variables) const {
    if (variables.size() != _source.size()) return false;
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i].Name != _source[i].first || variables[i].Value.get() != _source[i].second) return false;
    return true;
}

// ---------------------------------------------------------------- value classes

namespace {
// The overload is chosen by the value type, and all of them use the same field name.
void VisitStart(FieldVisitor& f, float& v) { f.Float("startValue", v); }
void VisitStart(FieldVisitor& f, int& v) { f.Int("startValue", v); }
void VisitStart(FieldVisitor& f, double& v) { f.Number("startValue", v); }
void VisitStart(FieldVisitor& f, bool& v) { f.Bool("startValue", v); }
void VisitStart(FieldVisitor& f, Platform::Vector3& v) { f.Vector3("startValue", v); }
void VisitStart(FieldVisitor& f, std::string& v) { f.Text("startValue", v); }
}  // namespace

template <class T>
void SimpleBlackboardVariableValue<T>::VisitFields(FieldVisitor& fields) {
    VisitStart(fields, _startValue);
}

// VisitFields is defined only here, so a further value type needs its own line here and a
// VisitStart overload.
template class SimpleBlackboardVariableValue<float>;
template class SimpleBlackboardVariableValue<int>;
template class SimpleBlackboardVariableValue<double>;
template class SimpleBlackboardVariableValue<bool>;
template class SimpleBlackboardVariableValue<Platform::Vector3>;
template class SimpleBlackboardVariableValue<std::string>;

// Goes through Get, so the start value is shown until the brain writes.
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
    // Built once on first call and then shared by all callers.
    static const auto values = [] {
        std::map<std::string, std::shared_ptr<ABlackboardVariableValue<>>> v;
        v["Constants.True"] = std::make_shared<BoolBlackboardConstant>(true);
        v["Constants.False"] = std::make_shared<BoolBlackboardConstant>(false);
        const char* fractions[] = {"0.0", "0.125", "0.25", "0.5", "0.75"};
        const double fractionValues[] = {0.0, 0.125, 0.25, 0.5, 0.75};
        // The two arrays are matched by index. Keys take the literal text, so zero is found as
        // "Constants.Float.0.0", not "Constants.Float.0".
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
        // Unlike the float and double loop, this one starts at 0.
        for (int i = 0; i <= 10; ++i)
            v["Constants.Int." + std::to_string(i)] = std::make_shared<IntBlackboardConstant>(i);
        for (int i : {100, 1000, 10000})
            v["Constants.Double." + std::to_string(i)] = std::make_shared<DoubleBlackboardConstant>(i);
        return v;
    }();
    return values;
}

// The static Clear goes through here, so it drops only EntityReference values; storages of other
// types need their own Clear.
BlackboardStorage<EntityReference>& BlackboardStorage<void>::Entities() {
    // The game scope's.
    return Game::GameState::Of<BlackboardStorage<EntityReference>>();
}

}  // namespace Ecs::Fsm
