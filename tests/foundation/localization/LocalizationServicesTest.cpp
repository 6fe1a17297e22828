/*
 * Runs the localization chain from files on disk to looked-up texts. SetUp writes keys, words and
 * language files through the manipulator, a restart drops the word list in memory, and the data
 * provider then builds its state from the files. A detector picks a language and passes it to its
 * listeners in order, and once the data provider has taken it, lookups answer in that language.
 * The word list is static and ids hold indexes into it, so ids are parsed after the provider has
 * been built. Later tests cover time texts, plural forms and language names, which need little or
 * none of this chain.
 */
#include "LocalizationFixture.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/localization/NumericForms.hpp"
#include "platform/files/FileIo.hpp"

using namespace Tolvar::Localization;

namespace {
// Keeps every notification in order, repeats included, so a test can see how often listeners were
// told and whether a change was taken back.
struct Recorder final : IOnLanguageChangedListener {
    std::vector<Language> Heard;
    void OnLanguageChanged(Language newLanguage) override { Heard.push_back(newLanguage); }
};

// SetUp chooses no language itself; a test does that by making a detector, whose constructor
// notifies the start language.
class LocalizationServices : public LocalizationFixture {
protected:
    // Three keys; the Russian file has only two values, German has one too many.
    void SetUp() override {
        std::vector<LocalizationTableEntry> table = {{"Window.Close", {"Close", "Закрыть"}},
                                                     {"Window.Back", {"Back", "Назад"}},
                                                     {"Sign.Gate", {"Meadow gate.", ""}}};
        std::vector<LocalizationId> keys;
        std::map<Language, std::vector<std::string>> values;
        // The languages are given in the column order of the rows, so "Close" goes to English and
        // "Закрыть" to Russian. Parsing also fills the static word list, which is why WriteWords
        // can take its words from there afterwards.
        Data->Parse(table, {Language::English, Language::Russian}, keys, values, true);
        Data->WriteKeys(keys);
        Data->WriteWords(LocalizationIds::List());
        Data->WriteLanguage(Language::English, values[Language::English]);
        // Written by hand instead of from the parsed values, so that the file is one value short:
        // Sign.Gate, the third key, gets none.
        Data->WriteLanguage(Language::Russian, {"Закрыть", "Назад"});
        // Four values against three keys make loading German throw, which the failure tests below
        // rely on.
        Data->WriteLanguage(Language::German, {"a", "b", "c", "d"});
        // Has to come after the writes, which still need the word list, and before the provider,
        // which must get its words from the file and not from what parsing left in memory.
        Restart();
        Provider = std::make_shared<LocalizationDataProvider>(Data);
        Localization = std::make_shared<LocalizationProvider>(Provider, std::make_shared<LocalizationAliasProvider>());
    }

    // Provider stands before Heard in the listener list, so when a language file cannot be loaded
    // the exception comes before Heard is told of that language.
    std::unique_ptr<LanguageSettingsDetector> Detector(std::vector<Language> offered, Language system) {
        return std::make_unique<LanguageSettingsDetector>(
            std::move(offered), std::make_shared<LanguageGroups>(),
            std::vector<std::shared_ptr<IOnLanguageChangedListener>>{Provider, Heard}, system);
    }

    std::shared_ptr<LocalizationDataProvider> Provider;
    std::shared_ptr<LocalizationProvider> Localization;
    // Shared by all detectors of one test, so its list goes on growing when a second detector is
    // made.
    std::shared_ptr<Recorder> Heard = std::make_shared<Recorder>();
};
}  // namespace

TEST_F(LocalizationServices, StartLanguageComesFromTheSystemLanguageThroughTheGroups) {
    struct Case {
        std::vector<Language> Offered;
        Language System;
        Language Expected;
    };
    // Ukrainian gives Russian where Russian is offered, but English where the offer is English and
    // German. An unknown system language gives English too. The last row shows that this fallback
    // does not depend on the offer: French with only Russian offered still gives English.
    const Case cases[] = {
        {{Language::English, Language::Russian}, Language::Unknown, Language::English},
        {{Language::English, Language::Russian}, Language::Ukrainian, Language::Russian},
        {{Language::English, Language::Russian}, Language::Belarusian, Language::Russian},
        {{Language::English, Language::German}, Language::Ukrainian, Language::English},
        {{Language::English, Language::Russian}, Language::Dutch, Language::English},
        {{Language::English, Language::German}, Language::Danish, Language::German},
        {{Language::Russian}, Language::French, Language::English},
    };
    LanguageGroups groups;
    for (const auto& c : cases) EXPECT_EQ(groups.FindSubstitution(c.Offered, c.System), c.Expected);
    auto detector = Detector({Language::English, Language::Russian}, Language::Ukrainian);
    EXPECT_EQ(detector->CurrentLanguage(), Language::Russian);
    // Construction notifies once, and with the substituted language, not with the system language
    // Ukrainian.
    EXPECT_EQ(Heard->Heard, std::vector<Language>{Language::Russian});
}

