// The recorded play-throughs of tests/playthroughs: the real `village` binary plays each script
// headless on the shipped village (from a new game, or from where the play-through it continues
// ended), and its report must show the expected end state; the same script and seed give the same
// report byte for byte, and a run split across a quit and a restart on the same data directory ends
// with the same quests, storage, structures, locks and "!" markers.
//
// Under ctest every script is first played whole once, in order, by PlaythroughEnds (a fixture of its
// own, VV_PLAYTHROUGH_ENDS the folder it keeps each end in): the tests read that run's report and
// start from copies of its data directories instead of each playing the scripts before theirs again.
// Run alone, a test plays what it needs itself.

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempFolder.hpp"
#include "support/VillageProcess.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path Playthroughs = VV_PLAYTHROUGH_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Exit code of the village binary with the arguments; its output goes to `log`.
int RunVillage(const std::vector<std::string>& args, const fs::path& log) {
    return RunProgram(VV_VILLAGE_BINARY, args, log.string());
}

// The steps of a script after frame `k`, moved back by k frames (a range over k keeps its rest).
std::string StepsAfter(const std::string& script, int k) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        const std::string code = line.substr(0, line.find('#'));
        std::istringstream words(code);
        std::string frames;
        if (!(words >> frames)) continue;
        const std::size_t dash = frames.find('-');
        int first = std::stoi(frames.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(frames.substr(dash + 1));
        if (last <= k) continue;
        first = std::max(first, k + 1);
        std::string rest;
        std::getline(words, rest);
        out << first - k;
        if (dash != std::string::npos) out << "-" << last - k;
        out << rest << "\n";
    }
    return out.str();
}

struct VillageRun {
    int Code = -1;
    std::string Report;
    std::string Log;
};

Json Expected(const std::string& name) { return Json::parse(ReadFile(Playthroughs / (name + ".expected.json"))); }

// Where PlaythroughEnds keeps the end of every script (empty when not under ctest).
fs::path KeptEnds() {
    const char* dir = std::getenv("VV_PLAYTHROUGH_ENDS");
    return dir != nullptr ? fs::path(dir) : fs::path();
}

// The kept end of the play-through `name`: its folder, or empty when there is none.
fs::path KeptEnd(const std::string& name) {
    const fs::path kept = KeptEnds();
    if (kept.empty() || !fs::exists(kept / name / "ended")) return {};
    return kept / name;
}

// The runs of one script: its expected end, its input and the data directories its runs start from.
class PlaythroughRuns : public ::testing::Test {
protected:
    void Load(const std::string& name) {
        playthrough = name;
        expected = Expected(name);
        script = Playthroughs / (name + ".input");
        ASSERT_TRUE(fs::exists(script));
    }

