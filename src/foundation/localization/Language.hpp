// The platform's language enumeration as the game names it; a member's name names its values file.
#pragma once

#include <array>

#include "foundation/extensions/EnumNames.hpp"
#include "platform/services/Language.hpp"

namespace Tolvar::Localization {
using Language = Platform::Language;
}

template <>
struct Tolvar::Extensions::EnumNames<Platform::Language> {
    static constexpr std::string_view TypeName = "Language";
    // The platform's own name table, paired with the values.
    static inline const std::array<EnumName<Platform::Language>, Platform::LanguageCount> Entries = [] {
        std::array<EnumName<Platform::Language>, Platform::LanguageCount> entries{};
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = {Platform::LanguageNames()[i], static_cast<Platform::Language>(i)};
        return entries;
    }();
};
