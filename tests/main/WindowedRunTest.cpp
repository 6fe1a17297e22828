// A run without --headless: in a window where one opens, else headless on the same recorded input; the
// script's quit ends it either way, with its summary. Window start-up failures exit 2 before anything is
// written.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "main/Program.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "support/WindowRuns.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/tools/ToolSceneSupport.hpp"

namespace {

namespace fs = std::filesystem;

using WindowRuns::UseAWindow;

// Sets an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvOverride() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

fs::path ShippedData() {
    const char* env = std::getenv("VV_DATA_DIR");
    return env ? fs::path(env) : fs::path("data");
}

TEST(WindowedRunTest, QuitsAtTheScriptsQuitWithItsSummary) {
    UseAWindow();
    TempFolder temp;
    std::ofstream(temp.Path / "in.txt") << "30-60 joystick 1 0\n90 quit\n";
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--input", (temp.Path / "in.txt").string()}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("village: 90 frames, scene Game initialized at frame "), std::string::npos) << out.str();
}

TEST(WindowedRunTest, EndsAfterItsFramesAndWritesTheLastFrameAtItsSize) {
    UseAWindow();
    TempFolder temp;
    const fs::path shot = temp.Path / "shot.png";
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram({"--data-dir", (temp.Path / "data").string(), "--frames", "120",
                                                      "--size", "640x360", "--screenshot", shot.string()},
                                                     out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("village: 120 frames"), std::string::npos) << out.str();
    WindowRuns::Screenshot frame;
    ASSERT_TRUE(frame.Load(shot)) << "not a PNG";
    const int w = frame.Width, h = frame.Height;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // The follow camera looks down on the village's grass, which fills most of the view (pixel counts,
    // not exact pixels); an empty frame would show only the sky's clear colour.
    const long grass = frame.Count(0, 0, w, h, [](const stbi_uc* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; });
    // The HUD's top strip runs along the top edge, dark, with the currencies' counts in white left of
    // their icons at the right end (the top-right 200 x 16 pixels: the HUD is laid out for 1280 x 720
    // and drawn at half its size here; the PNG's first row is the top).
    const long strip =
        frame.Count(w - 200, 0, w, 16, [](const stbi_uc* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; });
    const long text =
        frame.Count(w - 200, 0, w, 16, [](const stbi_uc* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; });
    EXPECT_GT(grass, static_cast<long>(w) * h / 2);
    EXPECT_GT(strip, 200L * 16 / 2) << "the HUD's top strip";
    EXPECT_GT(text, 12) << "the currency labels' text";
}

// A window run of `frames` frames at 320 x 200 with `script` as its input, in fixed steps (the stick's
// push walks as far whatever the machine does meanwhile); its last frame's pixels.
struct Shot : WindowRuns::Screenshot {
    // Grass pixels in rows [top, bottom).
    long Grass(int top, int bottom) const {
        return Count(0, top, Width, bottom, [](const stbi_uc* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; });
    }
};

Shot WindowRun(const std::string& script, int frames) {
    TempFolder temp;
    const fs::path shot = temp.Path / "shot.png";
    std::ofstream(temp.Path / "in.txt") << script;
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--fixed-step", "--frames", std::to_string(frames), "--size",
         "320x200", "--input", (temp.Path / "in.txt").string(), "--screenshot", shot.string()},
        out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
    return {WindowRuns::LoadScreenshot(shot)};
}

