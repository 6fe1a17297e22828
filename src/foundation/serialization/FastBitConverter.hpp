#pragma once
// Little-endian stores into a byte array at a given index; no state.

#include <bit>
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
    // One move on a little-endian machine (memcpy of a constant size compiles to a single store).
    template <class T>
    requires std::is_integral_v<T>
    static void StoreUnchecked(std::uint8_t* dst, T value) noexcept {
        auto u = static_cast<std::make_unsigned_t<T>>(value);
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) u = ByteSwap(u);
        std::memcpy(dst, &u, sizeof(T));
    }

    // Unchecked little-endian load; `src` must hold sizeof(T) bytes.
    template <class T>
    requires std::is_integral_v<T>
    static T LoadUnchecked(const std::uint8_t* src) noexcept {
        std::make_unsigned_t<T> u;
        std::memcpy(&u, src, sizeof(T));
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) u = ByteSwap(u);
        return static_cast<T>(u);
    }

private:
    template <class U>
    static U ByteSwap(U u) noexcept {
        U swapped = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) {
            swapped = static_cast<U>((swapped << 8) | (u & 0xFFu));
            u = static_cast<U>(u >> 8);
        }
        return swapped;
    }

    template <class T>
    static void Store(std::span<std::uint8_t> bytes, int startIndex, T value) {
        if (startIndex < 0 || static_cast<std::size_t>(startIndex) + sizeof(T) > bytes.size())
            throw std::out_of_range("FastBitConverter: index outside the array");
        StoreUnchecked(bytes.data() + startIndex, value);
    }
};

}  // namespace Tolvar::Serialization
