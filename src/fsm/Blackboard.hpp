#pragma once
// Per-brain variable values and the value objects that declare a variable's type and start value.
// A brain's Blackboard keeps four tables (numbers as doubles, vectors, texts, boxed objects), each
// made on its first write. The simple value classes read the brain's table and fall back to their
// start value until the brain first writes, so every brain starts from the graph's values.

#include <any>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "fsm/Graph.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Fsm {

class VariableLayout;

class Blackboard {
public:
    Blackboard();
    ~Blackboard();
    Blackboard(Blackboard&&) noexcept;
    Blackboard& operator=(Blackboard&&) noexcept;

    void Set(const std::string& name, const std::string& value) { StringRef(name) = value; }
    void Set(const std::string& name, const char* value) { StringRef(name) = value; }
    void Set(const std::string& name, int value) { NumberRef(name) = value; }
    void Set(const std::string& name, bool value) { NumberRef(name) = value ? 1.0 : -1.0; }
    void Set(const std::string& name, float value) { NumberRef(name) = value; }
    void Set(const std::string& name, Platform::Vector2 value) { VectorRef(name) = {value.x, value.y, 0.0f}; }
    void Set(const std::string& name, Platform::Vector3 value) { VectorRef(name) = value; }
    // The generic form picks a table by the value's type; anything that is not text, a number other
    // than int, a bool or a vector is boxed, int included (callers that want a number pass double).
    template <class T>
    void Set(const std::string& name, const T& value);

    bool TryGetValue(const std::string& name, float& value) const;
    bool TryGetValue(const std::string& name, int& value) const;
    bool TryGetValue(const std::string& name, double& value) const;
    bool TryGetValue(const std::string& name, bool& value) const;
    bool TryGetValue(const std::string& name, std::string& value) const;
    bool TryGetValue(const std::string& name, Platform::Vector3& value) const;
    bool TryGetValue(const std::string& name, std::any& value) const;
    // Looks only in the object table; an object of another type fails with std::bad_any_cast.
    template <class T>
    bool TryGetObject(const std::string& name, T& value) const;

    bool HasNumbers() const { return _floats != nullptr || _numbersWritten; }
    bool HasVectors() const { return _vectors != nullptr || _vectorSlots != nullptr; }
    bool HasStrings() const { return _strings != nullptr || _stringSlots != nullptr; }
    bool HasObjects() const { return _objects != nullptr; }

    // The brain's declared variables: their numbers, vectors and texts are kept by place (the same
    // tables, read and written under the same names), so a brain reads them without a name lookup.
    void SetLayout(std::shared_ptr<const VariableLayout> layout);
    const VariableLayout* Layout() const { return _layout.get(); }
    // The layout's serial, 0 without one: a resolved reference is checked against it alone.
    std::uint64_t LayoutSerial() const { return _layoutSerial; }

