#pragma once
// Little-endian stores into a byte array at a given index, and the byte moves of the writer and
// reader; no state.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace Tolvar::Serialization {

// A value that an array put or get moves as a block: its bytes are the same as one Put per element.
// bool is left out: a stored byte other than 0 and 1 is no valid bool to copy into.
template <class T>
concept NetDataArrayValue = (std::is_integral_v<T> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double>)&&!std::is_same_v<T, bool> &&
                            !std::is_same_v<T, char>;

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

    // memmove of `n` bytes, with up to 16 bytes (stored names and keys) moved inline instead of a call:
    // every byte is loaded before any is stored, so the arrays may overlap.
    static void CopyBytes(void* dst, const void* src, std::size_t n) noexcept {
        auto* d = static_cast<unsigned char*>(dst);
        const auto* s = static_cast<const unsigned char*>(src);
        if (n >= 8 && n <= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, s, 8);
            std::memcpy(&tail, s + n - 8, 8);
            std::memcpy(d, &head, 8);
            std::memcpy(d + n - 8, &tail, 8);
        } else if (n >= 4 && n < 8) {
            std::uint32_t head, tail;
            std::memcpy(&head, s, 4);
            std::memcpy(&tail, s + n - 4, 4);
            std::memcpy(d, &head, 4);
            std::memcpy(d + n - 4, &tail, 4);
        } else if (n > 0 && n < 4) {
            const unsigned char first = s[0], middle = s[n / 2], last = s[n - 1];
            d[0] = first;
            d[n / 2] = middle;
            d[n - 1] = last;
        } else if (n > 16) {
            std::memmove(d, s, n);
        }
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
