// The tutorial's arrows as a player sees them: the real `village` in a 1280 x 720 window (off screen
// without a display) replays the recorded tutorial, and its frame shows the compass arrow on the
// forest's side of the player during "Reach the forest", the interface arrow under the build window's
// purchase button during "Build a house", the upgrade list's own arrow on the first upgrade's row when
// the quest asks for an upgrade, and the elder's "!" after the tutorial, in the
// next start. Where things are drawn comes from the run's
// report (its camera, the player, the buttons' centres). The frames stay in the build folder
// (VV_SCREENSHOT_DIR) for a person to look at.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ReportCamera.hpp"
#include "support/TempFolder.hpp"
#include "support/VillageProcess.hpp"
#include "support/WindowRuns.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Platform::Vector2;
using Platform::Vector3;

const fs::path Playthroughs = VV_PLAYTHROUGH_DIR;
// The forest trigger's centre in the shipped village.
constexpr Vector3 ForestTrigger{26.0f, 4.0f, 66.0f};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using WindowRuns::ScreenshotFolder;

// The window's size; headless runs lay the interface out at 1920 x 1080, and the interface scales with
// the screen, so their buttons' centres are scaled down to it. Lengths on the picture scale with it,
// counts of pixels with its square.
constexpr int Width = 1280, Height = 720;
constexpr float Scale = Width / 1920.0f;
constexpr float Px(float length) { return length * Scale; }
constexpr long AreaOf(long count) { return static_cast<long>(static_cast<float>(count) * Scale * Scale); }

// The frame of a window run from a save by which the HUD and the walkable area are there: the button a
// player stands by takes taps from frame 93 (the recorded tutorial walks from frame 200 of a new game);
// in fixed steps that frame is the same on any machine.
constexpr int Ready = 130;

// The elder's point in the shipped village, and the height of its "!" marker's middle above it.
constexpr Vector3 ElderPoint{48.0f, 4.0f, 66.0f};
constexpr float MarkerMiddle = 2.8f;

// The "!" marker's lit red: brighter than the stall's awning below it.
bool MarkerRed(const stbi_uc* p) { return p[0] > 215 && p[1] < 80 && p[2] < 70; }

// The tutorial's arrows, compass and interface alike, are a strong yellow.
bool ArrowYellow(const stbi_uc* p) { return p[0] > 200 && p[1] > 160 && p[2] < 90; }

// The arrow-yellow pixels of a window of the picture (y from the top), with their centroid.
struct YellowRegion {
    long Count = 0;
    Vector2 Centroid{};
    float Top = 1e9f, Bottom = -1e9f, Left = 1e9f, Right = -1e9f;
};

struct Shot : WindowRuns::Screenshot {
    YellowRegion Yellow(int x0, int y0, int x1, int y1) const { return Region(x0, y0, x1, y1, ArrowYellow); }
    YellowRegion Region(int x0, int y0, int x1, int y1, bool (*test)(const stbi_uc*)) const {
        YellowRegion region;
        double sx = 0, sy = 0;
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x) {
                if (!test(At(x, y))) continue;
                ++region.Count;
                sx += x, sy += y;
                region.Top = std::min(region.Top, static_cast<float>(y));
                region.Bottom = std::max(region.Bottom, static_cast<float>(y));
                region.Left = std::min(region.Left, static_cast<float>(x));
                region.Right = std::max(region.Right, static_cast<float>(x));
            }
        if (region.Count > 0)
            region.Centroid = {static_cast<float>(sx / region.Count), static_cast<float>(sy / region.Count)};
        return region;
    }
};

struct WindowRun {
    int Code = -1;
    Json Report;
    Shot Frame;
    std::string Log;
};

class TutorialArrowsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WindowRuns::UseAWindow();
        const Json expected = Json::parse(ReadFile(Playthroughs / "tutorial.expected.json"));
        seed = std::to_string(expected["run"]["seed"].get<int>());
        script = ReadFile(Playthroughs / "tutorial.input");
    }

    // The recorded steps of the tutorial up to `frame` (a range over it ends there).
    std::string StepsTo(int frame) const {
        std::istringstream in(script);
        std::ostringstream out;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string frames;
            if (!(words >> frames)) continue;
            const std::size_t dash = frames.find('-');
            const int first = std::stoi(frames.substr(0, dash));
            if (first > frame) continue;
            std::string rest;
            std::getline(words, rest);
            if (dash == std::string::npos)
                out << first << rest << "\n";
            else
                out << first << "-" << std::min(frame, std::stoi(frames.substr(dash + 1))) << rest << "\n";
        }
        return out.str();
    }
    // The frame of the recorded step whose comment starts with `comment`.
    int FrameOf(const std::string& comment) const {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t hash = line.find("# " + comment);
            if (hash != std::string::npos && hash > 0) return std::stoi(line);
        }
        return -1;
    }

    // A headless run of `input` on the data directory for `frames`; its report.
    Json Headless(const std::string& input, int frames) {
        const fs::path file = temp.Path / "headless.input", report = temp.Path / "headless.json";
        std::ofstream(file) << input;
        const int code =
            RunProgram(VV_VILLAGE_BINARY,
                       {"--headless", "--data-dir", (temp.Path / "data").string(), "--seed", seed, "--frames",
                        std::to_string(frames), "--input", file.string(), "--report", report.string()},
                       (temp.Path / "headless.log").string());
        EXPECT_EQ(code, 0) << ReadFile(temp.Path / "headless.log");
        return Json::parse(ReadFile(report));
    }
    // A window run of `input` on the data directory, its game stepped 1/60 s a frame as headless;
    // its last frame is kept as NAME.png.
    WindowRun Window(const std::string& input, int frames, const std::string& name) {
        const fs::path file = temp.Path / (name + ".input"), report = temp.Path / (name + ".json");
        const fs::path png = ScreenshotFolder() / (name + ".png");
        std::ofstream(file) << input;
        WindowRun run;
        run.Code = RunProgram(
            VV_VILLAGE_BINARY,
            {"--data-dir", (temp.Path / "data").string(), "--seed", seed, "--size",
             std::to_string(Width) + "x" + std::to_string(Height), "--fixed-step", "--frames", std::to_string(frames),
             "--input", file.string(), "--screenshot", png.string(), "--report", report.string()},
            (temp.Path / (name + ".log")).string());
        run.Log = ReadFile(temp.Path / (name + ".log"));
        if (run.Code == 0) run.Report = Json::parse(ReadFile(report));
        EXPECT_TRUE(run.Frame.Load(png)) << png;
        return run;
    }

    static std::string QuestState(const Json& report, const std::string& id) {
        for (const Json& quest : report["quests"])
            if (quest["id"] == id) return quest["state"];
        return "";
    }
    static std::optional<Vector2> ButtonCentre(const Json& report, const std::string& path) {
        for (const Json& button : report["buttons"])
            if (button["path"] == path)
                return Vector2{button["centre"][0].get<float>(), button["centre"][1].get<float>()};
        return std::nullopt;
    }

    TempFolder temp;
    std::string seed;
    std::string script;
};

// Halfway along the walk to the forest the compass arrow lies beside the player, on the trigger's
// side: the yellow near the player sits at the arrow's place towards the trigger, not on the far side.
TEST_F(TutorialArrowsWindow, DuringTheWalkTheCompassArrowLiesOnTheForestsSideOfThePlayer) {
    constexpr int Frame = 330;
    const WindowRun run = Window(StepsTo(Frame), Frame, "tutorial-walk-arrow");
    ASSERT_EQ(run.Code, 0) << run.Log;
    ASSERT_EQ(QuestState(run.Report, "Quest.Tutorial.Walk"), "InProgress");
    const ReportView::ReportCamera camera(run.Report["camera"]);
    const Vector3 player = ReportView::VectorOf(run.Report["player"]["position"]);
    Vector3 toward = ForestTrigger - player;
    toward.y = 0.0f;
    ASSERT_GT(toward.Magnitude(), 6.0f) << "the walk is still far from the forest";
    toward = toward / toward.Magnitude();
    const Vector2 at = camera.Pixel(player);
    const Vector2 forest = camera.Pixel(ForestTrigger);
    const Vector2 arrow = camera.Pixel(player + toward * 1.5f);
    const Vector2 away = camera.Pixel(player - toward * 1.5f);

    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const int r = static_cast<int>(Px(250));
    const YellowRegion yellow = run.Frame.Yellow(x - r, y - r, x + r, y + r);
    ASSERT_GT(yellow.Count, AreaOf(150)) << "no arrow near the player at (" << x << ", " << y << ")";
    // Its direction from the player is the trigger's on screen, within 25 degrees.
    const Vector2 seen{yellow.Centroid.x - at.x, yellow.Centroid.y - at.y};
    const Vector2 wanted{forest.x - at.x, forest.y - at.y};
    const float cosine =
        (seen.x * wanted.x + seen.y * wanted.y) / (std::hypot(seen.x, seen.y) * std::hypot(wanted.x, wanted.y));
    EXPECT_GT(cosine, std::cos(25.0f * 3.14159265f / 180.0f))
        << "arrow at (" << yellow.Centroid.x << ", " << yellow.Centroid.y << "), player at (" << at.x << ", " << at.y
        << "), forest towards (" << forest.x << ", " << forest.y << ")";
    EXPECT_LT(std::hypot(yellow.Centroid.x - arrow.x, yellow.Centroid.y - arrow.y), Px(70));
    const int ax = static_cast<int>(away.x), ay = static_cast<int>(away.y), a = static_cast<int>(Px(40));
    EXPECT_LT(run.Frame.Yellow(ax - a, ay - a, ax + a, ay + a).Count, AreaOf(20)) << "yellow on the far side";
}