TEST_F(LocalizationServices, LookupAndTheNotFoundMessage) {
    auto detector = Detector({Language::English, Language::Russian}, Language::English);
    LocalizationId close = LocalizationId::Parse("Window.Close");
    EXPECT_TRUE(Localization->Has(close));
    EXPECT_EQ(Localization->Get(close), "Close");
    // Filled beforehand to show that a failed TryGet overwrites the text with an empty one instead
    // of leaving it alone.
    std::string text = "x";
    EXPECT_FALSE(Localization->TryGet(LocalizationId::None(), text));
    EXPECT_EQ(text, "");
    try {
        Localization->Get(LocalizationId::None());
        ADD_FAILURE();
    } catch (const LocalizationNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Localization key with \"<NULL>\" (maybe) was not found! ID:0");
        EXPECT_EQ(error.Id, LocalizationId::None());
    }
    // Create adds a word that the files do not hold. The table's words took indexes 0 to 4 in row
    // order (Window, Close, Back, Sign, Gate), so Title becomes 5 and the id prints as 0.1.5.
    LocalizationId unknown = LocalizationId::Create(close, "Title");
    try {
        Localization->Get(unknown);
        ADD_FAILURE();
    } catch (const LocalizationNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Localization key with \"Window.Close.Title\" (maybe) was not found! ID:0.1.5");
    }
}

TEST_F(LocalizationServices, StepsThroughOfferedLanguagesAndNotifiesEverySet) {
    auto detector = Detector({Language::English, Language::Russian, Language::German}, Language::English);
    // Setting the language that is already current is not skipped: the listeners hear English a
    // second time after the construction.
    detector->SetCurrentLanguage(Language::English);
    EXPECT_EQ(Heard->Heard, (std::vector<Language>{Language::English, Language::English}));
    // Before the first comes the last: German, whose values file is broken, so the language stays.
    EXPECT_THROW(detector->PreviousLanguage(), LocalizationFormatException);
    EXPECT_EQ(detector->CurrentLanguage(), Language::English);

    // With two loadable languages the wrap can be followed both ways: back from index 0 goes to
    // index 1, and forward from index 1 goes to index 0.
    auto two = Detector({Language::English, Language::Russian}, Language::English);
    two->PreviousLanguage();
    EXPECT_EQ(two->CurrentLanguage(), Language::Russian);
    two->NextLanguage();
    EXPECT_EQ(two->CurrentLanguage(), Language::English);
}

TEST_F(LocalizationServices, FewerValuesLeaveTheMissingKeysMissing) {
    auto detector = Detector({Language::English, Language::Russian}, Language::English);
    LocalizationId gate = LocalizationId::Parse("Sign.Gate");
    EXPECT_EQ(Localization->Get(gate), "Meadow gate.");
    detector->NextLanguage();
    EXPECT_EQ(detector->CurrentLanguage(), Language::Russian);
    EXPECT_EQ(Localization->Get(LocalizationId::Parse("Window.Back")), "Назад");
    // The shorter Russian file must also remove the English text of this key. If the old value
    // stayed, the lookup would return "Meadow gate." while the language is Russian.
    EXPECT_FALSE(Localization->Has(gate));
    EXPECT_THROW(Localization->Get(gate), LocalizationNotFoundException);
    detector->NextLanguage();
    EXPECT_EQ(detector->CurrentLanguage(), Language::English);
    EXPECT_EQ(Localization->Get(gate), "Meadow gate.");
}

TEST_F(LocalizationServices, SetLanguageChecksTheIndex) {
    auto detector = Detector({Language::English, Language::Russian}, Language::English);
    // One step outside the range 0 to 1 on either side. The index is checked before anything
    // changes, so the language is still English after both attempts.
    for (int index : {-1, 2}) {
        try {
            detector->SetLanguage(index);
            ADD_FAILURE();
        } catch (const LanguageSettingsException& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Language index [" + std::to_string(index) + "] exceeds available languages [0,1]!");
        }
    }
    EXPECT_EQ(detector->CurrentLanguage(), Language::English);
    detector->SetLanguage(1);
    EXPECT_EQ(detector->CurrentLanguageIndex(), 1);
    EXPECT_EQ(Provider->Current(), Language::Russian);
}

