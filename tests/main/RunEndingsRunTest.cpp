// How a run of the real `village` ends when something outside it interferes: a second game started on
// the same data directory stops before it writes anything, and the display going away under a window
// run ends the game as a quit does (saved, reported, summed up) with a non-zero exit code.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <unistd.h>

#include "support/TempFolder.hpp"
#include "support/VillageProcess.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls until `ready` holds, for at most about two minutes of a busy machine.
template <class F>
bool WaitFor(F ready) {
    for (int i = 0; i < 2400; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(RunEndings, ASecondGameOnTheSameDataDirectoryStopsBeforeWritingAndTheFirstsSaveStays) {
    TempFolder temp;
    const std::string dataDir = (temp.Path / "vv").string();
    const std::string log = (temp.Path / "run.log").string();
    ASSERT_EQ(RunProgram(VV_VILLAGE_PROGRAM, {"--headless", "--frames", "90", "--data-dir", dataDir}, log), 0)
        << Read(log);
    const pid_t first = StartProgram(
        VV_VILLAGE_PROGRAM,
        {"--headless", "--frames", "999999999", "--data-dir", dataDir, "--report", (temp.Path / "first.json").string()},
        (temp.Path / "first.log").string());
    ASSERT_GT(first, 0);
    const std::string holder = std::to_string(first) + "\n";
    const bool locked = WaitFor([&] { return Read(fs::path(dataDir) / "village.lock") == holder; });
    const auto before = Names(dataDir);
    const int second = RunProgram(
        VV_VILLAGE_PROGRAM,
        {"--headless", "--frames", "90", "--data-dir", dataDir, "--report", (temp.Path / "second.json").string()}, log);
    const std::string said = Read(log);
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitProgram(first), 0) << Read(temp.Path / "first.log");
    ASSERT_TRUE(locked) << "the first game never took the lock";
    EXPECT_EQ(second, 2) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(dataDir + ": another village (process " + std::to_string(first) + ") plays on this data"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(temp.Path / "second.json"));
    EXPECT_EQ(Names(dataDir), before);
    // The first game's save is its own: the next run loads it and ends with what the first one had.
    const nlohmann::json firstReport = nlohmann::json::parse(Read(temp.Path / "first.json"));
    ASSERT_EQ(RunProgram(VV_VILLAGE_PROGRAM,
                         {"--headless", "--frames", "90", "--data-dir", dataDir, "--report",
                          (temp.Path / "third.json").string()},
                         log),
              0)
        << Read(log);
    const nlohmann::json third = nlohmann::json::parse(Read(temp.Path / "third.json"));
    EXPECT_EQ(third["storage"], firstReport["storage"]);
    EXPECT_EQ(third["bag"], firstReport["bag"]);
}

// An X server of the test's own, ended (or the game's connection to it killed) while a window run plays.
struct DisplayEnding {
    const char* Name;
    bool KillTheServer;  // else the game's window is killed from outside (xkill)
};

class DisplayLoss : public ::testing::TestWithParam<DisplayEnding> {};

// An X server on a display it picks itself (-displayfd): tests started side by side never share one,
// however many stale displays a killed server left behind. Its number, or -1 when it did not start.
int StartXServer(const fs::path& log, pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid = StartProgram("/usr/bin/Xvfb",
                       {"-displayfd", std::to_string(fds[1]), "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                       log.string());
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && ::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

TEST_P(DisplayLoss, EndsTheRunAsAQuitWithItsSaveAndReportAndANonZeroExit) {
    const bool server = GetParam().KillTheServer;
    if (!fs::exists("/usr/bin/Xvfb") ||
        (!server && (!fs::exists("/usr/bin/xkill") || !fs::exists("/usr/bin/xwininfo"))))
        GTEST_SKIP() << "needs Xvfb, xkill and xwininfo";
    TempFolder temp;
    pid_t x = -1;
    const int number = StartXServer(temp.Path / "x.log", x);
    ASSERT_GT(x, 0);
    ASSERT_GE(number, 0) << Read(temp.Path / "x.log");
    const std::string display = ":" + std::to_string(number);
    // A killed server leaves its lock and socket behind: they go with the test.
    struct Leftovers {
        int number;
        ~Leftovers() {
            std::error_code ignored;
            fs::remove("/tmp/.X" + std::to_string(number) + "-lock", ignored);
            fs::remove("/tmp/.X11-unix/X" + std::to_string(number), ignored);
        }
    } leftovers{number};
    const fs::path dataDir = temp.Path / "vv";
    std::ofstream(temp.Path / "in.txt") << "150 screenshot playing\n";
    const fs::path report = temp.Path / "run.json";
    const pid_t game = StartProgram(VV_VILLAGE_PROGRAM,
                                    {"--data-dir", dataDir.string(), "--input", (temp.Path / "in.txt").string(),
                                     "--size", "320x240", "--report", report.string()},
                                    (temp.Path / "game.log").string(), {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"});
    ASSERT_GT(game, 0);
    const bool playing = WaitFor([&] { return fs::exists(dataDir / "playing.png"); });
    if (server) {
        ::kill(x, SIGKILL);
    } else {
        const std::string find = "/usr/bin/xwininfo -display " + display + " -name 'Voxel Village'";
        std::string id;
        if (std::FILE* out = ::popen(find.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, out))
                if (const char* at = std::strstr(line, "Window id: "))
                    id = std::string(at + 11, std::strcspn(at + 11, " \n"));
            ::pclose(out);
        }
        EXPECT_FALSE(id.empty()) << "no window \"Voxel Village\" on the display";
        std::system(("/usr/bin/xkill -display " + display + " -id " + id + " > /dev/null 2>&1").c_str());
    }
    const int code = WaitProgram(game);
    ::kill(x, SIGKILL);
    WaitProgram(x);
    const std::string log = Read(temp.Path / "game.log");
    ASSERT_TRUE(playing) << log;
    EXPECT_GT(code, 0) << "exit code " << code << "\n" << log;
    EXPECT_EQ(log.find("double free"), std::string::npos) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    EXPECT_NE(log.find("village: the display went away"), std::string::npos) << log;
    EXPECT_NE(log.find("village: "), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(report)) << log;
    EXPECT_EQ(nlohmann::json::parse(Read(report))["scene"], "Game");
    EXPECT_TRUE(fs::exists(dataDir / "save.sqlite")) << log;
}

INSTANTIATE_TEST_SUITE_P(Endings, DisplayLoss,
                         ::testing::Values(DisplayEnding{"TheXServerStops", true},
                                           DisplayEnding{"TheWindowIsKilledFromOutside", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
