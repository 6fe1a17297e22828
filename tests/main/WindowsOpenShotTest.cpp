// Each window opened on the shipped village at 960 x 540 (`village --open NAME`, or NAME@STRUCTURE for a
// structure's window; the interface laid out for 1280 x 720 and drawn at three quarters, its border
// as plain as there), its frame kept in the build folder (screenshots/Open.<name>.png) to be looked at:
// the window is on top of the HUD and its panel's light border frames the content.
#include <cctype>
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

class WindowOpened : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowOpened, ShowsOnTopInItsPanel) {
    WindowRuns::UseAWindow();
    TempFolder temp;
    const fs::path shot = WindowRuns::ScreenshotFolder() / (std::string("Open.") + GetParam() + ".png");
    std::ostringstream out, err;
    // The game starts at frame 42 and every window is on top, faded in, by frame 95: in fixed steps that
    // frame is the same on any machine.
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--frames", "110", "--size", "960x540", "--fixed-step", "--seed",
         "7", "--open", GetParam(), "--report", (temp.Path / "report.json").string(), "--screenshot", shot.string()},
        out, err);
    ASSERT_EQ(code, 0) << err.str();
    std::ifstream report(temp.Path / "report.json");
    const auto windows = nlohmann::json::parse(report).at("windows");
    ASSERT_FALSE(windows.empty());
    const std::string name = GetParam();
    EXPECT_EQ(windows.front(), name.substr(0, name.find('@')));
    WindowRuns::Screenshot frame;
    ASSERT_TRUE(frame.Load(shot));
    // Somewhere across the middle row a light border pixel next to the panel's dark inside.
    int edges = 0;
    for (int x = 0; x + 3 < frame.Width; ++x) {
        const stbi_uc* p = frame.At(x, frame.Height / 2);
        const stbi_uc* q = p + 3 * 4;
        if (p[0] > 150 && p[1] > 150 && p[2] > 150 && q[0] < 80 && q[1] < 80 && q[2] < 90) ++edges;
    }
    EXPECT_GT(edges, 0) << "no light panel border on the middle row";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowOpened,
                         ::testing::Values("Inventory", "Characteristics", "Storage", "Settings", "Shop", "DailyReward",
                                           "Death", "Profile", "Upgrade", "Dialog", "AdvertiseOffer", "BundleOffer",
                                           "NoAds", "PremiumOffer", "NotEnoughResources",
                                           "UpgradeStructure@Manufacture.House", "QuestPrompt@Npc.Elder",
                                           "Manufacture@Manufacture.Workshop", "Forge@Manufacture.Forge"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