TEST(WindowedRunTest, AScriptedStickPushMovesThePlayersViewBetweenTwoRuns) {
    UseAWindow();
    // The same start; one run stands still, the other walks the player forward for a second and a half.
    const Shot still = WindowRun("", 150);
    const Shot walked = WindowRun("30-120 joystick 0 1\n", 150);
    ASSERT_EQ(still.Pixels.size(), walked.Pixels.size());
    ASSERT_FALSE(still.Pixels.empty());
    const long area = 320L * 200;
    // The village's ground: grass round the square's pavement and paths.
    for (const Shot* shot : {&still, &walked}) EXPECT_GT(shot->Grass(0, 200), area / 3);
    // The view followed the player north-east: the ground in the lower half (grass in both) lies under
    // other pixels, its tiles' pattern shifted.
    long changed = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const stbi_uc *a = still.At(x, y), *b = walked.At(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
    // Mostly grass: the paths round the start, the lamp posts, chests, rocks and HUD strips take the rest.
    EXPECT_GT(still.Grass(100, 200), 320L * 100 / 2);
    EXPECT_GT(changed, 320L * 100 / 10) << "the terrain moved under the camera";
}

TEST(WindowedRunTest, F1OpensTheCheatsOverTheGameAndTheirTogglesAnswerTheMouse) {
    UseAWindow();
    TempFolder temp;
    const fs::path shot = temp.Path / "shot.png";
    const fs::path report = temp.Path / "run.json";
    // At 1280 x 720 the cheats fill the right 40 %; the immortality toggle's top-right corner is at
    // (1143, 36) from the top-left, its middle at (1080, 54). In fixed steps, so the tap comes as long
    // after the key in game time whatever the machine does meanwhile.
    std::ofstream(temp.Path / "in.txt") << "40 key f1\n110 tap 1080 666\n";
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--fixed-step", "--frames", "140", "--size", "1280x720",
         "--input", (temp.Path / "in.txt").string(), "--screenshot", shot.string(), "--report", report.string()},
        out, err);
    ASSERT_EQ(code, 0) << err.str();
    std::ifstream in(report);
    const nlohmann::json ended = nlohmann::json::parse(in);
    EXPECT_EQ(ended["windows"], (nlohmann::json{"Ui::Cheats::CheatsWindow", "Hud"})) << "the cheats window on top";
    WindowRuns::Screenshot frame;
    ASSERT_TRUE(frame.Load(shot)) << "not a PNG";
    // The toggle switched on shows the on colour (yellow); "Fragile" beside it keeps the off grey.
    const stbi_uc* on = frame.At(1130, 64);
    const stbi_uc* off = frame.At(880, 64);
    const bool yellow = on[0] > 200 && on[1] > 180 && on[2] < 60;
    const bool grey = std::abs(off[0] - 128) < 12 && std::abs(off[1] - 128) < 12 && std::abs(off[2] - 128) < 12;
    EXPECT_TRUE(yellow) << "the immortality toggle is not on";
    EXPECT_TRUE(grey) << "the cheats are not drawn";
}

struct StartCase {
    const char* Name;
    // Breaks a copy of the shipped data or the machine; returns what to undo.
    std::function<std::unique_ptr<EnvOverride>(const fs::path& data)> Prepare;
    std::vector<std::string> Args;
    const char* Message;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.Name; }

class WindowStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(WindowStart, FailsWithOneLineAndExitTwoBeforeWritingAnything) {
    UseAWindow();
    TempFolder temp;
    const fs::path data = temp.Path / "shipped";
    fs::copy(ShippedData(), data, fs::copy_options::recursive);
    EnvOverride dataDir("VV_DATA_DIR", data.string());
    const auto undo = GetParam().Prepare(data);
    // A start that wrongly succeeds still ends.
    std::vector<std::string> args = {"--data-dir", (temp.Path / "home").string(), "--frames", "5"};
    for (const auto& a : GetParam().Args) args.push_back(a);
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(args, out, err);
    const std::string error = err.str();
    EXPECT_EQ(code, 2) << out.str() << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(temp.Path / "home"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStart,
    ::testing::Values(
        StartCase{"BrokenBlockAtlas",
                  [](const fs::path& d) {
                      std::ofstream(d / "Art" / "BlockAtlas.png", std::ios::trunc) << "\x89PNG broken";
                      return nullptr;
                  },
                  {},
                  "art: Art/BlockAtlas.png is missing or not a PNG"},
        StartCase{"CorruptSpriteList",
                  [](const fs::path& d) {
                      std::ofstream(d / "Art" / "UiSprites.json", std::ios::trunc) << "{\"sprites\": [";
                      return nullptr;
                  },
                  {},
                  "art: Art/UiSprites.json: "},
        StartCase{"BrokenCameraTemplate",
                  [](const fs::path& d) {
                      std::ofstream(d / "templates" / "CameraFollow.json", std::ios::trunc) << "{\"root\": ";
                      return nullptr;
                  },
                  {},
                  "CameraFollow.json: not valid JSON"},
        StartCase{"MissingFont",
                  [](const fs::path&) { return std::make_unique<EnvOverride>("VV_FONT", "/no/such/font.ttf"); },
                  {},
                  "font: Cannot read the font /no/such/font.ttf"},
        StartCase{"NoGlContext",
                  [](const fs::path&) { return std::make_unique<EnvOverride>("SDL_VIDEODRIVER", "no-such-driver"); },
                  {},
                  "; run with --headless"},
        StartCase{"ScreenshotOfAHeadlessRun",
                  [](const fs::path&) { return nullptr; },
                  {"--headless", "--screenshot", "x.png"},
                  "--screenshot: needs a window"},
        StartCase{"BadSize", [](const fs::path&) { return nullptr; }, {"--size", "20x9000"}, "--size: \"20x9000\""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// A window run of a developer scene at 1280 x 720; its last frame's pixels. keepAs: the frame is also
// kept under that name in the build folder, for a person to look at.
Shot SceneRun(const std::string& scene, const std::string& script, int frames, const fs::path& application,
              const std::string& keepAs = "") {
    TempFolder temp;
    const fs::path shot = keepAs.empty() ? temp.Path / "shot.png" : fs::path(VV_SCREENSHOT_DIR) / (keepAs + ".png");
    if (!keepAs.empty()) fs::create_directories(shot.parent_path());
    std::ofstream(temp.Path / "in.txt") << script;
    Platform::Files::DataFolders::SetApplication(application);
    std::ostringstream out, err;
    // Fixed steps, so a scripted flight ends where it ended before.
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--scene", scene, "--frames", std::to_string(frames), "--size",
         "1280x720", "--fixed-step", "--input", (temp.Path / "in.txt").string(), "--screenshot", shot.string()},
        out, err);
    Platform::Files::DataFolders::Reset();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
    return {WindowRuns::LoadScreenshot(shot)};
}

bool White(const stbi_uc* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool Amber(const stbi_uc* p) { return p[0] > 200 && p[1] > 120 && p[1] < 230 && p[2] < 90; }

}  // namespace

TEST(WindowedRunTest, TheConstructorShowsItsLabelsThePaletteStripWithAnIconAndTheAim) {
    UseAWindow();
    TempFolder application;
    const Shot shot = SceneRun("Constructor", "", 90, application.Path);
    ASSERT_EQ(shot.Width, 1280);
    // The four labels in the top-left corner, white.
    EXPECT_GT(shot.Count(0, 0, 300, 170, White), 400);
    // The strip along the bottom: the current slot's frame in amber, the others dark, the first slot's
    // icon of the grass block green.
    EXPECT_GT(shot.Count(0, 560, 1280, 720, Amber), 3000) << "the current slot's frame";
    EXPECT_GT(shot.Count(40, 580, 180, 700, [](const stbi_uc* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }), 500)
        << "the grass icon";
    // The aim at the view's centre: the placement box's white lines over the green ground.
    EXPECT_GT(shot.Count(580, 280, 700, 420, White), 60);
}

TEST(WindowedRunTest, TheConstructorsFreeCameraSeesNoHoleFromThePlusXAndZSideOrFromBelow) {
    UseAWindow();
    TempFolder application;
    // A click captures the pointer without acting; 1800 pixels right turn the camera half round, so it
    // looks back over the level towards -x and -z, at the cells' Right and Forward faces.
    const std::string turn = "35 down 0 100\n36 up 0 100\n40 move 0 100\n42 move 1800 100\n";
    const auto sky = [](const stbi_uc* p) {
        return std::abs(p[0] - 140) < 25 && std::abs(p[1] - 191) < 25 && std::abs(p[2] - 242) < 25;
    };
    const Shot back = SceneRun("Constructor", turn, 60, application.Path, "constructor-towards-minus-x-z");
    ASSERT_EQ(back.Width, 1280);
    // Below the horizon, above the palette strip: ground, walls and trees, no sky through a missing face.
    EXPECT_EQ(back.Count(0, 170, 1280, 570, sky), 0);

    // Turned up from under the trees' crowns: the leaves show their undersides, the cells' Down faces,
    // as whole blocks rather than the thin walls of their Back and Left faces alone.
    const Shot below = SceneRun("Constructor", turn + "44 move 1800 1000\n50 key leftctrl down\n130 key leftctrl up\n",
                                200, application.Path, "constructor-from-below");
    ASSERT_EQ(below.Width, 1280);
    const auto leaves = [](const stbi_uc* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; };
    EXPECT_GT(below.Count(0, 250, 1280, 570, leaves), 40000) << "three faces alone cover about 19000";
}

TEST(WindowedRunTest, TheBlockEditorShowsItsListTheChosenBlocksPreviewAndTheAtlasPicker) {
    UseAWindow();
    TempFolder application;
    std::string script;
    {
        Platform::Ui::Screen::Set({1280, 720}, Platform::Rect(0, 0, 1280, 720));
        VoxelsTest::ToolScene scene("BlockEditor");
        scene.Frames(2);
        auto at = [&](Platform::GameObject& object) {
            const auto p = VoxelsTest::ToolScene::CentreOf(object);
            return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
        };
        auto& list = scene.Find("Root/Canvas/Panel/ListPanel/List");
        for (int i = 0; i < list.GetTransform().GetChildCount(); ++i) {
            auto& row = list.GetTransform().GetChild(i).GetGameObject();
            if (row.IsActiveSelf() && row.GetComponentInChildren<Platform::Ui::Label>()->GetText() == "Planks.Block")
                script += "40 tap " + at(row) + "\n";
        }
        script += "50 tap " + at(scene.Find("Root/Canvas/Panel/Data/Texture")) + "\n";
        script += "60 tap " + at(scene.Find("Root/Canvas/Panel/Data/TextureEditor/TextureSide/Up")) + "\n";
        script += "70 tap " + at(scene.Find("Root/Canvas/Scenes/Scene1")) + "\n";
        Platform::Ui::Screen::Reset();
    }
    const Shot shot = SceneRun("BlockEditor", script, 110, application.Path);
    ASSERT_EQ(shot.Width, 1280);
    // The chosen row highlighted in the list on the dark panel.
    EXPECT_GT(shot.Count(0, 90, 280, 600, Amber), 2000);
    // The planks arrangement right of the panel: wood-brown pixels.
    EXPECT_GT(shot.Count(640, 100, 1280, 650,
                         [](const stbi_uc* p) { return p[0] > 90 && p[0] > p[1] + 15 && p[1] > p[2] + 15; }),
              5000);
    // The atlas picker open under the side buttons: the atlas's painted tiles on its bottom row.
    EXPECT_GT(shot.Count(310, 690, 510, 720,
                         [](const stbi_uc* p) { return std::abs(p[0] - p[1]) > 30 || std::abs(p[1] - p[2]) > 30; }),
              300);
    EXPECT_FALSE(fs::exists(Voxels::BlockListFile::PathIn(application.Path)))
        << "the tools write only into the data directory, and an unedited list not at all";
}
