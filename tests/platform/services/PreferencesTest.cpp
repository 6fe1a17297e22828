/*
 * Checks that preferences survive a round trip through a JSON file, that a damaged file is
 * reported without losing its contents, and that unsuitable numbers fall back to the default.
 * Every test works on a file in its own temporary folder and reads results back through a
 * Preferences object built from that path.
 */
#include <gtest/gtest.h>

#include "platform/files/FileIo.hpp"
#include "platform/services/Preferences.hpp"
#include "support/TempFolder.hpp"

using Platform::Services::Preferences;

TEST(Preferences, ValuesSurviveSaveAndReload) {
    TempFolder temp;
    auto file = temp.Path / "preferences.json";
    {
        Preferences preferences(file);
        // Reading a missing key must not create it, which the HasKey check on the next line
        // proves.
        EXPECT_EQ(preferences.GetInt("Gdpr.Status"), 0);
        EXPECT_FALSE(preferences.HasKey("Gdpr.Status"));
        preferences.SetInt("Gdpr.Status", 2);
        preferences.SetString("Analytics.DeviceId", "abc");
        preferences.SetInt("Pallete.Editor", 5);
        preferences.DeleteKey("Pallete.Editor");
        preferences.Save();
    }
    Preferences reloaded(file);
    EXPECT_TRUE(reloaded.LoadError().empty());
    EXPECT_EQ(reloaded.GetInt("Gdpr.Status"), 2);
    EXPECT_EQ(reloaded.GetString("Analytics.DeviceId"), "abc");
    EXPECT_FALSE(reloaded.HasKey("Pallete.Editor"));
    // A key of the other kind reads as the default.
    EXPECT_EQ(reloaded.GetInt("Analytics.DeviceId", 7), 7);
    EXPECT_EQ(reloaded.GetString("Gdpr.Status", "none"), "none");
}

TEST(Preferences, BrokenFileIsReportedAndKeptAsideOnSave) {
    TempFolder temp;
    auto file = temp.Path / "preferences.json";
    // The three inputs are an object without its closing brace, valid JSON that is not an object,
    // and bytes that are not UTF-8.
    for (const char* broken : {"{\"Gdpr.Status\": 2", "[1, 2]", "\xff\xfe"}) {
        Platform::Files::WriteFileAtomic(file, std::string_view(broken));
        Preferences preferences(file);
        EXPECT_FALSE(preferences.LoadError().empty()) << broken;
        EXPECT_EQ(preferences.GetInt("Gdpr.Status"), 0);
        preferences.SetInt("Gdpr.Status", 1);
        preferences.Save();
        // Each round breaks the file again, so the copy set aside must replace the one from the
        // round before.
        EXPECT_EQ(Platform::Files::ReadWholeText(temp.Path / "preferences.json.broken"), broken);
        EXPECT_EQ(Preferences(file).GetInt("Gdpr.Status"), 1);
    }
}

TEST(Preferences, IntegersOutsideThe32BitRangeReadAsTheDefault) {
    TempFolder temp;
    auto file = temp.Path / "preferences.json";
    Platform::Files::WriteFileAtomic(
        file, std::string_view(R"({"Max": 2147483647, "Min": -2147483648, "Above": 2147483648,)"
                               R"( "Below": -2147483649, "Huge": 18446744073709551615, "Half": 1.5})"));
    Preferences preferences(file);
    ASSERT_TRUE(preferences.LoadError().empty()) << preferences.LoadError();
    EXPECT_EQ(preferences.GetInt("Max", 7), 2147483647);
    EXPECT_EQ(preferences.GetInt("Min", 7), -2147483647 - 1);
    // The default 7 differs from 0 and from any truncated value: Half cut to an integer would give
    // 1, and Above is one past the largest int.
    for (const char* key : {"Above", "Below", "Huge", "Half"}) EXPECT_EQ(preferences.GetInt(key, 7), 7) << key;
}
