/*
 * Runs the village program inside the test process and checks what comes out of it. Two tests
 * drive an Application frame by frame; the others go through RunVillage, which hands RunProgram a
 * list of arguments and captures its exit code and both output streams. Tests that need broken
 * data copy the shipped folder into a temporary one, damage the copy, then point VV_DATA_DIR at it
 * with a DataDirOverride before the run. That order matters, because ShippedData reads the same
 * variable and the environment is shared by the whole process.
 */
#include <algorithm>
// The village program end to end on the shipped data: a headless run, the bad-input table (exit 2,
// one line naming the file or argument, nothing written) and recorded input reaching the input world.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/input/InputExtensions.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/DeviceFacts.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;

// Reads the variable afresh on each call, so while a DataDirOverride is alive this gives the
// overriding folder. Copies of the shipped data are therefore taken before an override is made.
// Without the variable the path is relative, which ties the tests to the working directory.
fs::path ShippedData() {
    const char* env = std::getenv("VV_DATA_DIR");
    return env ? fs::path(env) : fs::path("data");
}

// Points the resource store at another data folder for the life of the object.
class DataDirOverride {
public:
    // The change is process-wide, not per object or per thread, so a run started anywhere in this
    // scope sees the new folder. The string is copied by setenv, which is why the path may go away
    // afterwards.
    explicit DataDirOverride(const fs::path& dir) {
        // The old value is copied before setenv runs, since the pointer from getenv may stop being
        // valid once the variable changes.
        if (const char* old = std::getenv("VV_DATA_DIR")) _old = old;
        setenv("VV_DATA_DIR", dir.c_str(), 1);
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT, so the
    // next test in the process starts from the earlier value.
    ~DataDirOverride() {
        // An empty string stands for "was not set", so the variable is removed instead of being
        // set to an empty value.
        if (_old.empty())
            unsetenv("VV_DATA_DIR");
        else
            setenv("VV_DATA_DIR", _old.c_str(), 1);
    }

private:
    // The value to put back, empty when the variable was unset at construction.
    std::string _old;
};

// What one run left behind, kept as plain values so that checks can be made after the run is over.
struct Result {
    int Code;
    std::string Out, Err;
};

// Calls the program as a function, with no child process: environment changes made by a test reach
// it directly, and state held in globals lives on from one run to the next.
Result RunVillage(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunProgram(args, out, err);
    return {code, out.str(), err.str()};
}

// Walks one ordinary run through its printed text: the splash progress, the closing summary and
// the profile table. The seed is fixed so that repeated runs are given the same arguments.
TEST(ProgramTest, HeadlessRunOnTheShippedDataReachesTheGameSceneAndExitsZero) {
    TempFolder home;
    const fs::path dataDir = home.Path / "voxel-village";
    const Result r =
        RunVillage({"--headless", "--frames", "90", "--data-dir", dataDir.string(), "--profile", "--seed", "7"});
    // A failed run stops the test here with its error text, since the output checks below would
    // only repeat the same failure.
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The trailing space after 0.000 shows that more values follow on the line, while the newline
    // after 1.000 in the next check shows that the list ends there.
    EXPECT_NE(r.Out.find("splash progress: 0.000 "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(" 1.000\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("village: 90 frames, scene Game initialized at frame "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("profile: Ecs::Input::UiInputSystem "), std::string::npos) << r.Out;
    // The state-machine system steps after the features, in every frame of the feature loop.
    EXPECT_NE(r.Out.find("profile: Ecs::Fsm::FsmFeatureStep "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("profile: Ecs::Combat::CombatExecuteSystem "), std::string::npos) << r.Out;
    // The table runs costliest first, each line with its share of the frame.
    std::vector<double> costs;
    // Picks the table rows out of the whole output. A row starts with "profile: " and holds " ms
    // in all, "; lines lacking either are passed over, so other profile output does not disturb
    // the order check.
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);) {
        const auto inAll = line.find(" ms in all, ");
        if (line.rfind("profile: ", 0) != 0 || inAll == std::string::npos) continue;
        EXPECT_NE(line.find("% of the frame"), std::string::npos) << line;
        // Finds the number just before " ms in all, ". In a row holding "Step 12.5 ms in all, ",
        // inAll is the space after 12.5, the backward search from inAll - 1 stops at the space
        // before it, and stod reads 12.5 and halts at the next space.
        costs.push_back(std::stod(line.substr(line.rfind(' ', inAll - 1) + 1)));
    }
    // An empty or one-row table would count as sorted, so a minimum number of rows is asked for
    // first.
    EXPECT_GT(costs.size(), 3u) << r.Out;
    // Read from the back, a table that falls in cost must rise. Equal costs pass, which matters
    // because the printed figures are rounded text.
    EXPECT_TRUE(std::is_sorted(costs.rbegin(), costs.rend())) << r.Out;
    // The folder did not exist before the run, since the test only named a path inside the
    // temporary folder. The program made it.
    EXPECT_TRUE(fs::is_directory(dataDir));
}

// Parses the JSON report of a finished run and compares it with the state of a fresh game:
// top-level keys, scene, player, quests, structures and buttons.
TEST(ProgramTest, HeadlessRunWritesWhatItEndedWithToItsReport) {
    TempFolder home;
    const fs::path report = home.Path / "run.json";
    const Result r = RunVillage({"--headless", "--frames", "90", "--data-dir", (home.Path / "vv").string(), "--report",
                                 report.string(), "--seed", "3"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::ifstream in(report);
    const nlohmann::json json = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    // nlohmann::json keeps object keys sorted, so the expected list below is alphabetical whatever
    // order the report was written in. A new report key has to be added at its sorted place or the
    // comparison fails.
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"agentPositions", "agents", "analytics", "analyticsEvents", "bag",
                                              "bangs", "blockedStructures", "brains", "buttons", "camera",
                                              "dailyRewards", "frames", "hudMessages", "hudOffers", "layout",
                                              "notifications", "player", "quests", "resources", "scene", "settings",
                                              "sounds", "statistics", "storage", "structures", "tools", "upgrades",
                                              "windows"}));
    EXPECT_EQ(json["frames"], 90);
    EXPECT_EQ(json["scene"], "Game");
    EXPECT_EQ(json["windows"], nlohmann::json::array({"Hud"}));
    EXPECT_EQ(json["player"]["alive"], true);
    EXPECT_EQ(json["player"]["position"].size(), 3u);
    // The first tutorial quest runs from the start; the village's six structures stand in their states.
    bool walking = false;
    // The flag stays false both when the quest is missing and when it is in another state, so a
    // single check after the loop covers the two failures.
    for (const auto& quest : json["quests"])
        if (quest["id"] == "Quest.Tutorial.Walk") walking = quest["state"] == "InProgress";
    EXPECT_TRUE(walking) << json["quests"];
    EXPECT_EQ(json["structures"].size(), 6u);
    // A new game locks the forge, the workshop and the elder until the tutorial opens them; no "!" yet.
    EXPECT_EQ(json["blockedStructures"],
              nlohmann::json::array({"Manufacture.Forge", "Manufacture.Workshop", "Npc.Elder"}));
    EXPECT_EQ(json["bangs"], nlohmann::json::array());
    // The HUD's buttons a tap reaches, by path, with their centres on the 1920 x 1080 screen.
    bool settings = false;
    for (const auto& button : json["buttons"]) {
        // Asserted before the centre is indexed below. A button without two coordinates ends the
        // test with that button printed.
        ASSERT_EQ(button["centre"].size(), 2u) << button;
        EXPECT_GE(button["centre"][0].get<int>(), 0);
        EXPECT_LE(button["centre"][0].get<int>(), 1920);
        // Gathers over all buttons: one with this path is enough, and its place in the list does
        // not matter.
        settings |= button["path"] == "Interface/Hud/HudTop/Settings";
    }
    EXPECT_TRUE(settings) << json["buttons"];
    // A missing count reads as 0 and fails as a plain mismatch, without value() throwing for the
    // absent key.
    EXPECT_EQ(json["analytics"].value("locations", 0), 1) << json["analytics"];
    // Written by a rename: nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.Path), fs::directory_iterator()), 2);
}

// Compares the printed entity census with exact lines. Each archetype line carries its count, its
// full component list and the newline, so adding a component to one of these entities changes the
// line and the test. The eight archetypes listed hold 1 + 7 + 1 + 4 + 2 + 6 + 1 + 1 = 23 of the 44
// entities. The 4 + 2 structure points match the 6 view entities that carry Parent and
// StructureCoordinate.
TEST(ProgramTest, HeadlessRunMakesTheVillagesEntitiesFromTheGameScene) {
    TempFolder home;
    const Result r = RunVillage({"--headless", "--frames", "60", "--data-dir", (home.Path / "vv").string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The village's scene objects, the player with its bag, animator and brain, the structure points
    // made structures with one view entity each (made from the structures' templates), and the quarry's
    // seven children (the one spawner in view): rocks and iron with their stages, blocks and items. The
    // first tutorial quest runs and points its compass arrow at the forest.
    for (const char* line :
         {"entities: 44 entities in 21 archetypes\n",
          "entities: 1 ArchBehaviourHandle+Compass+ComponentHandle+EntityReference+Position+Prefab\n",
          "entities: 7 Alive+Angle+ArchBehaviourHandle+BlockAnimationHandle+BlockId+Catchable+DamageApplied+"
          "EntityReference+Health+ItemId+LifestealApplied+NavMeshObstacleHandle+Position+Prefab+SceneUid+"
          "StaticResource\n",
          "entities: 1 Alive+Angle+AnimationEventsHandle+AnimatorHandle+ArchBehaviourHandle+ContainerHandle+"
          "ControlledByPlayer+Countdown+CountdownComplete+DamageApplied+FsmReference+Health+LifestealApplied+NavAgent+"
          "Position+ScriptId+StopState+TransformHandle+Velocity\n",
          "entities: 4 Angle+ArchBehaviourHandle+EStructureState+EStructureType+Level+ManufactureId+ManufactureLevel+"
          "Position+RecipeTimestamps+SceneUid+StructureId+StructurePoint+ViewReference+WorldButton\n",
          "entities: 2 Angle+ArchBehaviourHandle+EStructureState+EStructureType+Level+Position+SceneUid+StructureId+"
          "StructurePoint+ViewReference+WorldButton\n",
          "entities: 6 Angle+ArchBehaviourHandle+Parent+Position+Prefab+StructureCoordinate+TransformHandle\n",
          "entities: 1 ArchBehaviourHandle+LocalizationId+SceneUid\n",
          "entities: 1 ArchBehaviourHandle+QuestId+SceneUid\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << r.Out;
    // The level's chunks around the camera are generated, and some are meshed and uploaded already.
    const auto at = r.Out.find("voxels: ");
    // Has to be an ASSERT: the position is added to the text's pointer below, and npos would point
    // far outside the string.
    ASSERT_NE(at, std::string::npos) << r.Out;
    int alive = 0;
    int meshed = 0;
    // sscanf returns how many values it converted, so 2 proves that both numbers were present and
    // the wording between them matched.
    ASSERT_EQ(std::sscanf(r.Out.c_str() + at, "voxels: %d chunks alive, %d meshed", &alive, &meshed), 2) << r.Out;
    // The exact counts are left open; what is held is that both are above zero and that the meshed
    // chunks do not outnumber the living ones.
    EXPECT_GT(alive, 0) << r.Out;
    EXPECT_GT(meshed, 0) << r.Out;
    EXPECT_LE(meshed, alive) << r.Out;
}

// Drives Application directly instead of RunProgram, which gives access to the recorded progress
// values, the current scene and the live splash objects between frames.
TEST(ProgramTest, SplashBarRisesThroughEachStageAndTheSplashFadesOut) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start({});
    // Enough frames for loading, the game scene's start and the fade to be over; the checks below
    // look at the settled state.
    for (int i = 0; i < 120; ++i) app.RunFrame();
    const std::vector<float>& p = app.Progress();
    ASSERT_FALSE(p.empty());
    EXPECT_FLOAT_EQ(p.front(), 0.0f);
    EXPECT_FLOAT_EQ(p.back(), 1.0f);
    // The loader fills 0 to 0.6; the game scene's start takes over at 0.5 and runs to 1.
    const auto takeOver = std::find(p.begin(), p.end(), 0.5f);
    // The search compares floats exactly, which works because 0.5 has an exact binary form.
    // Without this value there is no boundary between the stages, and the iterator arithmetic
    // below would have nothing to stand on.
    ASSERT_NE(takeOver, p.end());
    // The bar as a whole is not sorted, as it steps back when the second stage takes over at 0.5.
    // Each stage is therefore tested for order on its own.
    EXPECT_TRUE(std::is_sorted(p.begin(), takeOver - 1)) << "loader stage";
    EXPECT_TRUE(std::is_sorted(takeOver, p.end())) << "game start stage";
    EXPECT_TRUE(app.GameInitialized());
    EXPECT_EQ(app.CurrentScene(), "Game");
    EXPECT_FALSE(app.SplashVisible());
    // The splash scene is still found by name after its fade, so being invisible does not mean
    // being unloaded.
    Platform::GameObject* splash = Platform::SceneManager::Current().GetSceneByName("Splash")->FindRoot("SplashScreen");
    ASSERT_NE(splash, nullptr);
    // The label is reached by its object path and component type, so renaming Alpha or Version in
    // the splash scene breaks this line.
    auto* version = splash->GetTransform().Find("Alpha/Version")->GetGameObject().GetComponent<Platform::Ui::Label>();
    EXPECT_EQ(version->GetText(), Platform::Services::Device::Current().ApplicationVersion);
}

// Checks the timing of scripted input to the frame: nothing before frame 80, the push visible in
// frame 80 itself, and the release after frame 85.
TEST(ProgramTest, RecordedJoystickShowsInTheInputWorldInTheSameFrame) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    // Well after the game scene's start (prewarming included).
    app.Start(InputScript::Parse("80-85 joystick 0.6 0.8\n", "script"));
    Ecs::World& input = app.ProjectScope().Resolve<Ecs::Input::InputContext>()->World;
    // Looks the entity up again at every use, so no entity handle is held across frames.
    auto move = [&] { return Ecs::Input::InputExtensions::FindSingleEntityWithTag(input, "Move"); };
    // Runs frames 1 to 79, which leaves the first scripted frame, 80, for the single RunFrame
    // below. Changing the script's range means changing this bound too.
    for (int i = 1; i < 80; ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    // Checked before the component reads below, since Get needs an existing entity.
    ASSERT_NE(move(), Ecs::Entity::Null);
    // A timestamp of -1 marks "not pressed"; the same value is expected again once the stick is
    // let go.
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::Pressed>(move()).Timestamp, -1);

    app.RunFrame();  // frame 80: pushed
    // Taken after frame 80 and before the next one, so it is the clock of the frame in which the
    // push was recorded. It is narrowed to float to match the component's timestamp.
    const float now = static_cast<float>(app.Loop().Time().RealtimeSinceStartup);
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::Pressed>(move()).Timestamp, now);
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::AxisVector>(move()).Value.x, 0.6f);
    // The script's direction has unit length: 0.6 squared plus 0.8 squared is 0.36 + 0.64 = 1.
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::AxisVector>(move()).Length, 1.0f);
    // Six frames: 81 to 85 still hold the stick and 86 is the first without it. Stopping at 85
    // would find the stick still pressed.
    for (int i = 81; i <= 86; ++i) app.RunFrame();  // released after frame 85
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::Pressed>(move()).Timestamp, -1);
    EXPECT_GT(input.Get<Ecs::Input::Released>(move()).Timestamp, now);
    EXPECT_FLOAT_EQ(input.Get<Ecs::Input::AxisVector>(move()).Value.y, 0.8f);  // keeps its last direction
}

