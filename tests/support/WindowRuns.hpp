#pragma once
// What the tests that run the game in a window share: the window opened off screen where no display
// answers, and the frames it wrote read back as pixels. A frame to be looked at goes to the build
// folder (VV_SCREENSHOT_DIR, given by the test target).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

namespace WindowRuns {

// Without a display server SDL's off-screen driver opens the window; a driver set already stays.
// Mesa's software rasterizer draws with two threads (unless told otherwise): the tests run side by side
// and fill the processors anyway, and a thread per processor in every window costs a third more
// processor time in handing out the work.
inline void UseAWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
}

#ifdef VV_SCREENSHOT_DIR
// The build folder's screenshots, made when missing.
inline std::filesystem::path ScreenshotFolder() {
    const std::filesystem::path folder = VV_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}
#endif

struct Rgb {
    int r, g, b;
};

// A frame as its PNG holds it: RGBA, rows from the top.
struct Screenshot {
    int Width = 0, Height = 0;
    std::vector<stbi_uc> Pixels;

    // False, with nothing read, when the file is missing or not a PNG.
    bool Load(const std::filesystem::path& png) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
        if (data == nullptr) return false;
        Width = w, Height = h;
        Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    const stbi_uc* At(int x, int y) const { return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4]; }
    Rgb Colour(int x, int y) const {
        const stbi_uc* p = At(x, y);
        return {p[0], p[1], p[2]};
    }
    // Pixels of [x0, x1) x [y0, y1), clipped to the picture, that `test` accepts: it is given the
    // pixel's Rgb or its RGBA bytes, whichever it takes.
    template <class Test>
    long Count(int x0, int y0, int x1, int y1, Test&& test) const {
        long n = 0;
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x) {
                if constexpr (std::is_invocable_v<Test&, Rgb>)
                    n += test(Colour(x, y));
                else
                    n += test(At(x, y));
            }
        return n;
    }
};

// The frame of `png`; a failure of the test, and no pixels, when there is none.
inline Screenshot LoadScreenshot(const std::filesystem::path& png) {
    Screenshot shot;
    if (!shot.Load(png)) ADD_FAILURE() << "no screenshot " << png;
    return shot;
}

}  // namespace WindowRuns
