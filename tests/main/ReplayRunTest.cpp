// A headless run replays exactly: the same seed and input give the same run, byte for byte in its
// report, whatever else the machine is doing at the time (here: the other runs of the same test).

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A walk of random pushes of the joystick with pauses between them, the same for a seed.
std::string RandomWalk(unsigned seed, int frames) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(20, 90), pause(0, 20);
    std::uniform_real_distribution<double> axis(-1.0, 1.0);
    std::ostringstream script;
    script.precision(2);
    for (int frame = 1; frame < frames;) {
        const int last = std::min(frames, frame + length(random) - 1);
        script << frame << "-" << last << " joystick " << std::fixed << axis(random) << " " << axis(random) << "\n";
        frame = last + 1 + pause(random);
    }
    return script.str();
}

TEST(ReplayRunTest, RunsOfTheSameSeedAndInputGiveByteIdenticalReportsWhileTheMachineIsBusy) {
    TempFolder home;
    std::ofstream(home.Path / "walk.txt") << RandomWalk(7, 1500);
    // Three at once, each a load on the others, starting from the same save.
    std::string command;
    for (int run = 0; run < 3; ++run) {
        const fs::path dir = home.Path / ("run" + std::to_string(run));
        command += std::string("'") + VV_VILLAGE_PROGRAM + "' --headless --seed 5 --frames 1500 --input '" +
                   (home.Path / "walk.txt").string() + "' --data-dir '" + dir.string() + "' --report '" +
                   (home.Path / ("report" + std::to_string(run) + ".json")).string() + "' >/dev/null 2>&1 & ";
    }
    command += "wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string first = ReadFile(home.Path / "report0.json");
    ASSERT_NE(first.find("\"frames\": 1500"), std::string::npos) << first.substr(0, 200);
    for (int run = 1; run < 3; ++run)
        EXPECT_EQ(ReadFile(home.Path / ("report" + std::to_string(run) + ".json")), first) << "run " << run;
    for (int run = 1; run < 3; ++run)
        EXPECT_EQ(ReadFile(home.Path / ("run" + std::to_string(run)) / "save.sqlite"),
                  ReadFile(home.Path / "run0" / "save.sqlite"))
            << "run " << run;
}

}  // namespace