TEST_F(LocalizationServices, FailedLoadKeepsThePreviousLanguageAndItsTexts) {
    auto detector = Detector({Language::English, Language::German, Language::French}, Language::English);
    EXPECT_THROW(detector->SetCurrentLanguage(Language::German), LocalizationFormatException);
    EXPECT_EQ(detector->CurrentLanguage(), Language::English);
    EXPECT_EQ(Provider->Current(), Language::English);
    // The values of a new file may replace the loaded ones only once their number has been
    // accepted; otherwise "a" from the German file would show up here.
    EXPECT_EQ(Localization->Get(LocalizationId::Parse("Window.Close")), "Close");
    // SetUp writes no French file, and a missing file fails with the same exception type as one
    // with too many values.
    EXPECT_THROW(detector->SetCurrentLanguage(Language::French), LocalizationFormatException);
    EXPECT_EQ(detector->CurrentLanguage(), Language::English);
    // A repeated notification of the loaded language reads nothing.
    std::filesystem::remove(File("English.txt"));
    // With the file gone a second read would throw, as it did for French.
    EXPECT_NO_THROW(detector->SetCurrentLanguage(Language::English));
}

// A listener after the data provider that throws: the language stays, and the data provider, already on
// the new language, goes back to the old one, so lookups give the old language's texts again.
TEST_F(LocalizationServices, AThrowingListenerRestoresTheLanguageAndTheDataProvider) {
    // Refuse starts as Unknown, so the English notification from the detector's constructor
    // passes; the test arms the listener afterwards.
    struct Throwing final : IOnLanguageChangedListener {
        Language Refuse = Language::Unknown;
        void OnLanguageChanged(Language newLanguage) override {
            if (newLanguage == Refuse) throw std::runtime_error("listener refused");
        }
    };
    auto throwing = std::make_shared<Throwing>();
    // Built without the helper because the throwing listener has to come last: the other two have
    // already accepted the language when it refuses.
    LanguageSettingsDetector detector({Language::English, Language::Russian}, std::make_shared<LanguageGroups>(),
                                      {Provider, Heard, throwing}, Language::English);
    const LocalizationId close = LocalizationId::Parse("Window.Close");
    throwing->Refuse = Language::Russian;
    EXPECT_THROW(detector.NextLanguage(), std::runtime_error);
    EXPECT_EQ(detector.CurrentLanguage(), Language::English);
    EXPECT_EQ(Provider->Current(), Language::English);
    EXPECT_EQ(Localization->Get(close), "Close");
    // English from the construction, Russian from the attempt, and English again from the way
    // back, which therefore reaches Heard as an ordinary notification.
    EXPECT_EQ(Heard->Heard, (std::vector<Language>{Language::English, Language::Russian, Language::English}));

    // Once the listener accepts, the change goes through; a start language that fails has nothing to
    // go back to and leaves the listeners where they are.
    throwing->Refuse = Language::Unknown;
    detector.NextLanguage();
    EXPECT_EQ(Localization->Get(close), "Закрыть");
    throwing->Refuse = Language::English;
    EXPECT_THROW(LanguageSettingsDetector({Language::English}, std::make_shared<LanguageGroups>(), {Provider, throwing},
                                          Language::English),
                 std::runtime_error);
    // Provider was on Russian before that constructor ran, so English here shows that it was
    // notified and then not moved back.
    EXPECT_EQ(Provider->Current(), Language::English);
}

// Nothing composes a time yet: each form hands back what the shared builder holds and empties it.
TEST(TimeLocalization, BothFormsReturnTheSharedBuilderTextAndClearIt) {
    using Tolvar::Text::StringFast;
    // A null provider is enough, since neither form looks up a text.
    TimeLocalizationProvider time(nullptr);
    // The builder is shared by the whole process and may still hold text from elsewhere, so it is
    // cleared before use.
    StringFast::Shared().Clear().Append("12 min");
    // The number does not choose the text: "12 min" comes back because it was put into the
    // builder, not because 720 was converted.
    EXPECT_EQ(time.GetTimeString(720), "12 min");
    EXPECT_TRUE(StringFast::Shared().IsEmpty());
    StringFast::Shared().Append("3 sec");
    const std::span<char> chars = time.GetTime(3);
    // Copied into a string before the shared builder is written again, because a span does not own
    // its characters.
    EXPECT_EQ(std::string(chars.begin(), chars.end()), "3 sec");
    EXPECT_TRUE(StringFast::Shared().IsEmpty());
    EXPECT_EQ(time.GetTimeString(0), "");
}