// ---------------------------------------------------------------- bad input

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* Name;
    // Changes a copy of the shipped data; may return arguments to add.
    std::function<std::vector<std::string>(const fs::path& data, const fs::path& home)> Prepare;
    // Searched for inside the error text, not compared with all of it, so temporary paths, which
    // differ from run to run, can stay out of the table.
    const char* Message;  // a fragment of the one error line
};

// The unnamed stream is closed at the end of the statement, so the text is on disk when the next
// call reads it. Zero bytes inside the string are written too. Parent folders are not created; a
// caller that needs one makes it first.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
// Gives an empty string for a file that cannot be opened. Callers that depend on the content check
// for it themselves.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the first `from` of the file with `to`; the shipped file must hold it.
void Replace(const fs::path& path, const std::string& from, const std::string& to) {
    // The function returns void because ASSERT_NE needs that. A failed assertion leaves only this
    // function: the test is marked as failed, but the calling case still returns its arguments and
    // the run goes on with the file unchanged.
    std::string text = Read(path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " has no " << from;
    text.replace(at, from.size(), to);
    Write(path, text);
}

// Turns each BadCase into a test of its own, with its own temporary folder, so one case's damage
// cannot reach another.
class BadInput : public ::testing::TestWithParam<BadCase> {};

// The shared routine behind the table: copy the data, let the case damage the copy or add
// arguments, run, then check exit code, error line, empty output and an untouched data directory.
TEST_P(BadInput, ExitsTwoWithOneLineAndLeavesTheDataDirectoryAsItWas) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    // Copied before the override below exists, while ShippedData still names the real folder. A
    // case is then free to delete or overwrite files.
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    // Neither "home" nor the folder below it is created here, so a directory that turns up later
    // was made by the run.
    const fs::path dataDir = temp.Path / "home" / "voxel-village";
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", dataDir.string()};
    // A case's arguments follow the common ones, which lets it name an option a second time, as
    // the two DataDirectory cases do with --data-dir.
    for (const std::string& a : GetParam().Prepare(data, temp.Path)) args.push_back(a);
    // Recorded after Prepare, so a folder that a case makes for itself is not blamed on the run.
    const auto before = fs::exists(temp.Path / "home");
    // Made after the copy and kept to the end of the test. The word override is special only in
    // certain places in a declaration, so it is usable as a variable name.
    DataDirOverride override(data);
    const Result r = RunVillage(args);
    EXPECT_EQ(r.Code, 2) << r.Out << r.Err;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest of the text.
    EXPECT_EQ(r.Err.rfind("village: ", 0), 0u) << r.Err;
    // Exactly one newline means one message line: neither silence nor a trail of follow-up errors.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find(GetParam().Message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(fs::exists(dataDir), false);
    EXPECT_EQ(fs::exists(temp.Path / "home"), before);
}

