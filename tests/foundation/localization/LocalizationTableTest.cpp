/*
 * Takes tab-separated tables from text to looked-up translations. Parsing is checked alone first,
 * then in a round trip that writes the resources, restarts the word list and reads everything back
 * through a new provider. The last tests read the resources found by the default store instead, so
 * they depend on the texts in the shipped table and fail when those change.
 */
#include "LocalizationFixture.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/localization/LocalizationTable.hpp"

using namespace Tolvar::Localization;

TEST(LocalizationTable, ParsesHeaderRowsAndEscapes) {
    auto table = LocalizationTable::ParseTsv(
        "# comment\r\nKey\tEnglish\tRussian\n\nUi.Shop\tShop\\nnow\tМагазин\r\nUi.Tab\ta\\tb\t\\\\\n");
    EXPECT_EQ(table.Languages, (std::vector<Language>{Language::English, Language::Russian}));
    ASSERT_EQ(table.Entries.size(), 2u);
    EXPECT_EQ(table.Entries[0].Languages, (std::vector<std::string>{"Shop\nnow", "Магазин"}));
    EXPECT_EQ(table.Entries[1].Languages, (std::vector<std::string>{"a\tb", "\\"}));
}

TEST(LocalizationTable, BrokenTablesNameTheLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    // Messages start with the name passed to ParseTsv and a line number counted from 1 with the
    // header included: the second row with key A is on the third line, so it reports t:3. The
    // empty text has no line to name and gives no number.
    const Case cases[] = {
        {"", "t: no header line"},
        {"Id\tEnglish\n", "t:1: the header must be \"Key\" and the language names"},
        {"Key\tKlingon\n", "t:1: \"Klingon\" is not a language"},
        {"Key\tEnglish\nA\tx\ty\n", "t:2: 3 columns, expected 2"},
        {"Key\tEnglish\n\tx\n", "t:2: the key is empty"},
        {"Key\tEnglish\nA\tx\nA\ty\n", "t:3: key \"A\" repeats"},
        {"Key\tEnglish\nA\tx\\q\n", "t:2: unknown escape in \"x\\q\""},
    };
    for (const auto& c : cases) {
        try {
            LocalizationTable::ParseTsv(c.Text, "t");
            ADD_FAILURE() << c.Text;
        } catch (const LocalizationFormatException& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST_F(LocalizationFixture, TableResourcesPutFirstWordsFirst) {
    std::string text = "Key\tEnglish\n";
    // 300 distinct middle words before a new first word would push it past 255 in row order.
    for (int i = 0; i < 300; ++i) text += "Alpha.W" + std::to_string(i) + "\tx\n";
    text += "Omega.End\tlast\n";
    LocalizationTable::ParseTsv(text).WriteResources(*Data);
    // Alpha takes index 0 and Omega index 1 although its row is the last. In row order the 300
    // middle words would come first and Omega would get 301.
    EXPECT_EQ(LocalizationIds::List()[1], "Omega");
    // Without this the lookups could succeed from the word list still in memory, and the written
    // words file would go untested.
    Restart();
    auto provider = std::make_shared<LocalizationDataProvider>(Data);
    // No detector is used here, so the test notifies the provider itself to load the English
    // values.
    provider->OnLanguageChanged(Language::English);
    LocalizationProvider localization(provider, std::make_shared<LocalizationAliasProvider>());
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Omega.End")), "last");
    // The list holds 303 words, so indexes past 255 do occur, and words after the first one have
    // to resolve with them.
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Alpha.W299")), "x");
}

// The resources the build generates from data/Tables/Localization.tsv.
TEST_F(LocalizationFixture, ShippedResourcesHoldEveryKeyInEnglishAndRussian) {
    auto shipped = std::make_shared<LocalizationDataManipulator>(Platform::Files::ResourceStore::Default(), Temp.Path);
    auto provider = std::make_shared<LocalizationDataProvider>(shipped);
    // Stops the test when the resources are missing or nearly empty, because the loop below would
    // pass over an empty set without checking anything.
    ASSERT_GT(provider->KeyCount(), 200u);
    // Sized beforehand to the number of keys, since ReadLanguage fills the vector it is given and
    // returns how many values it read. A file with fewer values would load without an error, so
    // the counts are compared.
    std::vector<std::string> english(provider->KeyCount()), russian(provider->KeyCount());
    EXPECT_EQ(shipped->ReadLanguage(Language::English, english), provider->KeyCount());
    EXPECT_EQ(shipped->ReadLanguage(Language::Russian, russian), provider->KeyCount());
    for (std::size_t i = 0; i < russian.size(); ++i) {
        EXPECT_FALSE(english[i].empty()) << i;
        EXPECT_FALSE(russian[i].empty()) << i;
    }
    // Belarusian is not offered and is replaced by Russian, so the first lookup is in Russian;
    // index 0 then switches to English.
    auto detector = LanguageSettingsDetector({Language::English, Language::Russian}, std::make_shared<LanguageGroups>(),
                                             {provider}, Language::Belarusian);
    LocalizationProvider localization(provider, std::make_shared<LocalizationAliasProvider>());
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Window.Close")), "Закрыть");
    detector.SetLanguage(0);
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Push.Craft.Header")), "Crafting is done");
    // Get returns the placeholder as it stands; filling it in is left to the caller.
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Forge.Axe.Rare")), "Steel axe {0}");
    EXPECT_EQ(localization.Get(LocalizationId::Parse("Manufacture.House")), "House");
}

// The tool the player lacks is named with its grade in one sentence per grade, so that the article
// agrees with the grade's word ("an uncommon tool") and the grade's word is the one its own key shows.
TEST_F(LocalizationFixture, TheMissingToolMessageAgreesWithItsGradeInBothLanguages) {
    auto shipped = std::make_shared<LocalizationDataManipulator>(Platform::Files::ResourceStore::Default(), Temp.Path);
    auto provider = std::make_shared<LocalizationDataProvider>(shipped);
    auto detector = LanguageSettingsDetector({Language::English, Language::Russian}, std::make_shared<LanguageGroups>(),
                                             {provider}, Language::English);
    LocalizationProvider localization(provider, std::make_shared<LocalizationAliasProvider>());
    for (const char* grade : {"Common", "Uncommon", "Rare", "Epic", "Legendary"}) {
        for (int language : {0, 1}) {
            // Index 0 is English and 1 is Russian, in the order given to the detector.
            detector.SetLanguage(language);
            const std::string word = localization.Get(LocalizationId::Parse(std::string("Grade.") + grade));
            const std::string text =
                localization.Get(LocalizationId::Parse(std::string("Message.Required.Tool.") + grade));
            // The space after the word rejects a sentence in which the word carries on with a
            // different ending.
            EXPECT_NE(text.find(word + " "), std::string::npos) << grade << ": " << text;
            if (language != 0) continue;
            // The article goes by the first letter, in lower case: "uncommon" begins with u and
            // gives "You need an uncommon tool for this."
            const bool vowel = std::string("aeiou").find(word.front()) != std::string::npos;
            EXPECT_EQ(text, std::string("You need ") + (vowel ? "an " : "a ") + word + " tool for this.");
        }
    }
}