TEST_F(LocalizationFixture, AWordListThatDisagreesWithTheWordsFileIsRefused) {
    Data->WriteWords({"Window", "Close"});
    Data->WriteKeys({});
    // The list in memory may be a beginning of the file's list. Window matches index 0 of the
    // file, so the provider accepts it and adds Close, which makes two words.
    LocalizationIds::Add("Window");
    EXPECT_NO_THROW(LocalizationDataProvider{Data});
    EXPECT_EQ(LocalizationIds::List().size(), 2u);
    Restart();
    // Here index 0 holds Other in memory and Window in the file. Ids refer to words by index, so
    // accepting both would make the same id mean different words.
    LocalizationIds::Add("Other");
    EXPECT_THROW(LocalizationDataProvider{Data}, LocalizationFormatException);
}

TEST(NumericForms, EnglishAndRussianForms) {
    EnglishNumericLanguage english;
    EXPECT_EQ(english.GetFormType(1), "1");
    EXPECT_EQ(english.GetFormType(0), "2");
    // A fractional argument selects an overload whose result compares with a number, not with a
    // word; 1.005 still counts as the first form.
    EXPECT_EQ(english.GetFormType(1.005), 1);
    RussianNumericLanguage russian;
    // The Russian form goes by the last digit unless the last two digits are 11 to 14: 21 and 101
    // take the first form and 22 the second, while 11, 12, 14 and 111 take the third. The sign
    // does not matter, so -21 behaves like 21.
    for (int value : {1, 21, 101}) EXPECT_EQ(russian.GetFormType(value), "1") << value;
    for (int value : {2, 3, 4, 22}) EXPECT_EQ(russian.GetFormType(value), "2") << value;
    for (int value : {0, 5, 11, 12, 14, 20, 111}) EXPECT_EQ(russian.GetFormType(value), "3") << value;
    EXPECT_EQ(russian.GetFormType(-21), "1");
}

TEST_F(LocalizationServices, PluralKeysAppendTheFormWord) {
    auto detector = Detector({Language::English, Language::Russian}, Language::English);
    LocalizationNumericForm forms(
        Localization, {std::make_shared<EnglishNumericLanguage>(), std::make_shared<RussianNumericLanguage>()});
    // The forms object is not among the detector's listeners, so it has not been told a language
    // yet and refuses to choose a form.
    EXPECT_THROW(forms.Get(LocalizationId::Parse("Window"), 1), std::logic_error);
    // Neither of the two rules is for Japanese, yet a form word is still appended. The table has
    // no Window.2, so the lookup fails and the exception's Id shows which key was built.
    forms.OnLanguageChanged(Language::Japanese);
    try {
        forms.Get(LocalizationId::Parse("Window"), 2);
        ADD_FAILURE();
    } catch (const LocalizationNotFoundException& error) {
        EXPECT_EQ(LocalizationIds::ToString(error.Id), "Window.2");
    }
    // Two rules for the same language are refused at construction, since it would be unclear which
    // of them decides.
    EXPECT_THROW(LocalizationNumericForm(Localization, {std::make_shared<EnglishNumericLanguage>(),
                                                        std::make_shared<EnglishNumericLanguage>()}),
                 std::invalid_argument);
    LocalizationDatabase database({Language::English, Language::Russian});
    EXPECT_EQ(database.Languages().size(), 2u);
    try {
        database.IdParts();
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Look at LocalizationIdDrawer");
    }
}

#include "foundation/localization/LocalizationBehaviour.hpp"
#include "platform/scene/SceneManager.hpp"

TEST(LocalizationBehaviour, ForwardsNothingWhileNotInitialized) {
    Platform::SceneManager scenes;
    auto& object = scenes.CreateGameObject("Sign");
    // Nothing initializes the component after it is added, so both calls have to return without
    // passing anything on.
    auto& part = object.AddComponent<LocalizationBehaviour>();
    EXPECT_NO_THROW(part.OnLanguageChanged(Language::Russian));
    EXPECT_NO_THROW(part.SetKey("Sign.Gate"));
    object.Destroy();
}

TEST(LanguageNames, ParseAndPrintByMemberName) {
    using Tolvar::Extensions::StringExtensions;
    // Starts on a different member, so a parse that reports success without writing its result
    // would be noticed.
    Language parsed = Language::Unknown;
    EXPECT_TRUE(StringExtensions::TryParseToEnum("Russian", parsed));
    EXPECT_EQ(parsed, Language::Russian);
    EXPECT_EQ(StringExtensions::ToEnumT<Language>("ChineseTraditional"), Language::ChineseTraditional);
    // Names are matched with their case, and this form throws on a mismatch instead of returning
    // false.
    EXPECT_THROW(StringExtensions::ToEnumT<Language>("russian"), std::invalid_argument);
    EXPECT_EQ(Tolvar::Extensions::EnumToString(Language::Hindi), "Hindi");
    EXPECT_EQ(Tolvar::Extensions::EnumToString(Language::Afrikaans), "Afrikaans");
}
