// The interface as a player sees it, at a desktop's and a phone's window sizes: window runs of the
// shipped village whose screenshots are judged by the pixels of the regions the views place things in.
// The screenshots stay in the build folder (VV_SCREENSHOT_DIR) for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "main/Program.hpp"
#include "support/TempFolder.hpp"
#include "support/WindowRuns.hpp"

namespace {

namespace fs = std::filesystem;

using WindowRuns::Rgb;
using WindowRuns::ScreenshotFolder;
using WindowRuns::UseAWindow;
using Shot = WindowRuns::Screenshot;

bool Near(Rgb c, Rgb target, int tolerance) {
    return std::abs(c.r - target.r) <= tolerance && std::abs(c.g - target.g) <= tolerance &&
           std::abs(c.b - target.b) <= tolerance;
}

// One window size, with the edges a phone keeps out of its safe area.
struct Screen {
    const char* Name;
    int Width, Height;
    int Left, Bottom, Right, Top;  // safe-area insets in pixels
    // The HUD is laid out for 1280 x 720 and scaled to fit the screen whole.
    float Scale() const { return std::min(Width / 1280.0f, Height / 720.0f); }
    std::string Size() const { return std::to_string(Width) + "x" + std::to_string(Height); }
    std::string Insets() const {
        return std::to_string(Left) + "," + std::to_string(Bottom) + "," + std::to_string(Right) + "," +
               std::to_string(Top);
    }
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.Name; }

// The frames the splash shows its bar at, and the one the HUD is judged at (its lines and bars are all
// there, the splash gone, by frame 95; the run steps fixed frames, so on any machine).
constexpr int SplashFrames[] = {3, 8, 12, 16, 20, 24};
constexpr int HudFrame = 110;

class InterfaceAtSize : public ::testing::TestWithParam<Screen> {
protected:
    static std::string ShotName(const Screen& s, const std::string& what) { return std::string(s.Name) + "-" + what; }

    // One window run taking every screenshot of this size; its summary's splash line.
    static std::string Run(const Screen& s) {
        TempFolder temp;
        std::ostringstream script;
        for (int frame : SplashFrames)
            script << frame << " screenshot " << ShotName(s, "splash-" + std::to_string(frame)) << "\n";
        script << HudFrame << " screenshot " << ShotName(s, "hud") << "\n";
        std::ofstream(temp.Path / "in.txt") << script.str();
        std::ostringstream out, err;
        const int code = Tolvar::Composition::RunProgram(
            {"--data-dir", (temp.Path / "data").string(), "--fixed-step", "--frames", std::to_string(HudFrame + 1),
             "--size", s.Size(), "--safe-area", s.Insets(), "--input", (temp.Path / "in.txt").string(), "--screenshot",
             (ScreenshotFolder() / (ShotName(s, "last") + ".png")).string()},
            out, err);
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
        return out.str();
    }
};

TEST_P(InterfaceAtSize, TheSplashBarTheQuestLinesAndTheHealthBarsSitWhereTheViewsPutThem) {
    UseAWindow();
    const Screen s = GetParam();
    const std::string summary = Run(s);
    const float k = s.Scale();

    // The splash bar: its track and its fill lie inside the screen, the fill from the track's left edge,
    // at every progress value the run showed.
    const Rgb track{51, 51, 51}, fill{115, 191, 77};
    std::vector<int> fills;
    for (int frame : SplashFrames) {
        Shot shot;
        ASSERT_TRUE(shot.Load(ScreenshotFolder() / (ShotName(s, "splash-" + std::to_string(frame)) + ".png"))) << frame;
        // The bar's rows: more than half of them its track or its fill.
        int left = shot.Width, right = -1, fillLeft = shot.Width, fillRight = -1;
        for (int y = 0; y < shot.Height; ++y) {
            auto isBar = [&](Rgb c) { return Near(c, track, 6) || Near(c, fill, 12); };
            if (shot.Count(0, y, shot.Width, y + 1, isBar) < 400 * k) continue;
            for (int x = 0; x < shot.Width; ++x) {
                const Rgb c = shot.Colour(x, y);
                if (isBar(c)) left = std::min(left, x), right = std::max(right, x);
                if (Near(c, fill, 12)) fillLeft = std::min(fillLeft, x), fillRight = std::max(fillRight, x);
            }
        }
        ASSERT_GE(right, 0) << "no splash bar at frame " << frame;
        EXPECT_GT(left, 0) << frame;
        EXPECT_LT(right, shot.Width - 1) << frame;
        // Centred: as far from the left edge as from the right.
        EXPECT_NEAR(left, shot.Width - 1 - right, 2) << frame;
        EXPECT_NEAR(right - left + 1, 800 * k, 3) << frame;
        if (fillRight >= 0) {
            EXPECT_NEAR(fillLeft, left, 1) << frame;
            fills.push_back(fillRight - fillLeft + 1);
        } else {
            fills.push_back(0);
        }
    }
    std::sort(fills.begin(), fills.end());
    EXPECT_GE(std::unique(fills.begin(), fills.end()) - fills.begin(), 3) << "the bar moved as the scenes loaded";
    EXPECT_NE(summary.find("splash progress: 0.000"), std::string::npos) << summary;

    Shot hud;
    ASSERT_TRUE(hud.Load(ScreenshotFolder() / (ShotName(s, "hud") + ".png")));
    // The quest list's box (Hud.QuestInfo: "List" 8 units in and 116 down from the safe area's top-left).
    const int listLeft = s.Left + static_cast<int>(8 * k), listTop = s.Top + static_cast<int>(116 * k);
    const int listRight = listLeft + static_cast<int>(346 * k);
    // Its first line, the quest's header, in its tag's colour #ECC57E at 32 units.
    const int headerBottom = listTop + static_cast<int>(44 * k);
    const long header = hud.Count(listLeft, listTop, listRight, headerBottom, [](Rgb c) {
        return Near(c, {0xEC, 0xC5, 0x7E}, 14);
    });
    EXPECT_GT(header, static_cast<long>(150 * k * k)) << "the quest header in #ECC57E";
    // The lines below it: the empty check box's light blue outline and the bullet's gold ring, both
    // sprites of the sheet drawn inline.
    const long boxes = hud.Count(listLeft, headerBottom, listRight, headerBottom + static_cast<int>(60 * k),
                                 [](Rgb c) { return c.b > 230 && c.b - c.r > 25 && c.g > 200; });
    EXPECT_GT(boxes, static_cast<long>(10 * k * k)) << "the check box sprite in the quest line";
    const long bullets = hud.Count(listLeft, headerBottom, listLeft + static_cast<int>(40 * k),
                                   headerBottom + static_cast<int>(60 * k), [](Rgb c) {
                                       return Near(c, {0xEC, 0xC5, 0x7E}, 24);
                                   });
    EXPECT_GT(bullets, static_cast<long>(8 * k * k)) << "the bullet sprite before the quest line";

    // The player's health bar, over the middle of the screen where the camera follows the player: one
    // bar's fill of 216 x 30 units (the player's own bar, the largest, less its 2-unit insets), not a
    // wide strip and not another bar over it.
    const Rgb green{77, 217, 77};
    int x0 = hud.Width, x1 = -1, y0 = hud.Height, y1 = -1;
    const int cx = hud.Width / 2, cy = hud.Height / 2;
    for (int y = cy - hud.Height / 4; y < cy; ++y)
        for (int x = cx - static_cast<int>(150 * k); x < cx + static_cast<int>(150 * k); ++x)
            if (Near(hud.Colour(x, y), green, 30))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0) << "no health bar over the player";
    EXPECT_NEAR(x1 - x0 + 1, 216 * k, 3 + 2 * k) << "the player's bar is as wide as its fill";
    EXPECT_NEAR(y1 - y0 + 1, 30 * k, 2 + 2 * k) << "only the player's bar over the player";
    EXPECT_NEAR((x0 + x1) / 2.0, cx, 4) << "the bar centred over the player";

