#pragma once
// UTF-8 helpers for stored text: decoding never fails, broken bytes become U+FFFD.
//
// Text in the game is UTF-8 `std::string`; where a contract counts characters it counts UTF-16 code
// units, which `Utf16Length` gives. Nothing here allocates unless it returns a new string.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tolvar::Text::Utf8 {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValid(std::string_view text) noexcept;

// Byte count of `text` once every ill-formed subsequence is replaced by U+FFFD (3 bytes each).
std::size_t SanitizedSize(std::string_view text) noexcept;

// Writes the sanitized form of `text` to `out`, which must hold SanitizedSize(text) bytes.
void SanitizeInto(std::string_view text, char* out) noexcept;

// `text` with every ill-formed subsequence replaced by U+FFFD (one per maximal ill-formed subpart).
std::string Sanitize(std::string_view text);

// Number of UTF-16 code units of `text`; an ill-formed subsequence counts as one (its U+FFFD).
int Utf16Length(std::string_view text) noexcept;

}  // namespace Tolvar::Text::Utf8
