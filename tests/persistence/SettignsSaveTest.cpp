// The "Settings" record: its three bytes, version and short-record errors, and what loading it does to
// the language, the sound switches and the settings window's values.

#include <gtest/gtest.h>

#include "audio/SoundContext.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/SettignsSave.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Checks the settings record first as bare bytes, then through a save and a load on an in-memory
// stream. A two-language stub and a real presenter hold the live values: Save takes them from
// there and Load puts them back. The tests therefore change both between the two calls, to see
// what the record itself brought. The fixture builds them anew for each test.
class TwoLanguages final : public Tolvar::Localization::ILocalizationLanguageSettings {
public:
    const std::vector<Tolvar::Localization::Language>& AvailableLanguages() const override { return _languages; }
    Tolvar::Localization::Language CurrentLanguage() const override { return _languages[Index]; }
    void SetCurrentLanguage(Tolvar::Localization::Language) override {}
    void NextLanguage() override {}
    void PreviousLanguage() override {}
    int CurrentLanguageIndex() const override { return Index; }
    void SetLanguage(int index) override {
        if (index < 0 || index > 1) throw std::out_of_range("no such language");
        Index = index;
    }
    int Index = 0;

private:
    // Both entries are equal default values, so only the index tells one language from the other.
    std::vector<Tolvar::Localization::Language> _languages{{}, {}};
};

// The copy stops at Length(), so spare room in the writer's buffer does not count as record bytes.
std::vector<std::uint8_t> Bytes(SettignsSave::Data& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

class SettingsRecordTest : public ::testing::Test {
protected:
    Platform::PlayerLoop loop;
    std::shared_ptr<TwoLanguages> languages = std::make_shared<TwoLanguages>();
    std::shared_ptr<SettingsPresenter> presenter = std::make_shared<SettingsPresenter>();
    DataHelper data{std::make_shared<SharedDataStream>()};
};

TEST_F(SettingsRecordTest, TheSwitchesShareOneByteAndOtherVersionsOrShortRecordsFail) {
    SettignsSave::Data record;
    record.SoundEnabled = false;
    record.MusicEnabled = true;
    record.NotificationsEnabled = true;
    record.Language = 1;
    // Version 0, language 1, then the switches: music and notifications give 2 + 4 = 6, which
    // leaves the lowest bit to the sound.
    EXPECT_EQ(Bytes(record), (std::vector<std::uint8_t>{0, 1, 6}));

    std::vector<std::uint8_t> other{3, 0, 1};
    NetDataReader otherReader(other);
    try {
        record.Deserialize(otherReader);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "SettignsSave: Unsupported version: 3");
    }
    // Version and language are present, but the switch byte is missing.
    std::vector<std::uint8_t> cut{0, 0};
    NetDataReader cutReader(cut);
    EXPECT_THROW(record.Deserialize(cutReader), Tolvar::Serialization::NetDataReaderException);
    EXPECT_TRUE(record.MusicEnabled) << "a failed read changes nothing";
}

TEST_F(SettingsRecordTest, LoadingSetsTheLanguageAndTheValuesAndNoRecordKeepsThem) {
    // Without sound, the record keeps the values the settings window shows.
    SettignsSave save{nullptr, languages, presenter};
    languages->Index = 1;
    presenter->Music.SetValue(true);
    presenter->Sound.SetValue(false);
    presenter->Notifications.SetValue(true);
    save.Save(data);

    // Language, music and notifications move away from what was saved, so their checks pass only
    // if Load writes them back.
    languages->Index = 0;
    presenter->Music.SetValue(false);
    presenter->Notifications.SetValue(false);
    auto load = save.Load(data);
    loop.RunUntilComplete(load, 2);
    EXPECT_EQ(languages->Index, 1);
    EXPECT_TRUE(presenter->Music.Value());
    EXPECT_FALSE(presenter->Sound.Value());
    EXPECT_TRUE(presenter->Notifications.Value());

    DataHelper empty{std::make_shared<SharedDataStream>()};
    // The record saved above holds false, so a value that stays true came neither from it nor from
    // a default.
    presenter->Sound.SetValue(true);
    auto none = save.Load(empty);
    loop.RunUntilComplete(none, 2);
    EXPECT_TRUE(presenter->Sound.Value());
    EXPECT_EQ(languages->Index, 1);

    // A language the game does not have fails the load.
    SettignsSave::Data unknown;
    // The record takes 7 without complaint; SetLanguage, which accepts 0 and 1, is what throws
    // during the load.
    unknown.Language = 7;
    data.Set(SettignsSave::Key, unknown);
    EXPECT_THROW(save.Load(data), std::out_of_range);
}

}  // namespace
}  // namespace PersistenceTest