    // By place in Layout(); the same conversions as the reads and writes by name.
    bool TryGetAt(int slot, float& value) const { return Convert(NumberAt(slot), value); }
    bool TryGetAt(int slot, int& value) const { return Convert(NumberAt(slot), value); }
    bool TryGetAt(int slot, double& value) const { return Convert(NumberAt(slot), value); }
    bool TryGetAt(int slot, bool& value) const { return Convert(NumberAt(slot), value); }
    bool TryGetAt(int slot, std::string& value) const;
    bool TryGetAt(int slot, Platform::Vector3& value) const {
        const Slot<Platform::Vector3>* s = _vectorSlots ? &_vectorSlots[static_cast<std::size_t>(slot)] : nullptr;
        const bool written = s && s->Written;
        value = written ? s->Value : Platform::Vector3{};
        return written;
    }
    void SetAt(int slot, float value) { NumberSlotAt(slot) = value; }
    void SetAt(int slot, int value) { NumberSlotAt(slot) = value; }
    void SetAt(int slot, double value) { NumberSlotAt(slot) = value; }
    void SetAt(int slot, bool value) { NumberSlotAt(slot) = value ? 1.0 : -1.0; }
    void SetAt(int slot, const std::string& value) { StringSlotAt(slot) = value; }
    void SetAt(int slot, Platform::Vector3 value) { VectorSlotAt(slot) = value; }

private:
    template <class V>
    using Table = std::unordered_map<std::string, V>;
    template <class V>
    struct Slot {
        V Value{};
        bool Written = false;
    };
    Table<double>& Numbers() { return Make(_floats); }
    Table<Platform::Vector3>& Vectors() { return Make(_vectors); }
    Table<std::string>& Strings() { return Make(_strings); }
    Table<std::any>& Objects() { return Make(_objects); }
    template <class V>
    static Table<V>& Make(std::unique_ptr<Table<V>>& table) {
        if (!table) table = std::make_unique<Table<V>>();
        return *table;
    }
    template <class V>
    static const V* Find(const std::unique_ptr<Table<V>>& table, const std::string& name) {
        if (!table) return nullptr;
        auto it = table->find(name);
        return it == table->end() ? nullptr : &it->second;
    }
    // The place of a declared name, else -1.
    int SlotOf(const std::string& name) const;
    double& NumberRef(const std::string& name);
    Platform::Vector3& VectorRef(const std::string& name);
    std::string& StringRef(const std::string& name);
    const double* FindNumber(const std::string& name) const;

    // A graph with few variables keeps its numbers inside the blackboard, in its first cache line
    // with what every read checks.
    static constexpr int InlineNumbers = 4;
    const double* NumberAt(int slot) const {
        if (!_numbersWritten) return nullptr;
        const auto i = static_cast<std::size_t>(slot);
        if (_inlineNumberSlots) return (_inlineWritten >> i) & 1u ? &_inlineNumbers[i] : nullptr;
        const Slot<double>& s = _numberSlots[i];
        return s.Written ? &s.Value : nullptr;
    }
    double& NumberSlotAt(int slot) {
        if (!_numbersWritten) {
            if (!_inlineNumberSlots) MakeSlots(_numberSlots);
            _numbersWritten = true;
        }
        const auto i = static_cast<std::size_t>(slot);
        if (_inlineNumberSlots) {
            _inlineWritten = static_cast<std::uint8_t>(_inlineWritten | (1u << i));
            return _inlineNumbers[i];
        }
        Slot<double>& s = _numberSlots[i];
        s.Written = true;
        return s.Value;
    }
    Platform::Vector3& VectorSlotAt(int slot) {
        if (!_vectorSlots) MakeSlots(_vectorSlots);
        Slot<Platform::Vector3>& s = _vectorSlots[static_cast<std::size_t>(slot)];
        s.Written = true;
        return s.Value;
    }
    std::string& StringSlotAt(int slot) {
        if (!_stringSlots) MakeSlots(_stringSlots);
        Slot<std::string>& s = _stringSlots[static_cast<std::size_t>(slot)];
        s.Written = true;
        return s.Value;
    }
    template <class V>
    void MakeSlots(std::unique_ptr<Slot<V>[]>& slots);

    static bool Convert(const double* stored, float& value) {
        value = stored ? static_cast<float>(*stored) : 0.0f;
        return stored != nullptr;
    }
    static bool Convert(const double* stored, int& value);
    static bool Convert(const double* stored, double& value) {
        value = stored ? *stored : 0.0;
        return stored != nullptr;
    }
    static bool Convert(const double* stored, bool& value) {
        value = stored && *stored > 0.0;
        return stored != nullptr;
    }

    // Read by every by-place read and write: together at the front.
    std::uint64_t _layoutSerial = 0;
    bool _inlineNumberSlots = false;
    bool _numbersWritten = false;
    std::uint8_t _inlineWritten = 0;  // bit i: inline number i was written
    double _inlineNumbers[InlineNumbers] = {};
    std::unique_ptr<Slot<double>[]> _numberSlots;
    std::shared_ptr<const VariableLayout> _layout;
    std::unique_ptr<Table<double>> _floats;
    std::unique_ptr<Table<Platform::Vector3>> _vectors;
    std::unique_ptr<Table<std::string>> _strings;
    std::unique_ptr<Table<std::any>> _objects;
    std::unique_ptr<Slot<Platform::Vector3>[]> _vectorSlots;
    std::unique_ptr<Slot<std::string>[]> _stringSlots;
};

