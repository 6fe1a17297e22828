/*
 * Checks how the sound document is read, in its valid form and with one thing broken at a time.
 * Document wraps given events and clips in otherwise valid JSON, so a case spells out the part it
 * is about. ReadSoundData turns that text into events, settings and clip references, and the clip
 * database then picks out those to preload. Failures have to arrive as SoundDataError, with a
 * message that leads a person to the faulty place.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "SoundFixture.hpp"
#include "audio/SoundData.hpp"

namespace Ecs::Sounds {
namespace {

// Both arguments are pasted in as raw JSON arrays, unchecked, so a case can pass broken records.
// By default Clip.Click is the sole listed clip, and a case using another must list it.
std::string Document(const std::string& events, const std::string& clips = R"([{"Id": "Clip.Click", "Reference": "Clip.Click", "Preload": true}])") {
    return R"({"format": "vv-sounds", "version": 1,
      "soundSettings": {"Name": "Sounds", "BufferSize": 16, "Prefab": "AudioSource"},
      "musicSettings": {"Name": "Music", "BufferSize": 1, "Prefab": "AudioSource"},
      "audioMixers": [{"Type": "Ui", "Mixer": "Ui"}], "main": ["MasterVolume"],
      "events": )" + events + R"(, "clips": )" + clips + "}";
}

class SoundDataTest : public ::testing::Test {
protected:
    // ReadSoundData is handed no word list, so these factories supply the known words and have to
    // exist before a document is read.
    Tolvar::Identifier::SoundEventIdFactory soundIds{TestWordsDatabase()};
    Tolvar::Identifier::AudioClipIdFactory clipIds{TestWordsDatabase()};
};

TEST_F(SoundDataTest, ReadsEventsModifiersAndThePreloadList) {
    const auto data = ReadSoundData(Document(R"([
        {"Id": "Ui.Click", "Mixer": "Ui", "Clip": {"Single": "Clip.Click"}, "Modificators": [{"Volume": [0.8, 0.8]}]},
        {"Id": "Player.Steps", "Mixer": "Gameplay", "Clip": {"Sequence": ["Clip.Click", "Clip.Pop"]},
         "Modificators": [{"Pitch": [0.9, 1.1]}, {"Delay": 0.1}, {"Distance": 15}]},
        {"Id": "Ui.Silent", "Mixer": "Ui"}])",
                                             R"([{"Id": "Clip.Click", "Reference": "Clip.Click", "Preload": true},
                                                 {"Id": "Clip.Pop", "Reference": "Clip.Pop"}])"),
                                    "Sounds.json");
    ASSERT_EQ(data.Asset->Events.size(), 3u);
    EXPECT_EQ(data.Asset->SoundSettings().BufferSize, 16);
    EXPECT_EQ(data.Asset->Events[1].Modificators.size(), 3u);
    // An event without a clip is valid and reads as a null pointer, so code that plays events must
    // expect one.
    EXPECT_EQ(data.Asset->Events[2].Clip, nullptr);
    AudioClipReferenceDatabase clips(data.Prefabs.References);
    // Clip.Pop has no Preload field, which counts as false.
    ASSERT_EQ(clips.Preload().size(), 1u);
    EXPECT_EQ(clips.Preload()[0].Id.ToString(), "Clip.Click");
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* fragment;
};

// SoundDataTest already brings in the gtest base class. TestWithParam would add it a second time,
// so the bare parameter interface is used.
class BrokenSoundData : public SoundDataTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSoundData, FailsNamingTheDocumentRecordAndField) {
    try {
        ReadSoundData(GetParam().text, "Sounds.json");
        FAIL() << "read";
    } catch (const SoundDataError& e) {
        const std::string what = e.what();
        // The document name must stand at the very start, while the fragment may be anywhere in
        // the message.
        EXPECT_EQ(what.rfind("Sounds.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().fragment), std::string::npos) << what;
    }
}

// Records are counted from 0, so the repeated Ui.Click is reported as event 1. NoSources is
// written out because Document always has valid settings; it has no events at all, so the settings
// must be checked before the missing parts are. The fragment for WrongFormat shows that the
// message states the expected version, although the version given is right.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSoundData,
    ::testing::Values(
        BrokenCase{"NotJson", "{", "not valid JSON"},
        BrokenCase{"WrongFormat", R"({"format": "vv-scene", "version": 1})", "version 1"},
        BrokenCase{"UnknownWord", Document(R"([{"Id": "Ui.Clack", "Mixer": "Ui"}])"), "event 0: field 'Id'"},
        BrokenCase{"Duplicate", Document(R"([{"Id": "Ui.Click", "Mixer": "Ui"}, {"Id": "Ui.Click", "Mixer": "Ui"}])"),
                   "event 1 (Ui.Click): field 'Id' repeats"},
        BrokenCase{"BadMixer", Document(R"([{"Id": "Ui.Click", "Mixer": "Loud"}])"), "field 'Mixer'"},
        BrokenCase{"EmptyRandom", Document(R"([{"Id": "Ui.Click", "Mixer": "Ui", "Clip": {"Random": []}}])"),
                   "field 'Random'"},
        BrokenCase{"TwoVolumes",
                   Document(R"([{"Id": "Ui.Click", "Mixer": "Ui", "Modificators": [{"Volume": [1, 1]}, {"Volume": [1, 1]}]}])"),
                   "two 'Volume'"},
        BrokenCase{"UnlistedClip", Document(R"([{"Id": "Ui.Click", "Mixer": "Ui", "Clip": {"Single": "Clip.Pop"}}])"),
                   "not in the clip list"},
        BrokenCase{"NoSources",
                   R"({"format": "vv-sounds", "version": 1, "soundSettings": {"Name": "S", "BufferSize": 0, "Prefab": "A"}})",
                   "BufferSize"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ecs::Sounds
