#pragma once
// UTF-8 helpers for stored text: decoding never fails, broken bytes become U+FFFD.
//
// Text in the game is UTF-8 `std::string`; where a contract counts characters it counts UTF-16 code
// units, which `Utf16Length` gives. Nothing here allocates unless it returns a new string.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Tolvar::Text::Utf8 {

// Length of the leading run of ASCII bytes, eight at a time; inline so that short stored texts (names,
// keys) are checked without a call per byte.
inline std::size_t AsciiPrefix(std::string_view text) noexcept {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
    return i;
}

// Whether every byte of `text` is below 0x80: the common stored name or key. Reads whole words, the
// last one overlapping the one before, so a short text takes two loads and no loop.
inline bool IsAscii(std::string_view text) noexcept {
    const char* data = text.data();
    const std::size_t size = text.size();
    if (size >= 8) {
        std::uint64_t bits = 0, word;
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            std::memcpy(&word, data + i, 8);
            bits |= word;
        }
        std::memcpy(&word, data + size - 8, 8);
        return ((bits | word) & 0x8080808080808080ull) == 0;
    }
    if (size >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, data, 4);
        std::memcpy(&last, data + size - 4, 4);
        return ((first | last) & 0x80808080u) == 0;
    }
    unsigned bits = 0;
    for (std::size_t i = 0; i < size; ++i) bits |= static_cast<unsigned char>(data[i]);
    return bits < 0x80;
}

// IsValid on the bytes from `start` on, which must begin a sequence (an ASCII run ends before it).
bool IsValidFrom(std::string_view text, std::size_t start) noexcept;

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
inline bool IsValid(std::string_view text) noexcept {
    const std::size_t ascii = AsciiPrefix(text);
    return ascii == text.size() || IsValidFrom(text, ascii);
}

// Byte count of `text` once every ill-formed subsequence is replaced by U+FFFD (3 bytes each).
std::size_t SanitizedSize(std::string_view text) noexcept;

// Writes the sanitized form of `text` to `out`, which must hold SanitizedSize(text) bytes.
void SanitizeInto(std::string_view text, char* out) noexcept;

// The sanitized copy of text that is not well-formed.
std::string SanitizeIllFormed(std::string_view text);

// `text` with every ill-formed subsequence replaced by U+FFFD (one per maximal ill-formed subpart).
inline std::string Sanitize(std::string_view text) {
    return IsValid(text) ? std::string(text) : SanitizeIllFormed(text);
}

// Number of UTF-16 code units of `text`; an ill-formed subsequence counts as one (its U+FFFD).
int Utf16Length(std::string_view text) noexcept;

}  // namespace Tolvar::Text::Utf8
