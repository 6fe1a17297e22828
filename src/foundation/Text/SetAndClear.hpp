#pragma once
// Hands a builder's text to a label without making a text object (the StringExtensions.SetAndClear
// operation; a free function here because StringExtensions lives in its own library file).
//
// The label gets characters 0 to length - 1 of the builder's cached array; the array is shared (see
// StringFast), so the label copies it before four more arrays of that length are requested.

#include "foundation/Text/StringFast.hpp"

namespace Tolvar::Extensions {

template <class Label>
concept CharArrayLabel = requires(Label& label, const char* chars, int length) { label.SetCharArray(chars, length); };

template <CharArrayLabel Label>
void SetAndClear(Label& text, Text::StringFast& builder) {
  int length = 0;
  const auto chars = builder.ToCharArrayAndClear(length);
  text.SetCharArray(chars.data(), length);
}

}  // namespace Tolvar::Extensions
