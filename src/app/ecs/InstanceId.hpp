#pragma once
// Process-wide instance numbers for window, panel, widget, brain and state entities.
// The counter starts at 1000 (first id 1001) and is never reset; GetNext is an atomic increment.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Ecs {

struct InstanceId {
    std::int32_t _value = -1;

    InstanceId() = default;
    explicit InstanceId(std::int32_t value) : _value(value) {}

    static InstanceId GetNext() { return InstanceId(++_index); }
    static const InstanceId None;

    bool Equals(const InstanceId& other) const { return _value == other._value; }
    std::int32_t GetHashCode() const { return _value; }
    std::string ToString() const { return "#" + std::to_string(_value); }

    operator std::int32_t() const { return _value; }     // NOLINT: implicit, as the id reads as its number
    operator std::string() const { return ToString(); }  // NOLINT

    friend bool operator==(const InstanceId& a, const InstanceId& b) { return a._value == b._value; }
    friend bool operator!=(const InstanceId& a, const InstanceId& b) { return a._value != b._value; }

private:
    static inline std::atomic<std::int32_t> _index{1000};
};

inline const InstanceId InstanceId::None{-1};

}  // namespace Ecs

template <>
struct std::hash<Ecs::InstanceId> {
    std::size_t operator()(const Ecs::InstanceId& id) const noexcept {
        return static_cast<std::size_t>(id.GetHashCode());
    }
};
