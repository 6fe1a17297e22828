// The id of one inventory cell: a process-wide counter from 1000, never reused within a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tolvar::Hoardwell {

class CellId {
public:
    constexpr CellId() = default;
    constexpr explicit CellId(std::int32_t value) : _value(value) {}
    constexpr operator std::int32_t() const { return _value; }

    // Reserved ids; nothing hands them out.
    static const CellId None;
    static const CellId Drop;
    static const CellId Split;

    // The next id, then advances the counter. Main thread only.
    static CellId Create();
    // Starts the counter again at 1000; for tests, which run many inventories in one process.
    static void ResetCounter();

    constexpr bool Equals(CellId other) const { return _value == other._value; }
    friend constexpr bool operator==(CellId a, CellId b) { return a._value == b._value; }
    friend constexpr bool operator!=(CellId a, CellId b) { return a._value != b._value; }

    std::string ToString() const { return std::to_string(_value); }

private:
    std::int32_t _value = 0;
};

inline constexpr CellId CellId::None{-1};
inline constexpr CellId CellId::Drop{-2};
inline constexpr CellId CellId::Split{-3};

}  // namespace Tolvar::Hoardwell

template <>
struct std::hash<Tolvar::Hoardwell::CellId> {
    std::size_t operator()(Tolvar::Hoardwell::CellId id) const noexcept {
        return std::hash<std::int32_t>{}(static_cast<std::int32_t>(id));
    }
};