using Args = std::vector<std::string>;

// In the case functions, d is the copied data folder and home is the temporary folder itself. The
// data directory under test is therefore home / "home" / "voxel-village", which is why the report
// cases spell "home" twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"MissingScenesDatabase",
                [](auto& d, auto&) {
                    fs::remove(d / "scenes.json");
                    return Args{};
                },
                "scenes.json: missing"},
        BadCase{"TruncatedScenesDatabase",
                [](auto& d, auto&) {
                    // Keeps the first 40 characters, so the file exists and starts properly but
                    // its JSON breaks off.
                    Write(d / "scenes.json", Read(d / "scenes.json").substr(0, 40));
                    return Args{};
                },
                "scenes.json: not valid JSON"},
        BadCase{
            "UnknownSceneAddress",
            [](auto& d, auto&) {
                // Well-formed JSON with the expected format and version, so the run gets past
                // parsing and fails on the scene address. The cases below with whole documents
                // work the same way.
                Write(
                    d / "scenes.json",
                    R"({"format": "vv-scenes", "version": 1, "scenes": [{"isFirst": true, "scene": "Nowhere", "manager": "GameManager"}]})");
                return Args{};
            },
            "scenes.json: unknown scene address \"Nowhere\""},
        BadCase{"CorruptSceneDocument",
                [](auto& d, auto&) {
                    Write(d / "scenes" / "Game.json", "{\"format\": \"vv-scene\", ");
                    return Args{};
                },
                "Game.json: not valid JSON"},
        BadCase{
            "SceneWithUnknownComponent",
            [](auto& d, auto&) {
                // The object is called Root, so the document meets that demand and the unknown
                // component type is what is left to report.
                Write(
                    d / "scenes" / "Game.json",
                    R"({"format": "vv-scene", "version": 1, "objects": [{"name": "Root", "components": [{"type": "Teleporter"}]}]})");
                return Args{};
            },
            "Teleporter"},
        BadCase{"GameSceneWithoutRoot",
                [](auto& d, auto&) {
                    Write(d / "scenes" / "Game.json",
                          R"({"format": "vv-scene", "version": 1, "objects": [{"name": "World"}]})");
                    return Args{};
                },
                "Game.json: no root object \"Root\""},
        BadCase{"SplashWithoutItsBar",
                [](auto& d, auto&) {
                    Write(d / "scenes" / "Splash.json",
                          R"({"format": "vv-scene", "version": 1, "objects": [{"name": "SplashScreen"}]})");
                    return Args{};
                },
                "Splash.json: The splash screen has no object \"ProgressBar\"."},
        BadCase{"BrokenGameDatabase",
                [](auto& d, auto&) {
                    Write(d / "game" / "GameDatabase.json", "{");
                    return Args{};
                },
                "GameDatabase"},
        BadCase{"TruncatedTextStyles",
                [](auto& d, auto&) {
                    Write(d / "Text" / "Styles.json", Read(d / "Text" / "Styles.json").substr(0, 60));
                    return Args{};
                },
                "Styles.json: the style document is not JSON"},
        BadCase{"TextStyleWithoutItsClosingMarkup",
                [](auto& d, auto&) {
                    Write(d / "Text" / "Styles.json",
                          R"({"format": "vv-text-styles", "version": 1, "styles": {"Rare": {"open": "<b>"}}})");
                    return Args{};
                },
                "Styles.json: style \"Rare\": \"close\" is not a text of at most 256 bytes"},
        BadCase{"OversizedTextStyles",
                [](auto& d, auto&) {
                    // 70000 bytes is above the limit of 64 KiB, which is 65536. Blanks alone are
                    // not JSON either, so the expected message also shows that size is judged
                    // before parsing.
                    Write(d / "Text" / "Styles.json", std::string(70000, ' '));
                    return Args{};
                },
                "Styles.json: the style document is larger than 64 KiB"},
        BadCase{"SafeAreaLeavingNothing",
                [](auto&, auto&) {
                    // Left 1000 plus right 920 is 1920, the whole width of the screen, so the
                    // remaining width is exactly 0. This is the boundary case: one pixel less
                    // would leave a strip.
                    return Args{"--safe-area", "1000,0,920,0"};
                },
                "--safe-area: leaves no safe area on a 1920x1080 screen"},
        BadCase{"SafeAreaNotFourNumbers",
                [](auto&, auto&) {
                    return Args{"--safe-area", "10,20,30"};
                },
                "--safe-area: \"10,20,30\" is not LEFT,BOTTOM,RIGHT,TOP"},
        BadCase{"BrokenSoundDocument",
                [](auto& d, auto&) {
                    Write(d / "Audio" / "Sounds.json", "{\"format\": \"vv-sounds\"");
                    return Args{};
                },
                "Sounds.json: "},
        BadCase{"SoundEventOfUnknownWords",
                [](auto& d, auto&) {
                    std::string text = Read(d / "Audio" / "Sounds.json");
                    // The length 10 is "Ui.Click" with both quotes. If the name were not in the
                    // file, find would give npos and replace would throw std::out_of_range.
                    text.replace(text.find("\"Ui.Click\""), 10, "\"Ui.Zzyzx\"");
                    Write(d / "Audio" / "Sounds.json", text);
                    return Args{};
                },
                "Zzyzx"},
        BadCase{"MissingSoundSourceTemplate",
                [](auto& d, auto&) {
                    fs::remove(d / "templates" / "AudioSource.json");
                    return Args{};
                },
                "AudioSource.json: missing"},
        BadCase{"BrokenPlayerTemplate",
                [](auto& d, auto&) {
                    Write(d / "templates" / "Player.json", "{\"format\": \"vv-template\"");
                    return Args{};
                },
                "Player.json: not valid JSON"},
        BadCase{"CameraTemplateWithUnknownComponent",
                [](auto& d, auto&) {
                    // Puts Zz in front of the first component type in the file, whichever that is,
                    // so the case does not depend on the template's first component. The quest
                    // graph case below uses the same trick on its first node.
                    Replace(d / "templates" / "CameraFollow.json", "\"type\": \"", "\"type\": \"Zz");
                    return Args{};
                },
                "CameraFollow.json: "},
        BadCase{"BrokenHudView",
                [](auto& d, auto&) {
                    // Valid JSON of the wrong shape, an array, so it exercises the view's own
                    // checks and not the parser.
                    Write(d / "views" / "Hud.Top.json", "[]");
                    return Args{};
                },
                "Hud.Top.json: "},
        BadCase{"StructureTemplateWithoutItsModel",
                [](auto& d, auto&) {
                    Replace(d / "templates" / "Structure.Forge.1.json", "Forge.vox", "Foundry.vox");
                    return Args{};
                },
                "Structure.Forge.1.json: "},
        BadCase{"BrokenVoxelModel",
                [](auto& d, auto&) {
                    // Makes the folder if the copied data has none and does nothing if it is
                    // there; Write would not create it.
                    fs::create_directories(d / "Voxels");
                    // The length is given because the second byte is zero: built from the bare
                    // literal, the string would end after one byte.
                    Write(d / "Voxels" / "Well.vox", std::string("\x03\x00\x01", 3));
                    return Args{};
                },
                "Well.vox: "},
        BadCase{"QuestGraphWithUnknownNode",
                [](auto& d, auto&) {
                    Replace(d / "Fsm" / "Fsm.Quest.Elder.Forge.json", "\"type\": \"", "\"type\": \"Zz");
                    return Args{};
                },
                "Fsm.Quest.Elder.Forge.json: "},
        BadCase{"AgentGraphWithoutAStart",
                [](auto& d, auto&) {
                    Replace(d / "Fsm" / "Fsm.Agent.Boar.json", "\"StartNode\"", "\"IdleNode\"");
                    return Args{};
                },
                "Fsm.Agent.Boar.json: "},
        BadCase{"MissingCatalog",
                [](auto& d, auto&) {
                    fs::remove(d / "catalog.json");
                    return Args{};
                },
                "catalog.json: missing"},
        BadCase{"DataDirectoryIsAFile",
                [](auto&, auto& home) {
                    Write(home / "file", "x");
                    return Args{"--data-dir", (home / "file").string()};
                },
                "file: not a directory"},
        BadCase{"DataDirectoryBelowAFile",
                [](auto&, auto& home) {
                    // The parent of the wanted folder is a regular file, so the directory cannot
                    // be created. The message is about the parent, unlike the case above, where
                    // the path itself is a file.
                    Write(home / "file", "x");
                    return Args{"--data-dir", (home / "file" / "voxel-village").string()};
                },
                "is not a directory"},
        BadCase{"MissingInputScript",
                [](auto&, auto& home) {
                    return Args{"--input", (home / "none.txt").string()};
                },
                "none.txt: no such file"},
        BadCase{"BrokenInputScript",
                [](auto&, auto& home) {
                    // The first line is a valid command, so the error has to count lines to say 2.
                    Write(home / "in.txt", "10 joystick 0 1\n20 jump\n");
                    return Args{"--input", (home / "in.txt").string()};
                },
                "in.txt:2: unknown command \"jump\""},
        BadCase{"InputScriptWithRawBytes",
                [](auto&, auto& home) {
                    // The length 29 keeps the zero byte inside the string: 16 bytes for the first
                    // line and 13 for the second. The expected message shows the zero and escape
                    // bytes as \x00 and \x1b text, and its final newline pins the end of the error
                    // line.
                    Write(home / "in.txt", std::string("10 joystick 0 1\n20 ju\0mp\x1b[2J\n", 29));
                    return Args{"--input", (home / "in.txt").string()};
                },
                "in.txt:2: unknown command \"ju\\x00mp\\x1b[2J\"\n"},
        BadCase{"UnknownArgument", [](auto&, auto&) { return Args{"--fast"}; }, "unknown argument \"--fast\""},
        BadCase{"FramesNotANumber",
                [](auto&, auto&) {
                    return Args{"--frames", "ten"};
                },
                "--frames: \"ten\""},
        BadCase{"SeedNotANumber",
                [](auto&, auto&) {
                    return Args{"--seed", "-3"};
                },
                "--seed: \"-3\""},
        BadCase{"ClockNotATime",
                [](auto&, auto&) {
                    return Args{"--clock", "tomorrow"};
                },
                "--clock: \"tomorrow\""},
        BadCase{"ClockNoDate",
                [](auto&, auto&) {
                    // The layout is right but February has no 30th day, so the calendar date has
                    // to be checked as well as the form.
                    return Args{"--clock", "2026-02-30T09:00:00Z"};
                },
                "is not a UTC time"},
        BadCase{"ClockNotUtc",
                [](auto&, auto&) {
                    // A real date and time, but with an offset of one hour in place of the Z.
                    return Args{"--clock", "2026-02-03T09:00:00+01"};
                },
                "is not a UTC time"},
        BadCase{"ValueMissing", [](auto&, auto&) { return Args{"--input"}; }, "--input: needs a value"},
        BadCase{"ReportInAFolderThatIsNotThere",
                [](auto&, auto& home) {
                    return Args{"--report", (home / "reports" / "run.json").string()};
                },
                "run.json: no folder "},
        BadCase{"ReportIsAFolder",
                [](auto&, auto& home) {
                    fs::create_directories(home / "run.json");
                    return Args{"--report", (home / "run.json").string()};
                },
                "run.json is a directory"},
        // The report never takes the place of the game's own files.
        BadCase{"ReportOntoTheSave",
                [](auto&, auto& home) {
                    // Neither the save nor its folder exists yet, so the refusal has to come from
                    // the path and not from finding a file there.
                    return Args{"--report", (home / "home" / "voxel-village" / "save.sqlite").string()};
                },
                "save.sqlite is in the data directory "},
        BadCase{"ReportThroughALinkIntoTheDataDirectory",
                [](auto&, auto& home) {
                    // The link dangles, since its target has not been created. The run has to
                    // follow the link's text to see that it leads into the data directory.
                    fs::create_symlink(home / "home" / "voxel-village" / "notifications.bin", home / "run.json");
                    return Args{"--report", (home / "run.json").string()};
                },
                "run.json is in the data directory "},
        BadCase{"ReportOntoTheInputScript",
                [](auto&, auto& home) {
                    Write(home / "in.txt", "10 joystick 0 1\n");
                    // The script itself is valid, so the clash between the two arguments is the
                    // one thing to refuse.
                    return Args{"--input", (home / "in.txt").string(), "--report", (home / "in.txt").string()};
                },
                "in.txt is the input script"},
        BadCase{"ReportIntoTheShippedData",
                [](auto& d, auto&) {
                    // Names a file in the copy. DataDirOverride makes that copy the shipped data
                    // folder for the run.
                    return Args{"--report", (d / "game" / "GameDatabase.json").string()};
                },
                "GameDatabase.json is in the shipped data folder "},
        BadCase{"ReportOntoASocket",
                [](auto&, auto& home) {
                    // Binding creates the socket's entry in the file system, and closing the
                    // descriptor does not remove it, so a socket is left at the path for the run
                    // to find.
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    // snprintf keeps the path within sun_path, which is short, and ends it with a
                    // zero. The one-letter file name helps the temporary path to fit.
                    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (home / "s").c_str());
                    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                    ::close(fd);
                    return Args{"--report", (home / "s").string()};
                },
                "s: neither a file nor a FIFO nor a character device"},
        BadCase{"SeedOfTwentyDigits",
                [](auto&, auto&) {
                    // The largest 64-bit value, 18446744073709551615, has twenty digits too, so
                    // counting digits would not catch this number; its value has to be checked for
                    // overflow.
                    return Args{"--seed", "99999999999999999999"};
                },
                "--seed: \"99999999999999999999\" is not a whole number from 0 to 18446744073709551615"},
        BadCase{"InputIsADevice",
                [](auto&, auto&) {
                    // The path exists and can be opened, yet it is not a regular file. For --input
                    // that is refused, while the report's message above accepts a character
                    // device.
                    return Args{"--input", "/dev/null"};
                },
                "/dev/null: not a file"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The report goes where it is pointed without breaking what is there: never over the save (directly or
// through a link), through a FIFO as it is, through a link to the file it names, and a temporary a killed
// run left beside it is cleared.
TEST(ProgramTest, TheReportNeverReplacesTheSaveAFifoOrALink) {
    TempFolder temp;
    const fs::path dataDir = temp.Path / "vv";
    // A first run creates the save that the later steps must leave alone. All runs in this test
    // share the one data directory.
    ASSERT_EQ(RunVillage({"--headless", "--frames", "90", "--data-dir", dataDir.string()}).Code, 0);
    const fs::path save = dataDir / "save.sqlite";
    const std::string saved = Read(save);
    // An empty save would make the comparisons below meaningless.
    ASSERT_FALSE(saved.empty());
    auto run = [&](const fs::path& report) {
        return RunVillage(
            {"--headless", "--frames", "90", "--data-dir", dataDir.string(), "--report", report.string()});
    };
    // First the save's own path, then a link to it that is made inside the loop. Both must be
    // refused with the save's bytes unchanged.
    for (const fs::path& onto : {save, temp.Path / "save-link.json"}) {
        if (onto != save) fs::create_symlink(save, onto);
        const Result r = run(onto);
        EXPECT_EQ(r.Code, 2) << onto;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        EXPECT_NE(r.Err.find(" is in the data directory "), std::string::npos) << r.Err;
        EXPECT_EQ(Read(save), saved) << onto;
    }
    // A report renamed into place at this path would have replaced the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(temp.Path / "save-link.json"));

    // A link to a file not there yet: the file is written, the link stays.
    fs::create_symlink("target.json", temp.Path / "link.json");
    // A run killed while writing its report left this (its writer is gone: a child that has exited).
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it inherited from the test program. Once waited for, its number belongs to a process
    // that is certainly gone.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The temporary's name is built from the link's target, not from the link, followed by the
    // writer's process number. For process 4242 it is target.json.tmp4242.0.
    const fs::path stale = temp.Path / ("target.json.tmp" + std::to_string(child) + ".0");
    Write(stale, "{\"half\": ");
    ASSERT_EQ(run(temp.Path / "link.json").Code, 0);
    EXPECT_TRUE(fs::is_symlink(temp.Path / "link.json"));
    // Reads the target by its own name, which proves that the report went through the link. The
    // relative link text is resolved against the folder holding the link.
    EXPECT_EQ(nlohmann::json::parse(Read(temp.Path / "target.json"))["frames"], 90);
    EXPECT_FALSE(fs::exists(stale));

    // A FIFO is written through and stays a FIFO.
    const fs::path fifo = temp.Path / "report.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string heard;
    // Opening a FIFO for reading waits for a writer, and the run happens in this same process, so
    // the reading side needs its own thread. It reads until the run closes its end.
    std::thread reader([&] {
        std::ifstream in(fifo);
        heard.assign(std::istreambuf_iterator<char>(in), {});
    });
    const Result piped = run(fifo);
    // Joined before heard is looked at, as the thread writes that string without a lock.
    reader.join();
    EXPECT_EQ(piped.Code, 0) << piped.Err;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(nlohmann::json::parse(heard)["frames"], 90);
    // Nobody reading it: the run says so instead of waiting for ever.
    const Result unread = run(fifo);
    // The exit code is 1 here, where the report paths refused earlier in this test gave 2.
    EXPECT_EQ(unread.Code, 1);
    EXPECT_NE(unread.Err.find("a FIFO that nobody reads"), std::string::npos) << unread.Err;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Read(save).empty(), false);
}

// Runs the data check on the real shipped folder first, so this test also fails when the shipped
// data itself has a problem, and then on a damaged copy.
TEST(ProgramTest, DataCheckListsEveryProblemAndExitsTwoWhenThereIsOne) {
    const Result sound = RunVillage({"--check-data"});
    EXPECT_EQ(sound.Code, 0) << sound.Out << sound.Err;
    EXPECT_NE(sound.Out.find("village: the shipped data is sound"), std::string::npos);

    TempFolder temp;
    const fs::path data = temp.Path / "data";
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    // Parses as JSON but is an array. The check describes the problem on standard output and gives
    // the number of problems on the error stream, and both are looked at.
    Write(data / "game" / "GameConstants.json", "[]");
    DataDirOverride override(data);
    const Result broken = RunVillage({"--check-data"});
    EXPECT_EQ(broken.Code, 2);
    EXPECT_NE(broken.Out.find("GameConstants"), std::string::npos) << broken.Out;
    EXPECT_NE(broken.Err.find("problem(s) in the shipped data"), std::string::npos);
}

// A graph that names what does not exist is found by the data check, with the graph and the name.
TEST(ProgramTest, DataCheckFindsAGraphNamingAMissingNodeVariableOrTag) {
    // One edit to the graph's text and the words the check must answer with.
    struct Case {
        const char* From;
        const char* To;
        const char* Said;
    };
    const Case cases[] = {
        {"\"type\": \"ShowMovementTutorial\"", "\"type\": \"ShowMovementHint\"",
         "unknown node type \"ShowMovementHint\""},
        {"\"targetEntity\": \"ForestTrigger\"", "\"targetEntity\": \"ForestTriger\"",
         "the variable 'ForestTriger' is not declared"},
        {"\"target\": \"Trigger.Forest\"", "\"target\": \"Trigger.Woods\"",
         "no scene object carries the tag 'Trigger.Woods'"},
    };
    // Each round starts from a new copy, so the problems do not add up and a message can be tied
    // to its one edit.
    for (const Case& c : cases) {
        TempFolder temp;
        const fs::path data = temp.Path / "data";
        fs::copy(ShippedData(), data, fs::copy_options::recursive);
        const fs::path graph = data / "Fsm" / "Fsm.Quest.Tutorial.Walk.json";
        std::string text = Platform::Files::ReadWholeText(graph, 1u << 22);
        const std::size_t at = text.find(c.From);
        // If the shipped graph no longer holds the text, the test stops and says so, instead of
        // checking an undamaged graph.
        ASSERT_NE(at, std::string::npos) << c.From;
        text.replace(at, std::string_view(c.From).size(), c.To);
        Write(graph, text);
        DataDirOverride override(data);
        const Result broken = RunVillage({"--check-data"});
        EXPECT_EQ(broken.Code, 2) << c.Said;
        EXPECT_NE(broken.Out.find("Graph 'Fsm.Quest.Tutorial.Walk'"), std::string::npos) << broken.Out;
        EXPECT_NE(broken.Out.find(c.Said), std::string::npos) << broken.Out;
    }
}

// The house quest points at the upgrade list's own arrow: a list without one leaves that pointer
// unanswered, and the check says which graph and which type.
TEST(ProgramTest, DataCheckFailsOnATutorialArrowPointerTypeNoShippedWidgetAnswers) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    const fs::path view = data / "views" / "Window.Upgrade.json";
    std::string text = Read(view);
    // The field and the comma before it, however the view is indented.
    const std::string arrow = "\"tutorialArrow\": \"upgradeArrow\"";
    const std::size_t field = text.find(arrow);
    ASSERT_NE(field, std::string::npos);
    // Looks backwards from the field for the comma that separates it from the member before. The
    // comma has to go as well, or the JSON would be left with two commas or one before the closing
    // brace.
    const std::size_t at = text.rfind(',', field);
    ASSERT_NE(at, std::string::npos);
    // Erases from the comma to the end of the field. With the comma at 6 and the field at 8, the
    // count is 8 + 31 - 6 = 33: comma, blank and the 31 characters of the field.
    text.erase(at, field + arrow.size() - at);
    Write(view, text);
    DataDirOverride override(data);
    const Result broken = RunVillage({"--check-data"});
    EXPECT_EQ(broken.Code, 2);
    EXPECT_NE(broken.Out.find("Graph 'Fsm.Quest.Tutorial.House': no shipped widget answers the arrow pointer type "
                              "'UpgradeElement'"),
              std::string::npos)
        << broken.Out;
    // A single line of output shows that removing the arrow caused this one problem and that the
    // view still parses.
    EXPECT_EQ(std::count(broken.Out.begin(), broken.Out.end(), '\n'), 1) << broken.Out;
}

