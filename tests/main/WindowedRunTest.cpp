// A run without --headless: in a window where one opens, else headless on the same recorded input; the
// script's quit ends it either way, with its summary.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "main/Program.hpp"
#include "support/TempFolder.hpp"

namespace {

TEST(WindowedRunTest, QuitsAtTheScriptsQuitWithItsSummary) {
    // Without a display server the window opens off screen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TempFolder temp;
    std::ofstream(temp.Path / "in.txt") << "30-60 joystick 1 0\n90 quit\n";
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(
        {"--data-dir", (temp.Path / "data").string(), "--input", (temp.Path / "in.txt").string()}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("village: 90 frames, scene Game initialized at frame "), std::string::npos) << out.str();
}

}  // namespace
