// The platform's language enumeration and its name table (a member's name is its text form).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

enum class Language : std::int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

inline constexpr int LanguageCount = 44;

// Names in enumeration order; index = value.
const std::array<std::string_view, LanguageCount>& LanguageNames();

// "Unknown" for a value outside the enumeration.
std::string_view LanguageName(Language language);

// Exact, case-sensitive member name; std::nullopt when no member has it.
std::optional<Language> LanguageFromName(std::string_view name);

// A POSIX locale text such as "ru_RU.UTF-8", "pt_BR" or "zh_TW" to the language; Unknown when unknown.
Language LanguageFromLocale(std::string_view locale);

}  // namespace Platform