// Puts four faults into three templates and expects all four from one check, each with the
// template's file and the object or state concerned.
TEST(ProgramTest, DataCheckFailsOnATemplateNamingAModelOrAClipThatDoesNotExistOrAnEventOffItsClip) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    std::string boar = Read(data / "templates" / "Agent.Boar.json");
    // Both replacements are made in the same text, which is written back once after the loop. The
    // quotes are part of the search, so a longer name that merely contains these words is not
    // touched.
    for (const auto& [from, to] : {std::pair{"\"Boar.Head\"", "\"Boar.Snout\""}, {"\"Boar.Run\"", "\"Boar.Gallop\""}}) {
        const auto at = boar.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        boar.replace(at, std::string(from).size(), to);
    }
    Write(data / "templates" / "Agent.Boar.json", boar);
    // The shaman's lunge lands off its clip's key; the imp's alert plays nothing.
    for (const auto& [file, from, to] : {std::tuple{"Agent.Shaman.json", "\"time\": 0.35", "\"time\": 0.3"},
                                          std::tuple{"Agent.Imp.json", "\"clip\": \"Figure.Alert\"", "\"speed\": 1"}}) {
        std::string text = Read(data / "templates" / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        // The Imp's clip entry is swapped for another member and not cut out, so the commas around
        // it stay right and the template still parses.
        text.replace(at, std::string(from).size(), to);
        Write(data / "templates" / file, text);
    }
    DataDirOverride override(data);
    const Result broken = RunVillage({"--check-data"});
    EXPECT_EQ(broken.Code, 2);
    EXPECT_NE(broken.Out.find("templates/Agent.Boar.json: Agent.Boar/Model/Rig/Body/Head: no model 'Boar.Snout'"),
              std::string::npos)
        << broken.Out;
    EXPECT_NE(broken.Out.find("templates/Agent.Boar.json: Agent.Boar: state 'Run': no animation clip 'Boar.Gallop'"),
              std::string::npos)
        << broken.Out;
    EXPECT_NE(broken.Out.find("templates/Agent.Shaman.json: Agent.Shaman: state 'Attack': the event 'Hit' at 0.3 "
                              "falls on no key of 'Figure.Attack'"),
              std::string::npos)
        << broken.Out;
    EXPECT_NE(broken.Out.find("templates/Agent.Imp.json: Agent.Imp: state 'Alert' plays no animation clip"),
              std::string::npos)
        << broken.Out;
}

