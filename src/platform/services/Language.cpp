/*
 * Turns languages into their text names and back, and maps locale texts to languages. One static
 * table serves both directions: LanguageName indexes it by enumeration value, and LanguageFromName
 * scans it and casts the matching index back. Locale texts go through a separate table of ISO
 * codes, with Chinese split off first because its script depends on the region or script part.
 * Nothing here changes after initialisation, so call order does not matter.
 */
#include "platform/services/Language.hpp"

#include <utility>

namespace Platform {

const std::array<std::string_view, LanguageCount>& LanguageNames() {
    // The position of a name is its enumeration value, so a new language must go in at the same
    // place here and in the enumeration, with LanguageCount raised to match. For example, index 10
    // is both "English" and Language::English.
    static constexpr std::array<std::string_view, LanguageCount> names = {
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Hindi",      "Unknown"};
    return names;
}

std::string_view LanguageName(Language language) {
    auto index = static_cast<std::int32_t>(language);
    // The enumeration has a signed 32-bit base, so a cast from stored data can hold a negative or
    // too large number; both are caught before the index becomes unsigned.
    if (index < 0 || index >= LanguageCount) return "Unknown";
    return LanguageNames()[static_cast<std::size_t>(index)];
}

std::optional<Language> LanguageFromName(std::string_view name) {
    const auto& names = LanguageNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // "Unknown" is itself in the table, so that text yields Language::Unknown and not an empty
        // result.
        if (names[i] == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

Language LanguageFromLocale(std::string_view locale) {
    // Several codes may share one language: "nb", "nn" and "no" give Norwegian, and "sh", "sr" and
    // "hr" give SerboCroatian. Codes are lower case and compared exactly.
    static constexpr std::pair<std::string_view, Language> codes[] = {
        {"af", Language::Afrikaans},     {"ar", Language::Arabic},        {"eu", Language::Basque},
        {"be", Language::Belarusian},    {"bg", Language::Bulgarian},     {"ca", Language::Catalan},
        {"cs", Language::Czech},         {"da", Language::Danish},        {"nl", Language::Dutch},
        {"en", Language::English},       {"et", Language::Estonian},      {"fo", Language::Faroese},
        {"fi", Language::Finnish},       {"fr", Language::French},        {"de", Language::German},
        {"el", Language::Greek},         {"he", Language::Hebrew},        {"hu", Language::Hungarian},
        {"is", Language::Icelandic},     {"id", Language::Indonesian},    {"it", Language::Italian},
        {"ja", Language::Japanese},      {"ko", Language::Korean},        {"lv", Language::Latvian},
        {"lt", Language::Lithuanian},    {"nb", Language::Norwegian},     {"nn", Language::Norwegian},
        {"no", Language::Norwegian},     {"pl", Language::Polish},        {"pt", Language::Portuguese},
        {"ro", Language::Romanian},      {"ru", Language::Russian},       {"sh", Language::SerboCroatian},
        {"sr", Language::SerboCroatian}, {"hr", Language::SerboCroatian}, {"sk", Language::Slovak},
        {"sl", Language::Slovenian},     {"es", Language::Spanish},       {"sv", Language::Swedish},
        {"th", Language::Thai},          {"tr", Language::Turkish},       {"uk", Language::Ukrainian},
        {"vi", Language::Vietnamese},    {"hi", Language::Hindi}};
    // Keeps what precedes the first separator: "pt_BR" gives "pt". Without a separator the search
    // returns npos and the whole text is the code.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "zh") {
        std::string_view rest = locale.substr(code.size());
        // Prefix tests let an encoding follow the region: "zh_TW.UTF-8" leaves "_TW.UTF-8" and
        // still gives ChineseTraditional.
        if (rest.starts_with("_TW") || rest.starts_with("_HK") || rest.starts_with("-Hant"))
            return Language::ChineseTraditional;
        if (rest.starts_with("_CN") || rest.starts_with("_SG") || rest.starts_with("-Hans"))
            return Language::ChineseSimplified;
        return Language::Chinese;
    }
    for (const auto& [iso, language] : codes) {
        if (iso == code) return language;
    }
    return Language::Unknown;
}

}  // namespace Platform
