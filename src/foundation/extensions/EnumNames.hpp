// Name tables for enumerations: C++ has no reflection, so every enumeration that is parsed from or
// written as text specializes EnumNames<T> once, beside its declaration:
//
//   template <> struct EnumNames<EValueKey> {
//       static constexpr std::string_view TypeName = "EValueKey";
//       static constexpr std::array<EnumName<EValueKey>, 2> Entries{{{"Total", EValueKey::Total}, ...}};
//   };
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tolvar::Extensions {

template <class T>
struct EnumName {
    std::string_view Name;
    T Value;
};

template <class T>
struct EnumNames;  // specialized per enumeration

template <class T>
concept NamedEnum = requires {
    { EnumNames<T>::TypeName } -> std::convertible_to<std::string_view>;
    EnumNames<T>::Entries.begin();
};

template <NamedEnum T>
std::optional<T> FindEnumByName(std::string_view name) {
    for (const auto& entry : EnumNames<T>::Entries) {
        if (entry.Name == name) return entry.Value;
    }
    return std::nullopt;
}

// The member's name; the number as text for a value without one.
template <NamedEnum T>
std::string EnumToString(T value) {
    for (const auto& entry : EnumNames<T>::Entries) {
        if (entry.Value == value) return std::string(entry.Name);
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace Tolvar::Extensions