// Every broken asset is listed, one line each naming its file, where a start stops at the first.
TEST(ProgramTest, DataCheckListsEveryBrokenAssetOnItsOwnLine) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    // Three files of different kinds fail in different ways: unfinished JSON here, an array where
    // a graph is expected, and text with control bytes.
    Write(data / "views" / "Hud.Top.json", "{");
    Write(data / "Fsm" / "Fsm.Agent.Imp.json", "[]");
    // The explicit length carries the text past its zero byte. The escape byte behind it is what
    // the check on the output below looks for.
    Write(data / "templates" / "Resource.Oak.json", std::string("{\"format\": \"vv-\0\x1b[1m\"", 22));
    DataDirOverride override(data);
    const Result r = RunVillage({"--check-data"});
    EXPECT_EQ(r.Code, 2);
    // One newline per broken file: a message that spilled over a second line, or a follow-up
    // error, would raise the count.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 3) << r.Out;
    for (const char* file : {"Hud.Top.json: ", "Fsm.Agent.Imp.json: ", "Resource.Oak.json: "})
        EXPECT_NE(r.Out.find(file), std::string::npos) << file << " in " << r.Out;
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << "the terminal sees no raw control bytes";
    EXPECT_NE(r.Err.find("3 problem(s)"), std::string::npos) << r.Err;
}