// In the house's ring during "Build a house" (from where the recorded tutorial stands there, its
// save), the house's structure button opens the build window, and the tutorial's arrow stands under
// its purchase button, pointing up at it.
TEST_F(TutorialArrowsWindow, DuringTheHouseQuestTheArrowPointsUpAtTheBuildWindowsPurchaseButton) {
    const int tap = FrameOf("the house's structure button");
    ASSERT_GT(tap, 0) << "the recorded tutorial taps the house's button";
    const Json standing = Headless(StepsTo(tap - 1), tap - 1);
    ASSERT_EQ(QuestState(standing, "Quest.Tutorial.House"), "InProgress");
    const auto button = ButtonCentre(standing, "Interface/Hud/HudStructureButton/Buttons/Button(Clone)");
    ASSERT_TRUE(button) << standing["buttons"];

    // The saved game starts where the player stood; the tap waits for the walkable area and the HUD.
    const std::string input =
        fmt::format("{} tap {} {}\n", Ready, static_cast<int>(Px(button->x)), static_cast<int>(Px(button->y)));
    const WindowRun run = Window(input, Ready + 70, "tutorial-house-arrow");
    ASSERT_EQ(run.Code, 0) << run.Log;
    ASSERT_EQ(run.Report["windows"], Json::array({"UpgradeStructure", "Hud"}));
    const auto purchase =
        ButtonCentre(run.Report, "Interface/UpgradeStructure/UpgradeStructureView/Safe/Panel/Purchase");
    ASSERT_TRUE(purchase) << run.Report["buttons"];
    const float px = purchase->x, py = static_cast<float>(run.Frame.Height) - purchase->y;  // from the top

    const YellowRegion yellow = run.Frame.Yellow(0, 0, run.Frame.Width, run.Frame.Height);
    ASSERT_GT(yellow.Count, AreaOf(500)) << "no arrow on the screen";
    // Under the button's middle, all of it below the button's centre, and narrower than tall (it points up).
    EXPECT_NEAR(yellow.Centroid.x, px, Px(40));
    EXPECT_GT(yellow.Top, py + Px(20)) << "the arrow reaches into the button";
    EXPECT_LT(yellow.Top, py + Px(200)) << "the arrow is far below the button";
    EXPECT_GT(yellow.Bottom - yellow.Top, yellow.Right - yellow.Left);
}

// "Build a house" asks for the first player upgrade: with the upgrade list open (from where the recorded
// tutorial taps the profile button, its save), the list's own arrow stands on the first upgrade's row,
// beside its buy button, and nowhere else on the screen.
TEST_F(TutorialArrowsWindow, AtTheFirstUpgradeTheListsArrowStandsOnTheFirstUpgradesRow) {
    const int tap = FrameOf("the profile button");
    ASSERT_GT(tap, 0) << "the recorded tutorial taps the profile button";
    const Json standing = Headless(StepsTo(tap - 1), tap - 1);
    ASSERT_EQ(QuestState(standing, "Quest.Tutorial.House"), "InProgress");
    std::optional<Vector2> profile;
    for (const Json& button : standing["buttons"])
        if (button["path"].get<std::string>().find("Profile") != std::string::npos)
            profile = Vector2{button["centre"][0].get<float>(), button["centre"][1].get<float>()};
    ASSERT_TRUE(profile) << standing["buttons"];

    const std::string input =
        fmt::format("{} tap {} {}\n", Ready, static_cast<int>(Px(profile->x)), static_cast<int>(Px(profile->y)));
    const WindowRun run = Window(input, Ready + 70, "tutorial-upgrade-arrow");
    ASSERT_EQ(run.Code, 0) << run.Log;
    ASSERT_EQ(run.Report["windows"], Json::array({"Upgrade", "Hud"}));
    // The first row's buy button: the topmost button of the list.
    std::optional<Vector2> buy;
    for (const Json& button : run.Report["buttons"]) {
        const std::string path = button["path"];
        if (path.find("Interface/Upgrade/") != 0 || path.find("Elements") == std::string::npos) continue;
        const Vector2 centre{button["centre"][0].get<float>(), button["centre"][1].get<float>()};
        if (!buy || centre.y > buy->y) buy = centre;
    }
    ASSERT_TRUE(buy) << run.Report["buttons"];
    const float by = static_cast<float>(run.Frame.Height) - buy->y;  // from the top

    const YellowRegion yellow = run.Frame.Yellow(0, 0, run.Frame.Width, run.Frame.Height);
    ASSERT_GT(yellow.Count, AreaOf(500)) << "no arrow on the screen";
    EXPECT_NEAR(yellow.Centroid.y, by, Px(80)) << "the arrow is not on the first row";
    EXPECT_LT(yellow.Right - yellow.Left, Px(120)) << "yellow beyond the arrow";
    EXPECT_LT(yellow.Bottom - yellow.Top, Px(120)) << "yellow beyond the arrow";
}