    VillageRun Play(const fs::path& dataDir, const fs::path& input, int frames, const std::string& name,
                    const Json& run) {
        const fs::path report = temp.Path / (name + ".json");
        const fs::path log = temp.Path / (name + ".log");
        VillageRun result;
        result.Code =
            RunVillage({"--headless", "--data-dir", dataDir.string(), "--seed", std::to_string(run["seed"].get<int>()),
                        "--frames", std::to_string(frames), "--input", input.string(), "--report", report.string()},
                       log);
        result.Report = ReadFile(report);
        result.Log = ReadFile(log);
        return result;
    }
    VillageRun Play(const fs::path& dataDir, const fs::path& input, int frames, const std::string& name) {
        return Play(dataDir, input, frames, name, expected["run"]);
    }
    // A new data directory for a run of this script: empty, or the end of the play-through it
    // continues ("after", played once per test and copied for each run); empty when that start failed.
    fs::path Start(const std::string& name) {
        const fs::path dataDir = temp.Path / ("data-" + name);
        return StartOf(expected, dataDir) ? dataDir : fs::path();
    }
    bool StartOf(const Json& playthrough, const fs::path& dataDir) {
        if (playthrough.contains("after")) {
            const fs::path& before = Ended(playthrough["after"].get<std::string>());
            if (before.empty()) return false;
            fs::copy(before, dataDir, fs::copy_options::recursive);
        }
        return true;
    }
    // The data directory the play-through `name` ended with (after its own start); empty when it or
    // its start failed.
    const fs::path& Ended(const std::string& name) {
        fs::path& ended = ends[name];
        if (!ended.empty()) return ended;
        if (const fs::path kept = KeptEnd(name); !kept.empty()) return ended = kept / "data";
        const Json other = Expected(name);
        const fs::path dataDir = temp.Path / ("end-" + name);
        if (!StartOf(other, dataDir)) return ended;
        const VillageRun run = Play(dataDir, Playthroughs / (name + ".input"), other["run"]["frames"].get<int>(),
                                    "end-" + name, other["run"]);
        EXPECT_EQ(run.Code, 0) << name << ", which this play-through continues:\n" << run.Log;
        if (run.Code == 0) ended = dataDir;
        return ended;
    }
    VillageRun PlayWhole(const std::string& name) {
        const fs::path dataDir = Start(name);
        if (dataDir.empty()) return {};
        return Play(dataDir, script, expected["run"]["frames"].get<int>(), name);
    }
    // The whole run of this script, with its data directory at "data-NAME": the kept one (copied)
    // where the fixture ran, else played now.
    VillageRun Whole(const std::string& name) {
        const fs::path kept = KeptEnd(playthrough);
        if (kept.empty()) return PlayWhole(name);
        fs::copy(kept / "data", temp.Path / ("data-" + name), fs::copy_options::recursive);
        return VillageRun{0, ReadFile(kept / "report.json"), ""};
    }

    static std::map<std::string, Json> ById(const Json& list) {
        std::map<std::string, Json> out;
        for (const Json& entry : list) out[entry["id"].get<std::string>()] = entry;
        return out;
    }

    std::string playthrough;
    Json expected;
    fs::path script;
    TempFolder temp;
    std::map<std::string, fs::path> ends;
};

class Playthrough : public PlaythroughRuns, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Load(GetParam()); }
};

const char* const Scripts[] = {"tutorial", "elder", "shaman", "barricade"};

// One cut of a script's run that its expected file names: a quest's lines (`lines`) or a frame the
// player must stand outside the closed-off ground at (`outside`). Each is a test of its own, so the
// cuts of one script run side by side.
struct Cut {
    std::string Script;
    std::string Quest;
    int Frame = 0;
};

void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.Script << " " << cut.Quest << " " << cut.Frame; }

std::vector<Cut> LineCuts() {
    std::vector<Cut> cuts;
    for (const char* name : Scripts) {
        const Json lines = Expected(name).value("lines", Json::object());
        for (const auto& [id, want] : lines.items()) cuts.push_back({name, id, want["frame"].get<int>()});
    }
    return cuts;
}

std::vector<Cut> OutsideCuts() {
    std::vector<Cut> cuts;
    for (const char* name : Scripts) {
        const Json expected = Expected(name);
        if (expected.contains("outside"))
            for (const Json& at : expected["outside"]["frames"]) cuts.push_back({name, "", at.get<int>()});
    }
    return cuts;
}