[[noreturn]] void ThrowNotImplemented();

template <class T>
void Blackboard::Set(const std::string& name, const T& value) {
    if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, const char*>) {
        if (!value) ThrowNotImplemented();
        Objects()[name] = std::any(value);
    } else if constexpr (std::is_convertible_v<T, const char*> || std::is_same_v<T, std::string>) {
        StringRef(name) = std::string(value);
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        NumberRef(name) = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        NumberRef(name) = value ? 1.0 : -1.0;
    } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
        VectorRef(name) = {value.x, value.y, 0.0f};
    } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
        VectorRef(name) = value;
    } else {
        Objects()[name] = std::any(value);
    }
}

template <class T>
bool Blackboard::TryGetObject(const std::string& name, T& value) const {
    const std::any* stored = Find(_objects, name);
    if (!stored) {
        value = T();
        return false;
    }
    value = std::any_cast<const T&>(*stored);
    return true;
}

namespace Detail {
template <class T>
inline const char ValueTypeKey = 0;
}

// The untyped base of every value object.
template <>
class ABlackboardVariableValue<void> : public IAuthored {
public:
    virtual std::string ToString(Entity brain, const std::string& variableName) = 0;

    // The value object as one of value type T, or null: a pointer test, as reads are per frame.
    template <class T>
    ABlackboardVariableValue<T>* As() {
        return _valueType == &Detail::ValueTypeKey<T> ? static_cast<ABlackboardVariableValue<T>*>(this) : nullptr;
    }
    template <class T>
    const ABlackboardVariableValue<T>* As() const {
        return _valueType == &Detail::ValueTypeKey<T> ? static_cast<const ABlackboardVariableValue<T>*>(this) : nullptr;
    }

    // Whether this is a SimpleBlackboardVariableValue, or a BlackboardConstant: the variable readers
    // read those without a virtual call.
    bool KeptInBoard() const { return _kind == Kind::KeptInBoard; }
    bool IsConstant() const { return _kind == Kind::Constant; }

protected:
    enum class Kind : unsigned char { Other, KeptInBoard, Constant };
    explicit ABlackboardVariableValue(const char* valueType) : _valueType(valueType) {}
    Kind _kind = Kind::Other;

private:
    const char* _valueType;
};

template <class T>
class ABlackboardVariableValue : public ABlackboardVariableValue<void> {
public:
    using ValueType = T;
    ABlackboardVariableValue() : ABlackboardVariableValue<void>(&Detail::ValueTypeKey<T>) {}
    virtual T Get(Entity brain, const std::string& variableName) = 0;
    virtual void Set(Entity brain, const std::string& variableName, const T& value) = 0;

    // Get and Set for a brain whose blackboard is at hand and declares this variable at `slot` of
    // its layout; the classes that keep their value there skip the name lookup, the others do
    // what Get and Set do.
    virtual T GetAt(Entity brain, const std::string& variableName, Blackboard&, int) {
        return Get(brain, variableName);
    }
    virtual void SetAt(Entity brain, const std::string& variableName, Blackboard&, int, const T& value) {
        Set(brain, variableName, value);
    }
};

// The declared variables of one graph by place: the later of two variables of one name holds its
// place. Brains of the graph share one layout; references remember their place under its serial.
class VariableLayout {
public:
    explicit VariableLayout(const std::vector<BlackboardVariable>& variables);

