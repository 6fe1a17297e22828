/*
 * Validates, measures and repairs UTF-8 by walking the text with a single decoder, Step. Its
 * result is positive for a good sequence and negative for bytes to skip, but never zero, so the
 * loops always advance. SanitizedSize and SanitizeInto must treat each step alike, because the
 * first sizes the buffer that the second fills unchecked.
 */
#include "foundation/text/Utf8.hpp"

#include <cstdint>
#include <cstring>

namespace Tolvar::Text::Utf8 {
namespace {

// Written once per ill-formed run, so repaired text can be longer than its input: one bad byte
// becomes three.
constexpr char Replacement[3] = {'\xEF', '\xBF', '\xBD'};

// Length of the well-formed sequence at `i` (1-4), or the negated length of the maximal
// ill-formed subpart there (at least 1 byte), following the Unicode "maximal subpart" rule.
int Step(std::string_view s, std::size_t i, std::uint32_t* codePoint) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        *codePoint = b0;
        return 1;
    }
    int need = 0;
    // Limits for the second byte only. The narrower ranges below reject overlong forms (after E0
    // and F0), surrogates (after ED) and values above U+10FFFF (after F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 == 0xE0) {
        need = 2, lo = 0xA0;
    } else if (b0 >= 0xE1 && b0 <= 0xEC) {
        need = 2;
    } else if (b0 == 0xED) {
        need = 2, hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xEE && b0 <= 0xEF) {
        need = 2;
    } else if (b0 == 0xF0) {
        need = 3, lo = 0x90;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        need = 3;
    } else if (b0 == 0xF4) {
        need = 3, hi = 0x8F;
    } else {
        return -1;
    }
    // Keeps the lead byte's payload bits: five, four or three for need 1, 2 or 3. E2 82 AC starts
    // as 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t cp = b0 & (0x3F >> need);
    for (int k = 1; k <= need; ++k) {
        // The k bytes accepted so far form one ill-formed run. A text ending in E2 82 returns -2,
        // while E2 followed by 'A' returns -1 and the 'A' is read again as its own character.
        if (i + k >= s.size()) return -k;
        const unsigned char b = byte(i + k);
        const unsigned char low = k == 1 ? lo : 0x80;
        const unsigned char high = k == 1 ? hi : 0xBF;
        if (b < low || b > high) return -k;
        cp = (cp << 6) | (b & 0x3F);
    }
    *codePoint = cp;
    return need + 1;
}

}  // namespace

// The start must be on a sequence boundary, since a continuation byte there counts as invalid. A
// start at or past the end gives true.
bool IsValidFrom(std::string_view text, std::size_t start) noexcept {
    std::uint32_t cp = 0;
    for (std::size_t i = start; i < text.size();) {
        const int n = Step(text, i, &cp);
        if (n < 0) return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

std::size_t SanitizedSize(std::string_view text) noexcept {
    std::size_t size = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int n = Step(text, i, &cp);
        size += n < 0 ? sizeof Replacement : static_cast<std::size_t>(n);
        i += static_cast<std::size_t>(n < 0 ? -n : n);
    }
    return size;
}

// Needs room for SanitizedSize(text) bytes at out and writes no terminator.
void SanitizeInto(std::string_view text, char* out) noexcept {
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int n = Step(text, i, &cp);
        if (n < 0) {
            std::memcpy(out, Replacement, sizeof Replacement);
            out += sizeof Replacement;
            i += static_cast<std::size_t>(-n);
        } else {
            std::memcpy(out, text.data() + i, static_cast<std::size_t>(n));
            out += n;
            i += static_cast<std::size_t>(n);
        }
    }
}

std::string SanitizeIllFormed(std::string_view text) {
    std::string result(SanitizedSize(text), '\0');
    SanitizeInto(text, result.data());
    return result;
}

int Utf16Length(std::string_view text) noexcept {
    int units = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int n = Step(text, i, &cp);
        if (n < 0) {
            // One unit per ill-formed run, the same as its replacement character would take.
            units += 1;
            i += static_cast<std::size_t>(-n);
        } else {
            // Code points from 0x10000 up need a surrogate pair in UTF-16.
            units += cp >= 0x10000 ? 2 : 1;
            i += static_cast<std::size_t>(n);
        }
    }
    return units;
}

}  // namespace Tolvar::Text::Utf8
