// The platform's language enumeration as the game names it; a member's name names its values file.
#pragma once

#include "foundation/Extensions/EnumNames.hpp"
#include "platform/services/Language.hpp"

#include <array>

namespace Tolvar::Localization {
using Language = Platform::Language;
}

// Specialized outside Tolvar::Localization, because a specialization must stand in a namespace
// that encloses the primary template.
template <>
struct Tolvar::Extensions::EnumNames<Platform::Language> {
    static constexpr std::string_view TypeName = "Language";
    // Filled by a lambda that runs at compile time, so there is no start-up cost or initialization
    // order to mind.
    static constexpr std::array<EnumName<Platform::Language>, Platform::LanguageCount> Entries = [] {
        std::array<EnumName<Platform::Language>, Platform::LanguageCount> entries{};
        // The order matters: a name's position is its enumerator's value, so English at index 10
        // is paired with the value 10. A name missing at the end would leave an empty text, and a
        // surplus one would not compile.
        constexpr std::array<std::string_view, Platform::LanguageCount> names = {
            "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
            "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
            "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
            "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
            "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
            "ChineseSimplified", "ChineseTraditional", "Hindi", "Unknown"};
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {names[i], static_cast<Platform::Language>(i)};
        return entries;
    }();
};
