// Text utilities shared by all subsystems. Texts are UTF-8; case changes and letter tests apply to
// ASCII letters only (other characters are kept as they are).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/extensions/EnumNames.hpp"

namespace Platform::Ui {
class Label;
}
namespace Tolvar::Text {
class StringFast;
}

namespace Tolvar::Extensions {

enum class StringComparison {
    CurrentCulture,
    CurrentCultureIgnoreCase,
    InvariantCulture,
    InvariantCultureIgnoreCase,
    Ordinal,
    OrdinalIgnoreCase
};

struct StringExtensions {
    static bool IsNullOrEmpty(std::string_view value) { return value.empty(); }
    static bool NotNullOrEmpty(std::string_view value) { return !value.empty(); }
    static std::string UppercaseFirst(std::string_view str);
    static std::string LowercaseFirst(std::string_view str);
    static std::string ToUnixLineEndings(std::string_view str);
    static std::string ToCsv(const std::vector<std::string>& values);
    static std::vector<std::string> ArrayFromCsv(std::string_view values);
    static std::string ToSpacedCamelCase(std::string_view text);
    static std::string ToReadableCamelCase(std::string_view input, std::string_view whitespace);
    static std::string AddDateTime(std::string_view arg);
    static bool ExcelToBool(std::string_view s) { return s == "YES"; }
    static std::string AddPath(std::string_view s, std::string_view path);
    static std::string FileName(std::string_view s);
    static int ToInt(std::string_view self);
    static float ToFloat(std::string_view self);
    static std::string TrimStartWithSequence(std::string_view str, std::string_view sequence, bool includeSequence);
    static std::string TrimEndWithSequence(std::string_view str, std::string_view sequence, bool includeSequence);
    static std::string SubstringFromStartToSequence(std::string_view str, std::string_view sequence,
                                                    bool includeSequence);
    static std::string SubstringFromSequenceToEnd(std::string_view str, std::string_view sequence,
                                                  bool includeSequence);
    static bool Contains(std::string_view self, std::string_view value, StringComparison comparison);
    static std::string ToYesNo(bool value) { return value ? "Yes" : "No"; }
    static std::string TrimWhitespaces(std::string_view value);
    // Composite format: "{0}", "{1}", ... replaced by the values; "{{" and "}}" stand for braces.
    static std::string FormatFrom(std::string_view self, const std::vector<std::string>& values);
    // Gives the label the builder's text through its cached exact-length array and empties the builder.
    static void SetAndClear(Platform::Ui::Label& text, Text::StringFast& builder);

    // Empty or one-character text: T's member of value 0. Otherwise the member of exactly that name;
    // an unknown name fails with std::invalid_argument.
    template <NamedEnum T>
    static T ToEnum(std::string_view s) {
        if (s.size() < 2) return T{};
        if (auto value = FindEnumByName<T>(s)) return *value;
        throw std::invalid_argument("Requested value '" + std::string(s) + "' was not found.");
    }

    template <NamedEnum T>
    static T ToEnumT(std::string_view valueToParse) {
        if (auto value = FindEnumByName<T>(valueToParse)) return *value;
        throw std::invalid_argument("No such value '" + std::string(valueToParse) + "' in enum " +
                                    std::string(EnumNames<T>::TypeName));
    }

    template <NamedEnum T>
    static bool TryParseToEnum(std::string_view value, T& res) {
        auto found = FindEnumByName<T>(value);
        if (found) res = *found;
        return found.has_value();
    }
};

}  // namespace Tolvar::Extensions
