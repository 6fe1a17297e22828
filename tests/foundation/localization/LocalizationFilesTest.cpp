#include "LocalizationFixture.hpp"
#include "platform/files/FileIo.hpp"

using namespace Tolvar::Localization;
using Platform::Files::ReadWholeText;
using Platform::Files::WriteFileAtomic;

TEST_F(LocalizationFixture, IdsShareOneWordListAndShowUnknownParts) {
    LocalizationId shop = LocalizationId::Create("Ui", "Shop");
    EXPECT_EQ(shop.A, 0x10002u);
    EXPECT_EQ(shop.B, 0u);
    EXPECT_EQ(LocalizationIds::List(), (std::vector<std::string>{"Ui", "Shop"}));
    EXPECT_EQ(LocalizationId::Create("Ui", "Shop"), shop);
    EXPECT_EQ(LocalizationIds::List().size(), 2u);
    EXPECT_EQ(LocalizationIds::ToString(shop), "Ui.Shop");
    EXPECT_EQ(LocalizationIds::ToNumbers(shop), "0.1");
    EXPECT_EQ(LocalizationIds::ToString(LocalizationId::None()), "<NULL>");
    EXPECT_EQ(LocalizationIds::ToNumbers(LocalizationId::None()), "0");
    LocalizationIds::Add("Third");
    LocalizationId unknown = shop;
    Tolvar::Identifier::DoubleIdExtensions::SetPart(unknown.A, unknown.B, 1, 40);
    EXPECT_EQ(LocalizationIds::ToString(unknown), "Ui.?[40]?");
    EXPECT_EQ(unknown.ToString(), "Ui.?[40]?");
    EXPECT_EQ(LocalizationId::None().ToString(), "<NULL>");
    EXPECT_EQ(LocalizationIds::GetListSafe(-1), "?[-1]?");
    LocalizationId longer = LocalizationId::Create(shop, "Title");
    EXPECT_EQ(longer.Length(), 3);
    EXPECT_TRUE(longer.Contains(shop));
    EXPECT_EQ(LocalizationId::Parse("Ui.Shop.Title"), longer);
    EXPECT_ANY_THROW(LocalizationId::Parse("Ui.Missing"));
    std::vector<std::string> none;
    try {
        LocalizationId::Create(std::span<const std::string>(none));
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Array are empty!");
    }
    std::vector<std::string> nine(9, "Ui");
    try {
        LocalizationId::Create(std::span<const std::string>(nine));
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Array exceeds size 9 of LocalizationId 8!");
    }
}

TEST_F(LocalizationFixture, EmptyingTheWordListForgetsParsedTexts) {
    LocalizationId::Create("Ui", "Shop");
    EXPECT_EQ(LocalizationIds::ToNumbers(LocalizationId::Parse("Ui.Shop")), "0.1");
    LocalizationIds::ClearList();
    EXPECT_ANY_THROW(LocalizationId::Parse("Ui.Shop"));
    LocalizationId::Create("Shop", "Ui");
    EXPECT_EQ(LocalizationIds::ToNumbers(LocalizationId::Parse("Ui.Shop")), "1.0");
}