    std::uint64_t Serial() const { return _serial; }
    int Size() const { return static_cast<int>(_values.size()); }
    // -1 for a name the graph does not declare.
    int IndexOf(const std::string& name) const;
    ABlackboardVariableValue<>* ValueAt(int slot) const { return _values[static_cast<std::size_t>(slot)].get(); }
    // Whether it was made from these very variables (names and value objects, in order).
    bool Describes(const std::vector<BlackboardVariable>& variables) const;

    // The reference's place, looked up by name only the first time it meets this layout.
    int Resolve(const BlackboardReference& reference) const {
        if (reference.Resolved.Layout != _serial) {
            const int slot = IndexOf(reference.Variable);
            reference.Resolved.Slot = slot;
            reference.Resolved.Value = slot >= 0 ? ValueAt(slot) : nullptr;
            reference.Resolved.Layout = _serial;
        }
        return reference.Resolved.Slot;
    }

private:
    std::uint64_t _serial;
    std::vector<std::shared_ptr<ABlackboardVariableValue<>>> _values;
    std::unordered_map<std::string, int> _index;
    std::vector<std::pair<std::string, const void*>> _source;
};

// The brain's blackboard (FsmResources); defined here so value classes need no more headers.
Blackboard& BlackboardOf(Entity brain);

// A value kept in the brain's blackboard under the variable's name, the start value until written.
template <class T>
class SimpleBlackboardVariableValue : public ABlackboardVariableValue<T> {
public:
    SimpleBlackboardVariableValue() { this->_kind = ABlackboardVariableValue<>::Kind::KeptInBoard; }
    explicit SimpleBlackboardVariableValue(T startValue) : _startValue(std::move(startValue)) {
        this->_kind = ABlackboardVariableValue<>::Kind::KeptInBoard;
    }

    T Get(Entity brain, const std::string& variableName) override {
        T stored{};
        return BlackboardOf(brain).TryGetValue(variableName, stored) ? stored : _startValue;
    }
    void Set(Entity brain, const std::string& variableName, const T& value) override {
        BlackboardOf(brain).Set(variableName, value);
    }
    // Final: the readers call these directly for a value kept in the board.
    T GetAt(Entity, const std::string&, Blackboard& board, int slot) final {
        T stored{};
        return board.TryGetAt(slot, stored) ? stored : _startValue;
    }
    void SetAt(Entity, const std::string&, Blackboard& board, int slot, const T& value) final {
        board.SetAt(slot, value);
    }
    const T& StartValue() const { return _startValue; }
    void VisitFields(FieldVisitor& fields) override;

protected:
    T _startValue{};
};

class FloatBlackboardVariableValue : public SimpleBlackboardVariableValue<float> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};
class IntBlackboardVariableValue : public SimpleBlackboardVariableValue<int> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};
class DoubleBlackboardVariableValue : public SimpleBlackboardVariableValue<double> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};
class BoolBlackboardVariableValue : public SimpleBlackboardVariableValue<bool> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};
class VectorBlackboardVariableValue : public SimpleBlackboardVariableValue<Platform::Vector3> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};
class StringBlackboardVariableValue : public SimpleBlackboardVariableValue<std::string> {
public:
    using SimpleBlackboardVariableValue::SimpleBlackboardVariableValue;
    std::string ToString(Entity brain, const std::string& name) override;
};

// A fixed value, the same for every brain; writing it fails.
template <class T>
class BlackboardConstant : public ABlackboardVariableValue<T> {
public:
    explicit BlackboardConstant(T value) : _value(std::move(value)) {
        this->_kind = ABlackboardVariableValue<>::Kind::Constant;
    }
    // Final: the readers call it directly.
    T Get(Entity, const std::string&) final { return _value; }
    void Set(Entity, const std::string&, const T&) override;
    std::string ToString(Entity, const std::string&) override;

private:
    T _value;
};

using BoolBlackboardConstant = BlackboardConstant<bool>;
using IntBlackboardConstant = BlackboardConstant<int>;
using FloatBlackboardConstant = BlackboardConstant<float>;
using DoubleBlackboardConstant = BlackboardConstant<double>;
using StringBlackboardConstant = BlackboardConstant<std::string>;
using Vector3BlackboardConstant = BlackboardConstant<Platform::Vector3>;