std::string CutName(const ::testing::TestParamInfo<Cut>& info) {
    std::string name = info.param.Script + "_" + (info.param.Quest.empty() ? "" : info.param.Quest + "_") +
                       std::to_string(info.param.Frame);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class PlaythroughCut : public PlaythroughRuns, public ::testing::WithParamInterface<Cut> {
protected:
    void SetUp() override { Load(GetParam().Script); }
};

TEST_P(Playthrough, EndsInTheExpectedState) {
    const VillageRun run = Whole("whole");
    ASSERT_EQ(run.Code, 0) << run.Log;
    const Json report = Json::parse(run.Report);
    const auto quests = ById(report["quests"]);
    for (const auto& [id, state] : expected["quests"].items()) {
        ASSERT_TRUE(quests.contains(id)) << id;
        EXPECT_EQ(quests.at(id)["state"], state) << id;
    }
    // Quantities within their bounds; absent counts 0.
    for (const char* key : {"storage", "bag", "statistics"}) {
        const Json bounded = expected.value(key, Json::object());
        for (const auto& [item, bounds] : bounded.items()) {
            const double quantity = report[key].value(item, 0.0);
            EXPECT_GE(quantity, bounds[0].get<double>()) << key << " " << item;
            EXPECT_LE(quantity, bounds[1].get<double>()) << key << " " << item;
        }
    }
    const Json tools = expected.value("tools", Json::object());
    for (const auto& [instrument, tool] : tools.items())
        EXPECT_EQ(report["tools"].value(instrument, ""), tool) << instrument;
    const auto structures = ById(report["structures"]);
    for (const auto& [id, state] : expected["structures"].items()) {
        ASSERT_TRUE(structures.contains(id)) << id;
        EXPECT_EQ(structures.at(id)["level"], state["level"]) << id;
        EXPECT_EQ(structures.at(id)["state"], state["state"]) << id;
    }
    const int level = report["player"]["level"].get<int>();
    EXPECT_GE(level, expected["player"]["level"][0].get<int>());
    EXPECT_LE(level, expected["player"]["level"][1].get<int>());
    EXPECT_EQ(report["windows"], expected["windows"]);
    for (const char* exact : {"blockedStructures", "bangs"})
        if (expected.contains(exact)) {
            EXPECT_EQ(report[exact], expected[exact]) << exact;
        }
}

// A quest's lines as the HUD lists them, from the run cut at the frame the expected file names: an
// elder's quest done and not yet claimed shows every line at its full count; a tutorial quest, whose
// lines go the frame it is done, shows them the frame before, and is done the next. Wherever a run is
// cut, a done quest's lines are all full.
class QuestLines : public PlaythroughCut {};

TEST_P(QuestLines, CountUpToTheirDemands) {
    std::map<int, Json> reports;
    const auto at = [&](int frame) -> const Json& {
        Json& report = reports[frame];
        if (!report.is_null()) return report;
        const std::string name = "lines-" + std::to_string(frame);
        const fs::path dataDir = Start(name);
        if (dataDir.empty()) return report = Json::object();
        const VillageRun run = Play(dataDir, script, frame, name);
        EXPECT_EQ(run.Code, 0) << run.Log;
        fs::remove_all(dataDir);
        report = run.Code == 0 ? Json::parse(run.Report) : Json::object();
        for (const auto& [id, quest] : ById(report.value("quests", Json::array()))) {
            if (quest["state"] != "Completed") continue;
            for (const Json& line : quest["counters"]) {
                EXPECT_TRUE(line["complete"].get<bool>()) << id << " line " << line["line"] << " at frame " << frame;
                EXPECT_GE(line["value"].get<double>(), line["demand"].get<double>())
                    << id << " line " << line["line"] << " at frame " << frame;
            }
        }
        return report;
    };
    const std::string& id = GetParam().Quest;
    const Json& want = expected["lines"][id];
    const int frame = want["frame"].get<int>();
    const auto quests = ById(at(frame).value("quests", Json::array()));
    ASSERT_TRUE(quests.contains(id)) << id << " at frame " << frame;
    const Json& quest = quests.at(id);
    EXPECT_EQ(quest["state"], want["state"]) << id << " at frame " << frame;
    Json shown = Json::array();
    for (const Json& line : quest["counters"])
        shown.push_back(Json::array({line["value"], line["demand"], line["complete"]}));
    EXPECT_EQ(shown, want["counters"]) << id << " at frame " << frame;
    if (want["state"] == "InProgress") {
        const auto next = ById(at(frame + 1).value("quests", Json::array()));
        ASSERT_TRUE(next.contains(id));
        EXPECT_NE(next.at(id)["state"], "InProgress") << id << " is not done at frame " << frame + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, QuestLines, ::testing::ValuesIn(LineCuts()), CutName);

// Where a script walks into a place it must not reach (the shaman's camp with the barricade closed),
// the run cut at each of the listed frames (the ends of its pushes on the camp's closing walls and
// water) finds the player outside the ground box (x, z) it names.
class ClosedOffGround : public PlaythroughCut {};

TEST_P(ClosedOffGround, ThePlayerStaysOutOfIt) {
    const Json& outside = expected["outside"];
    const double minX = outside["min"][0], minZ = outside["min"][1], maxX = outside["max"][0], maxZ = outside["max"][1];
    const int frame = GetParam().Frame;
    const std::string name = "outside-" + std::to_string(frame);
    const fs::path dataDir = Start(name);
    ASSERT_FALSE(dataDir.empty());
    const VillageRun run = Play(dataDir, script, frame, name);
    ASSERT_EQ(run.Code, 0) << run.Log;
    fs::remove_all(dataDir);
    const Json position = Json::parse(run.Report)["player"]["position"];
    const double x = position[0], z = position[2];
    EXPECT_FALSE(x > minX && x < maxX && z > minZ && z < maxZ)
        << "the player stands at (" << x << ", " << z << ") at frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClosedOffGround, ::testing::ValuesIn(OutsideCuts()), CutName);

TEST_P(Playthrough, TheSameScriptAndSeedWriteTheSameReport) {
    const VillageRun first = Whole("first");
    const VillageRun second = PlayWhole("second");
    ASSERT_EQ(first.Code, 0) << first.Log;
    ASSERT_EQ(second.Code, 0) << second.Log;
    EXPECT_FALSE(first.Report.empty());
    EXPECT_EQ(first.Report, second.Report);
}

TEST_P(Playthrough, ARunSplitByAQuitAndARestartEndsWithTheSameQuestsStorageAndStructures) {
    const int frames = expected["run"]["frames"].get<int>();
    const int split = expected["run"]["split"].get<int>();
    ASSERT_LT(split, frames);
    const VillageRun whole = Whole("whole");
    ASSERT_EQ(whole.Code, 0) << whole.Log;

    const fs::path dataDir = Start("split");
    ASSERT_FALSE(dataDir.empty());
    const VillageRun before = Play(dataDir, script, split, "before");
    ASSERT_EQ(before.Code, 0) << before.Log;
    const fs::path rest = temp.Path / "rest.input";
    WriteFile(rest, StepsAfter(ReadFile(script), split));
    const VillageRun after = Play(dataDir, rest, frames - split, "after");
    ASSERT_EQ(after.Code, 0) << after.Log;

    const Json a = Json::parse(whole.Report);
    const Json b = Json::parse(after.Report);
    EXPECT_EQ(a["quests"], b["quests"]);
    EXPECT_EQ(a["storage"], b["storage"]);
    EXPECT_EQ(a["structures"], b["structures"]);
    EXPECT_EQ(a["blockedStructures"], b["blockedStructures"]);
    EXPECT_EQ(a["bangs"], b["bangs"]);
}

// The end of the script, saved at the quit, comes back in a new start on the same data directory.
TEST_P(Playthrough, AGameSavedAtTheEndStartsAgainWithTheSameQuestsStorageStructuresLocksAndMarkers) {
    const VillageRun whole = Whole("whole");
    ASSERT_EQ(whole.Code, 0) << whole.Log;
    const fs::path idle = temp.Path / "idle.input";
    WriteFile(idle, "");
    const VillageRun again = Play(temp.Path / "data-whole", idle, 300, "again");
    ASSERT_EQ(again.Code, 0) << again.Log;
    const Json a = Json::parse(whole.Report);
    const Json b = Json::parse(again.Report);
    for (const char* key : {"quests", "storage", "structures", "blockedStructures", "bangs"})
        EXPECT_EQ(a[key], b[key]) << key;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Playthrough, ::testing::ValuesIn(Scripts));

// The fixture's run: every script whole, each from where the one it continues ended, as the tests of
// that script would play it.
TEST(PlaythroughEnds, DISABLED_PlayEveryScript) {
    const fs::path kept = KeptEnds();
    ASSERT_FALSE(kept.empty()) << "VV_PLAYTHROUGH_ENDS names the folder the ends go to";
    fs::remove_all(kept);
    fs::create_directories(kept);
    TempFolder temp;
    for (const char* name : Scripts) {
        const Json expected = Expected(name);
        const fs::path dataDir = kept / name / "data";
        fs::create_directories(dataDir.parent_path());
        if (expected.contains("after"))
            fs::copy(kept / expected["after"].get<std::string>() / "data", dataDir, fs::copy_options::recursive);
        const Json& run = expected["run"];
        const fs::path report = kept / name / "report.json";
        const fs::path log = temp.Path / (std::string(name) + ".log");
        const int code =
            RunVillage({"--headless", "--data-dir", dataDir.string(), "--seed", std::to_string(run["seed"].get<int>()),
                        "--frames", std::to_string(run["frames"].get<int>()), "--input",
                        (Playthroughs / (std::string(name) + ".input")).string(), "--report", report.string()},
                       log);
        ASSERT_EQ(code, 0) << name << ":\n" << ReadFile(log);
        WriteFile(kept / name / "ended", "");
    }
}

// Item id -> what the bag and the storage of a report hold together.
std::map<std::string, double> Totals(const Json& report) {
    std::map<std::string, double> totals;
    for (const char* key : {"bag", "storage"})
        for (const auto& [item, quantity] : report[key].items()) totals[item] += quantity.get<double>();
    return totals;
}

// The Boars quest drops its leather when the third boar is down and is claimed later at the elder. A
// quit after the leather was picked up and before the claim, then a restart that walks about the
// elder where a second drop would lie: the quest gives nothing again, so the bag and the storage hold
// what they held at the quit.
class QuestRewardRestart : public Playthrough {};

TEST_P(QuestRewardRestart, ARestartBetweenTheDropAndTheClaimGivesNothingAgain) {
    // The leather is in the bag once the player stands at the elder again: a little before the last tap
    // on the elder's button, which the recorded script marks.
    const std::string text = ReadFile(script);
    const std::size_t mark = text.rfind("tap", text.rfind("# the elder's button"));
    ASSERT_NE(mark, std::string::npos);
    const int PickedUp = std::stoi(text.substr(text.rfind('\n', mark) + 1)) - 20;
    const fs::path dataDir = Start("reward");
    ASSERT_FALSE(dataDir.empty());
    const VillageRun before = Play(dataDir, script, PickedUp, "before");
    ASSERT_EQ(before.Code, 0) << before.Log;
    const Json quit = Json::parse(before.Report);
    ASSERT_EQ(ById(quit["quests"]).at("Quest.Elder.Boars")["state"], "Completed");
    ASSERT_GE(quit["bag"].value("Resource.Leather", 0.0), 2.0);

    // Rings of growing size around where the player stands, as a player looking for the drop.
    std::ostringstream walk;
    int frame = 60;
    for (int ring = 1; ring <= 3; ++ring)
        for (int k = 0; k < 8; ++k) {
            const double angle = 2.0 * 3.141592653589793 * k / 8.0;
            walk << frame << "-" << frame + 12 * ring - 1 << " joystick " << std::cos(angle) << " " << std::sin(angle)
                 << "\n";
            frame += 12 * ring;
        }
    const fs::path around = temp.Path / "around.input";
    WriteFile(around, walk.str());
    const VillageRun after = Play(dataDir, around, 700, "after");
    ASSERT_EQ(after.Code, 0) << after.Log;
    const Json restarted = Json::parse(after.Report);
    EXPECT_EQ(ById(restarted["quests"]).at("Quest.Elder.Boars")["state"], "Completed");
    EXPECT_EQ(Totals(quit), Totals(restarted));
}

INSTANTIATE_TEST_SUITE_P(Elder, QuestRewardRestart, ::testing::Values("elder"));

TEST(PlaythroughScriptTest, TheRestOfAScriptStartsAfterTheSplitFrame) {
    EXPECT_EQ(StepsAfter("# a comment\n10 tap 1 2\n20-40 joystick 0 1 # walk\n50 quit\n", 30),
              "1-10 joystick 0 1 \n20 quit\n");
    EXPECT_EQ(StepsAfter("10 tap 1 2\n", 30), "");
}

}  // namespace
