/*
 * Treats a set of HUD buttons as a signed 32-bit mask, with operators that cast to the integer and
 * back so combinations keep the enum type.
 */
#pragma once
// One bit per HUD button.

#include <cstdint>

namespace Tolvar {

enum class EHudButtons : std::int32_t {
    None = 0,
    Quests = 1,
    Experience = 2,
    Level = 4,
    Weight = 8,
    Settings = 16,
    Warehouse = 32,
    Inventory = 64,
    Profile = 128,
    Shop = 256,
    Advertise = 512,
    BundleOffer = 1024,
    PremiumOffer = 2048,
    // The 31 bits below the sign bit, including those above 2048 that have no named button yet.
    All = 2147483647,
};

constexpr EHudButtons operator|(EHudButtons a, EHudButtons b) {
    return static_cast<EHudButtons>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr EHudButtons operator&(EHudButtons a, EHudButtons b) {
    return static_cast<EHudButtons>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr EHudButtons operator^(EHudButtons a, EHudButtons b) {
    return static_cast<EHudButtons>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
// Masking with All keeps the sign bit clear: ~Quests is -2 as a plain integer but 2147483646 here.
// The complement of None is All, and the reverse.
constexpr EHudButtons operator~(EHudButtons a) {
    return static_cast<EHudButtons>(~static_cast<std::int32_t>(a) & static_cast<std::int32_t>(EHudButtons::All));
}
constexpr EHudButtons& operator|=(EHudButtons& a, EHudButtons b) { return a = a | b; }
constexpr EHudButtons& operator&=(EHudButtons& a, EHudButtons b) { return a = a & b; }
// True when every bit of `flags` is set in `value`.
constexpr bool HasFlag(EHudButtons value, EHudButtons flags) { return (value & flags) == flags; }

}  // namespace Tolvar