// The workshop's window shows an interstitial when it opens (no premium): with no advertising network
// the game is muted for the show's two seconds under the placeholder that says no advertisement is
// shown, and the placeholder is gone with the show.
TEST_F(TutorialArrowsWindow, TheWorkshopsInterstitialIsCoveredByThePlaceholderWhileItRuns) {
    const int tap = FrameOf("the workshop's structure button: its recipes");
    ASSERT_GT(tap, 0) << "the recorded tutorial opens the workshop";
    const Json during = Headless(StepsTo(tap + 60), tap + 60);
    ASSERT_FALSE(during["windows"].empty());
    EXPECT_EQ(during["windows"][0], "SimulatedAdvertisement") << during["windows"];
}

// The tutorial's end, saved: the elder carries its "!" in the next start too, where the player walks up
// to it (round the house's corner; headless, and saved where the walk ended), and the start after that,
// in a window, draws it above its stall.
TEST_F(TutorialArrowsWindow, AfterTheTutorialTheEldersMarkerShowsAboveItsStallInTheNextStart) {
    const Json expected = Json::parse(ReadFile(Playthroughs / "tutorial.expected.json"));
    const int end = expected["run"]["frames"].get<int>();
    const Json ended = Headless(StepsTo(end), end);
    ASSERT_EQ(QuestState(ended, "Quest.Tutorial.Craft"), "Rewarded");
    const Vector3 start = ReportView::VectorOf(ended["player"]["position"]);
    ASSERT_LT(std::hypot(start.x - 29.3f, start.z - 49.5f), 1.0f) << "the walk below starts at the workshop";
    const Json walked = Headless(
        "400-470 joystick 0.707 0.707\n471-640 joystick -0.2 0.98\n641-730 joystick 0.386 0.923\n"
        "731-830 joystick -0.707 0.707\n",
        900);
    ASSERT_EQ(walked["bangs"], Json::array({"Structure.Elder.0"}));

    // The splash is gone and the marker over the stall by frame 95.
    const WindowRun run = Window("", 150, "tutorial-elder-marker");
    ASSERT_EQ(run.Code, 0) << run.Log;
    ASSERT_EQ(run.Report["bangs"], Json::array({"Structure.Elder.0"}));
    const Vector3 stood = ReportView::VectorOf(walked["player"]["position"]);
    const Vector3 stands = ReportView::VectorOf(run.Report["player"]["position"]);
    ASSERT_LT(std::hypot(stands.x - stood.x, stands.z - stood.z), 0.1f) << "the window run starts where the walk ended";
    const ReportView::ReportCamera camera(run.Report["camera"]);
    const Vector2 mark = camera.Pixel(ElderPoint + Vector3{0.0f, MarkerMiddle, 0.0f});
    ASSERT_GT(mark.x, Px(40));
    ASSERT_LT(mark.x, run.Frame.Width - Px(40));
    const int x = static_cast<int>(mark.x), y = static_cast<int>(mark.y), r = static_cast<int>(Px(30));
    const YellowRegion red = run.Frame.Region(x - r, y - r, x + r, y + r, MarkerRed);
    EXPECT_GT(red.Count, AreaOf(30)) << "no marker at (" << x << ", " << y << ")";
    EXPECT_EQ(run.Frame.Region(0, 0, run.Frame.Width, run.Frame.Height, MarkerRed).Count, red.Count)
        << "the marker's red elsewhere";
}

}  // namespace
