#pragma once
// The `village` command line: options, the checks before anything is written, the run and its summary.
// Without --headless the run opens a desktop window (real time, until the window closes) where there is
// a display; where none opens it says why and plays the built-in input script headless.
//
// Exit codes: 0 success; 2 a usage error or bad input (a missing or corrupt data file, an unknown scene
// address, an unwritable data directory, a broken input script), reported in one line naming the file
// or argument; 1 an error while running.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Tolvar::Composition {

struct Options {
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::uint64_t> Seed;
    bool Headless = false;
    int Frames = 600;
    bool FramesGiven = false;  // a window run ends after Frames frames only when asked
    int Width = 1280, Height = 720;
    // Pixels of the screen's edges outside the safe area: left, bottom, right, top (a phone's notch and
    // rounded corners).
    std::array<int, 4> SafeInsets{};
    std::optional<std::filesystem::path> Screenshot;
    // Where the run's report goes at its end (docs/formats/run-report.md).
    std::optional<std::filesystem::path> Report;
    std::optional<std::string> Input;
    // Milliseconds since the Unix epoch at which the game's wall clock starts (--clock).
    std::optional<std::int64_t> ClockStart;
    // The scene entry to start instead of the first one (the developer scenes).
    std::optional<std::string> Scene;
    // The window to open once the game has started (--open).
    std::optional<std::string> Open;
    bool Profile = false;
    // A window run whose game time steps 1/60 s a frame, as a headless run's does, so its input script
    // plays the same however long the frames take to draw.
    bool FixedStep = false;
    bool CheckData = false;
    bool Help = false;
    bool Version = false;
};

// Throws UsageError (a StartError) naming the argument.
Options ParseOptions(const std::vector<std::string>& args);
// The data directory the run writes to: --data-dir, else $XDG_DATA_HOME/voxel-village, else
// $HOME/.local/share/voxel-village.
std::filesystem::path ResolveDataDir(const Options& options);

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tolvar::Composition