// The constants table graphs name through references of type Constant ("Constants.Float.0.5", ...).
struct BlackboardConstants {
    static const std::map<std::string, std::shared_ptr<ABlackboardVariableValue<>>>& Values();
};

// Values per (entity, name), for value nodes that remember something per brain. Released brains and
// states drop theirs (FsmContext::ReleaseComponents).
template <class T = void>
class BlackboardStorage;

struct BlackboardStorageKey {
    Entity Owner;
    std::string Name;
    friend bool operator==(const BlackboardStorageKey&, const BlackboardStorageKey&) = default;
};

struct BlackboardStorageKeyHash {
    std::size_t operator()(const BlackboardStorageKey& k) const noexcept {
        return std::hash<Entity>()(k.Owner) ^ (std::hash<std::string>()(k.Name) * 31u);
    }
};

template <class T>
class BlackboardStorage {
public:
    using Key = BlackboardStorageKey;

    // Missing pair: Tolvar::Database::KeyNotFoundException.
    T& Get(Entity entity, const std::string& name);
    T& Get(Entity entity, const BlackboardReference& reference) { return Get(entity, reference.Variable); }
    void Set(Entity entity, const std::string& name, T value) { _storage[CacheKey(entity, name)] = std::move(value); }
    void Set(Entity entity, const BlackboardReference& reference, T value) {
        Set(entity, reference.Variable, std::move(value));
    }
    bool TryGet(Entity entity, const std::string& name, T& value) const {
        auto it = _storage.find(Key{entity, name});
        if (it == _storage.end()) return false;
        value = it->second;
        return true;
    }
    bool TryGet(Entity entity, const BlackboardReference& reference, T& value) const {
        return TryGet(entity, reference.Variable, value);
    }
    Key CacheKey(Entity entity, const std::string& name) {
        Key key{entity, name};
        std::vector<Key>& keys = _keys[entity];
        bool known = false;
        for (const Key& k : keys) known = known || k.Name == name;
        if (!known) keys.push_back(key);
        return key;
    }
    void Remove(Entity entity, const std::string& name) { _storage.erase(Key{entity, name}); }
    void Clear(Entity entity) {
        auto it = _keys.find(entity);
        if (it == _keys.end()) return;
        for (const Key& k : it->second) _storage.erase(k);
        _keys.erase(it);
    }
    void ClearAll() {
        _storage.clear();
        _keys.clear();
    }

private:
    std::unordered_map<Key, T, BlackboardStorageKeyHash> _storage =
        std::unordered_map<Key, T, BlackboardStorageKeyHash>(32);
    std::unordered_map<Entity, std::vector<Key>> _keys = std::unordered_map<Entity, std::vector<Key>>(32);
};

template <>
class BlackboardStorage<void> {
public:
    static BlackboardStorage<EntityReference>& Entities();
    static void Clear(Entity entity) { Entities().Clear(entity); }
};

template <class T>
T& BlackboardStorage<T>::Get(Entity entity, const std::string& name) {
    auto it = _storage.find(Key{entity, name});
    if (it == _storage.end())
        throw Tolvar::Database::KeyNotFoundException("The given key '" + entity.ToString() + ", " + name +
                                                     "' was not present in the dictionary.");
    return it->second;
}

[[noreturn]] void ThrowConstantWrite();
std::string ConstantText(bool value);
std::string ConstantText(int value);
std::string ConstantText(float value);
std::string ConstantText(double value);
std::string ConstantText(const std::string& value);
std::string ConstantText(const Platform::Vector3& value);

template <class T>
void BlackboardConstant<T>::Set(Entity, const std::string&, const T&) {
    ThrowConstantWrite();
}

template <class T>
std::string BlackboardConstant<T>::ToString(Entity, const std::string&) {
    return ConstantText(_value);
}

}  // namespace Ecs::Fsm