    // The top strip runs inside the safe area only: dark within it, the world outside it.
    auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    const int stripTop = s.Top, stripBottom = s.Top + static_cast<int>(30 * k);
    const int stripLeft = s.Left, stripRight = hud.Width - s.Right;
    const long inside = hud.Count(stripLeft + 4, stripTop + 2, stripRight - 4, stripBottom, dark);
    EXPECT_GT(inside, static_cast<long>((stripRight - stripLeft - 8) * (stripBottom - stripTop - 2)) * 8 / 10);
    if (s.Left > 0) {
        const long outside = hud.Count(0, stripTop + 2, s.Left - 2, stripBottom, dark);
        EXPECT_LT(outside, static_cast<long>((s.Left - 2) * (stripBottom - stripTop - 2)) / 5)
            << "left of the safe area";
    }
    if (s.Top > 0) {
        const long outside = hud.Count(stripLeft + 4, 0, stripRight - 4, s.Top - 2, dark);
        EXPECT_LT(outside, static_cast<long>((stripRight - stripLeft - 8) * (s.Top - 2)) / 5) << "above the safe area";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceAtSize,
                         ::testing::Values(Screen{"desktop-1280x720", 1280, 720, 0, 0, 0, 0},
                                           Screen{"desktop-1920x1080", 1920, 1080, 0, 0, 0, 0},
                                           Screen{"phone-2400x1080", 2400, 1080, 96, 0, 96, 0},
                                           Screen{"phone-1080x2400", 1080, 2400, 0, 48, 0, 96}));

// ---------------------------------------------------------------- the joystick by mouse and by keys

nlohmann::json HeadlessReport(const std::string& script, int frames) {
    TempFolder temp;
    std::ofstream(temp.Path / "in.txt") << script;
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(
        {"--headless", "--data-dir", (temp.Path / "data").string(), "--frames", std::to_string(frames), "--input",
         (temp.Path / "in.txt").string(), "--report", (temp.Path / "report.json").string()},
        out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::ifstream in(temp.Path / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(JoystickRun, AMouseDragOnTheJoystickMovesThePlayerAsTheKeysDo) {
    // Headless the screen is 1920 x 1080, the HUD drawn at 1.5 times its 1280 x 720 layout: the stick's
    // radius of 80 units is 120 pixels. The drag goes down in the joystick's area, up by the radius,
    // and is held; the keys push the stick up over the same frames.
    const nlohmann::json still = HeadlessReport("", 230);
    const nlohmann::json dragged = HeadlessReport("100 down 400 300\n101 move 400 420\n200 up 400 420\n", 230);
    const nlohmann::json keyed = HeadlessReport("101-199 joystick 0 1\n", 230);
    for (const auto* report : {&still, &dragged, &keyed}) ASSERT_TRUE(report->contains("player")) << report->dump();
    const auto start = still["player"]["position"], byDrag = dragged["player"]["position"],
               byKeys = keyed["player"]["position"];
    const double moved =
        std::hypot(byKeys[0].get<double>() - start[0].get<double>(), byKeys[2].get<double>() - start[2].get<double>());
    EXPECT_GT(moved, 2.0) << "the keys walked the player";
    for (int axis : {0, 1, 2}) EXPECT_NEAR(byDrag[axis].get<double>(), byKeys[axis].get<double>(), 0.05) << axis;
    EXPECT_EQ(dragged["windows"], keyed["windows"]);
}

}  // namespace
