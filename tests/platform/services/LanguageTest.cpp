/*
 * Checks the language table, the mapping from locale texts to languages, and the device facts that
 * use that mapping. The facts are process-wide state: Reset discards what is held, Set replaces it
 * and Current reads it. Tests that change the environment therefore reset before reading.
 */
#include <gtest/gtest.h>

#include "platform/services/DeviceFacts.hpp"
#include "platform/services/Language.hpp"

using Platform::Language;

TEST(Language, NameTableMatchesTheEnumeration) {
    EXPECT_EQ(Platform::LanguageName(Language::Afrikaans), "Afrikaans");
    EXPECT_EQ(Platform::LanguageName(Language::English), "English");
    // Fixed numbers pin the enumeration, so inserting or reordering a language shows up here even
    // if the names still agree.
    EXPECT_EQ(static_cast<int>(Language::English), 10);
    EXPECT_EQ(static_cast<int>(Language::Russian), 30);
    EXPECT_EQ(static_cast<int>(Language::Hindi), 42);
    EXPECT_EQ(Platform::LanguageName(Language::Unknown), "Unknown");
    // A value outside the table falls back to Unknown.
    EXPECT_EQ(Platform::LanguageName(static_cast<Language>(99)), "Unknown");
    for (int i = 0; i < Platform::LanguageCount; ++i) {
        auto language = static_cast<Language>(i);
        // The round trip also catches two languages sharing a name, since one name cannot map back
        // to both.
        EXPECT_EQ(Platform::LanguageFromName(Platform::LanguageName(language)), language);
    }
    // Names are matched with their exact case.
    EXPECT_FALSE(Platform::LanguageFromName("english").has_value());
}

TEST(Language, LocaleTextsMapToLanguages) {
    struct Case {
        const char* Locale;
        Language Expected;
    };
    // The region matters for Chinese: TW gives Traditional, CN gives Simplified, and a bare zh
    // gives the general entry. The encoding after the dot does not change the result.
    for (auto [locale, expected] :
         {Case{"ru_RU.UTF-8", Language::Russian}, Case{"en_US", Language::English},
          Case{"uk_UA.UTF-8", Language::Ukrainian}, Case{"zh_TW.UTF-8", Language::ChineseTraditional},
          Case{"zh_CN", Language::ChineseSimplified}, Case{"zh", Language::Chinese}, Case{"nb_NO", Language::Norwegian},
          Case{"xx_YY", Language::Unknown}, Case{"", Language::Unknown}}) {
        EXPECT_EQ(Platform::LanguageFromLocale(locale), expected) << locale;
    }
}

TEST(DeviceFacts, SystemLanguageComesFromTheLocaleEnvironmentAndCanBeSet) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    Platform::Services::Device::Reset();
    EXPECT_EQ(Platform::Services::Device::Current().SystemLanguage, Language::German);
    // The C locale names no language. The two other variables are removed so that they cannot
    // supply one.
    setenv("LC_ALL", "C", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    Platform::Services::Device::Reset();
    EXPECT_EQ(Platform::Services::Device::Current().SystemLanguage, Language::Unknown);
    unsetenv("LC_ALL");

    Platform::Services::DeviceFacts facts;
    facts.SystemLanguage = Language::Russian;
    facts.SystemMemorySize = 768;
    Platform::Services::Device::Set(facts);
    EXPECT_EQ(Platform::Services::Device::Current().SystemLanguage, Language::Russian);
    EXPECT_EQ(Platform::Services::Device::Current().SystemMemorySize, 768);
    // Drops the facts set by hand, so tests that run later in this process do not see them.
    Platform::Services::Device::Reset();
}