TEST_F(LocalizationFixture, WriterOutputIsByteExact) {
    std::vector<LocalizationTableEntry> table = {{"Ui.Shop", {"Shop", "Магазин"}}, {"Ui..Close", {"Close", ""}}};
    std::vector<LocalizationId> keys;
    std::map<Language, std::vector<std::string>> values;
    Data->Parse(table, {Language::English, Language::Russian}, keys, values, true);
    ASSERT_EQ(keys.size(), 2u);
    // The empty piece between two dots is a word of its own.
    EXPECT_EQ(LocalizationIds::List(), (std::vector<std::string>{"Ui", "Shop", "", "Close"}));
    EXPECT_EQ(keys[1].Length(), 3);
    Data->WriteKeys(keys);
    Data->WriteWords(LocalizationIds::List());
    Data->WriteLanguage(Language::English, values[Language::English]);
    Data->WriteLanguage(Language::Russian, values[Language::Russian]);

    EXPECT_EQ(ReadWholeText(File("words.txt")), std::string("\xEF\xBB\xBFW\0Ui\0Shop\0\0Close\0", 20));
    EXPECT_EQ(ReadWholeText(File("English.txt")), std::string("\xEF\xBB\xBFL\0Shop\0Close\0", 16));
    EXPECT_EQ(ReadWholeText(File("Russian.txt")), std::string("\xEF\xBB\xBFL\0Магазин\0\0", 21));
    std::string keyBytes = ReadWholeText(File("keys.txt"));
    ASSERT_EQ(keyBytes.size(), 32u);
    EXPECT_EQ(keyBytes.substr(0, 16),
              std::string("\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16));
}

TEST_F(LocalizationFixture, RoundTripThroughTheReaders) {
    std::vector<LocalizationTableEntry> table = {{"Window.Close", {"Close", "Закрыть"}},
                                                 {"Window.Back", {"Back", "Назад"}},
                                                 {"Push.Craft.Header", {"Crafting is done", "Готово"}}};
    std::vector<LocalizationId> keys;
    std::map<Language, std::vector<std::string>> values;
    Data->Parse(table, {Language::English, Language::Russian}, keys, values, true);
    Data->WriteKeys(keys);
    Data->WriteWords(LocalizationIds::List());
    Data->WriteLanguage(Language::English, values[Language::English]);
    Data->WriteLanguage(Language::Russian, values[Language::Russian]);
    auto words = LocalizationIds::List();

    Restart();
    std::vector<LocalizationId> readKeys{LocalizationId{}};
    Data->ReadKeys(readKeys);
    EXPECT_EQ(readKeys, keys);
    std::vector<std::string> readWords;
    Data->ReadWords(readWords);
    EXPECT_EQ(readWords, words);
    std::vector<std::string> russian(3, "old");
    EXPECT_EQ(Data->ReadLanguage(Language::Russian, russian), 3u);
    EXPECT_EQ(russian, values[Language::Russian]);
}

TEST_F(LocalizationFixture, MissingAndBrokenFiles) {
    std::vector<LocalizationId> keys{LocalizationId{}};
    Data->ReadKeys(keys);
    EXPECT_TRUE(keys.empty());
    std::vector<std::string> words;
    Data->ReadWords(words);
    EXPECT_TRUE(words.empty());
    std::vector<std::string> values(2, "kept");
    EXPECT_THROW(Data->ReadLanguage(Language::English, values), LocalizationFormatException);

    WriteFileAtomic(File("keys.txt"), std::string_view());
    Data->ReadKeys(keys);
    EXPECT_TRUE(keys.empty());
    WriteFileAtomic(File("English.txt"), std::string_view("\xEF\xBB\xBFL\0", 5));
    EXPECT_EQ(Data->ReadLanguage(Language::English, values), 0u);
    EXPECT_EQ(values[0], "kept");
    // Without the byte-order mark the header reads alike.
    WriteFileAtomic(File("English.txt"), std::string_view("L\0a\0", 4));
    EXPECT_EQ(Data->ReadLanguage(Language::English, values), 1u);
    EXPECT_EQ(values[0], "a");

    struct Case {
        const char* File;
        std::string Bytes;
    };
    const Case broken[] = {
        {"keys.txt", std::string(17, '\x01')},
        {"words.txt", std::string("\xEF\xBB\xBFW\0Ui\0Sho", 11)},
        {"words.txt", std::string("\xEF\xBB\xBFW", 4)},
        {"words.txt", std::string()},
        {"English.txt", std::string()},
        {"English.txt", std::string("\xEF\xBB\xBFL\0a\0b\0c\0", 11)},
        {"English.txt", std::string("\xEF\xBB\xBFL\0a\0b", 8)},
    };
    for (const auto& c : broken) {
        WriteFileAtomic(File(c.File), c.Bytes);
        std::vector<LocalizationId> k;
        std::vector<std::string> w, v(2);
        EXPECT_THROW(
            {
                Data->ReadKeys(k);
                Data->ReadWords(w);
                Data->ReadLanguage(Language::English, v);
            },
            LocalizationFormatException)
            << c.File << " " << c.Bytes.size();
        std::filesystem::remove(File(c.File));
    }
    WriteFileAtomic(File("words.txt"), std::string_view());
    try {
        std::vector<std::string> w;
        Data->ReadWords(w);
        ADD_FAILURE() << "an empty words file was read";
    } catch (const LocalizationFormatException& error) {
        EXPECT_STREQ(error.what(), "Localization resource \"Localization/words\" is empty: it has no header");
    }
    std::filesystem::remove(File("words.txt"));
    // A 17-byte keys file keeps the complete pair before failing.
    WriteFileAtomic(File("keys.txt"), std::string(17, '\x01'));
    EXPECT_THROW(Data->ReadKeys(keys), LocalizationFormatException);
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(LocalizationFixture, WritersRefuseZeroBytesAndKeepTheOldFile) {
    Data->WriteLanguage(Language::English, {"fine"});
    EXPECT_THROW(Data->WriteLanguage(Language::English, {std::string("a\0b", 3)}), LocalizationFormatException);
    EXPECT_EQ(ReadWholeText(File("English.txt")), std::string("\xEF\xBB\xBFL\0fine\0", 10));
}

TEST_F(LocalizationFixture, SingleLanguageTableEmptiesTheWordListFirst) {
    LocalizationIds::Add("Stale");
    std::vector<LocalizationId> keys;
    std::vector<std::string> values;
    Data->Parse({{"A.B", "ab"}, {"A.C", "ac"}}, keys, values);
    EXPECT_EQ(LocalizationIds::List(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(values, (std::vector<std::string>{"ab", "ac"}));
    EXPECT_EQ(LocalizationIds::ToString(keys[1]), "A.C");
}

#include "foundation/localization/ResourceLocalizationDataOld.hpp"

TEST_F(LocalizationFixture, OldFormatLoadsPairsAndLowerCaseValueFiles) {
    ResourceLocalizationDataOld old(Platform::Files::ResourceStore({Temp.Path}));
    old.LoadKeys();
    EXPECT_TRUE(old.Keys().empty());
    WriteFileAtomic(File("keys"), std::string_view("Ui.Shop\0u1\0Ui.Close\0u2\0", 23));
    WriteFileAtomic(File("english"), std::string_view("Shop\0Close\0", 11));
    old.LoadKeys();
    old.LoadLanguage(Language::English);
    EXPECT_EQ(old.Keys().at("Ui.Close"), 1);
    EXPECT_EQ(old.Uids().at("u1"), 0);
    EXPECT_EQ(old.Values(), (std::vector<std::string>{"Shop", "Close"}));
    EXPECT_THROW(old.Has("Ui.Shop"), std::logic_error);
    EXPECT_THROW(old.Get("Ui.Shop"), std::logic_error);
    EXPECT_THROW(old.LoadLanguage(Language::Russian), LocalizationFormatException);
    WriteFileAtomic(File("english"), std::string_view("a\0b\0c\0", 6));
    EXPECT_THROW(old.LoadLanguage(Language::English), LocalizationFormatException);
    WriteFileAtomic(File("keys"), std::string_view("Ui.Shop\0u1\0Ui", 13));
    EXPECT_THROW(old.LoadKeys(), LocalizationFormatException);
}