TEST(ProgramTest, WithoutADisplayTheRunSaysSoAndPlaysItsInputHeadless) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // Holds copies of the values, because the pointers from getenv must not be used after
    // unsetenv. Variables that were not set are not recorded and so stay unset after the restore.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : names)
        if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    for (const char* name : names) unsetenv(name);
    TempFolder temp;
    // The script ends the run at frame 60. The arguments contain neither --headless nor --frames,
    // so the frame count in the summary comes from this line.
    Write(temp.Path / "in.txt", "60 quit\n");
    const Result r =
        RunVillage({"--data-dir", (temp.Path / "vv").string(), "--input", (temp.Path / "in.txt").string()});
    // Put back right after the run and before the checks, so the outcome of the checks has no
    // bearing on it.
    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err,
              "village: no window (no display: DISPLAY and WAYLAND_DISPLAY are unset); running headless on the "
              "input script\n");
    EXPECT_NE(r.Out.find("village: 60 frames, scene Game initialized"), std::string::npos) << r.Out;
}

TEST(ProgramTest, BadFrameCountsExitTwoAndHelpAndVersionExitZero) {
    // Zero is a number but not an accepted frame count; the next line covers text that is no
    // number at all.
    EXPECT_EQ(RunVillage({"--frames", "0"}).Code, 2);
    EXPECT_EQ(RunVillage({"--headless", "--frames", "x"}).Code, 2);
    const Result help = RunVillage({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("usage: village"), std::string::npos);
    const Result version = RunVillage({"--version"});
    EXPECT_EQ(version.Code, 0);
    // Tests for the prefix only, so a change of version number does not touch this test.
    EXPECT_EQ(version.Out.rfind("village ", 0), 0u);
}

}  // namespace
