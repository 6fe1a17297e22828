#pragma once
// Little-endian stores into a byte array at a given index; no state.

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace Tolvar::Serialization {

class FastBitConverter {
public:
    // Stores the 2 bytes of `value` at startIndex, least significant first. Out of range: std::out_of_range.
    static void GetBytes(std::span<std::uint8_t> bytes, int startIndex, std::uint16_t value) {
        Store(bytes, startIndex, value);
    }
    // Stores the 4 bytes of `value` from startIndex on, least significant first.
    static void GetBytes(std::span<std::uint8_t> bytes, int startIndex, std::uint32_t value) {
        Store(bytes, startIndex, value);
    }

    // Unchecked little-endian store of an integer of any width; `dst` must hold sizeof(T) bytes.
    template <class T>
    requires std::is_integral_v<T>
    static void StoreUnchecked(std::uint8_t* dst, T value) noexcept {
        using U = std::make_unsigned_t<T>;
        auto u = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            dst[i] = static_cast<std::uint8_t>(u & 0xFFu);
            if constexpr (sizeof(T) > 1) u = static_cast<U>(u >> 8);
        }
    }

    // Unchecked little-endian load; `src` must hold sizeof(T) bytes.
    template <class T>
    requires std::is_integral_v<T>
    static T LoadUnchecked(const std::uint8_t* src) noexcept {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) {
            if constexpr (sizeof(T) > 1) u = static_cast<U>(u << 8);
            u = static_cast<U>(u | src[i]);
        }
        return static_cast<T>(u);
    }

private:
    template <class T>
    static void Store(std::span<std::uint8_t> bytes, int startIndex, T value) {
        if (startIndex < 0 || static_cast<std::size_t>(startIndex) + sizeof(T) > bytes.size())
            throw std::out_of_range("FastBitConverter: index outside the array");
        StoreUnchecked(bytes.data() + startIndex, value);
    }
};

}  // namespace Tolvar::Serialization
