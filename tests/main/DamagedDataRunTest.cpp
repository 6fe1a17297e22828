// Every shipped file the game reads, damaged in turn (cut in half, replaced by garbage) in a data folder
// in front of the shipped ones: the start stops with exit code 2 and exactly one line naming that file,
// and the player's save is left untouched. The runs are separate processes, several at a time; the
// damages are dealt out to a few cases that ctest runs side by side.
#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/files/ResourceStore.hpp"
#include "support/TempFolder.hpp"
#include "support/VillageProcess.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files the game never reads as it runs: the sources the build turns into generated data, its stamps,
// a graph no catalog address names, and the art a window alone reads (its check stops a window run the
// same way; headless runs never read it).
bool NotReadByTheGame(const std::string& relative) {
    static const std::set<std::string> sources{"Tables/Localization.tsv", "Voxels/Models.json", "Voxels/Figures.json",
                                               "Audio/Clips.json",        "Art/Art.json",       "Audio/clips.stamp",
                                               "Fsm/Common.Timer.json"};
    return sources.contains(relative) || relative.rfind("Art/", 0) == 0 || relative.ends_with(".stamp");
}

struct Damage {
    std::string File;  // relative to a data root
    std::string Bytes;
    std::string Kind;
};

// Case k of Shares plays the damages whose index leaves k over when divided by Shares.
constexpr int Shares = 6;
class DamagedDataRun : public ::testing::TestWithParam<int> {};

TEST_P(DamagedDataRun, EveryShippedFileBrokenInTurnStopsTheStartWithOneLineNamingItAndKeepsTheSave) {
    TempFolder temp;
    const std::vector<fs::path> roots = Platform::Files::ResourceStore::DefaultRoots();
    const fs::path save = temp.Path / "save.sqlite";
    {
        const fs::path dataDir = temp.Path / "first";
        ASSERT_EQ(RunProgram(VV_VILLAGE_PROGRAM, {"--headless", "--frames", "90", "--data-dir", dataDir.string()},
                             (temp.Path / "first.log").string()),
                  0)
            << Read(temp.Path / "first.log");
        fs::copy_file(dataDir / "save.sqlite", save);
    }
    const std::string saved = Read(save);
    std::vector<Damage> damages;
    std::set<std::string> seen;
    for (const fs::path& root : roots)
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            if (NotReadByTheGame(relative) || !seen.insert(relative).second) continue;
            const std::string bytes = Read(entry.path());
            // Binary bytes with a NUL inside: sized by the array, not by a count that can drift.
            static constexpr char Garbage[] = "\x7f\x01 not what this file holds \xff\xfe\x00{[";
            std::string garbage;
            while (garbage.size() < std::max<std::size_t>(64, bytes.size() / 2))
                garbage += std::string(Garbage, sizeof Garbage - 1);
            damages.push_back({relative, bytes.substr(0, bytes.size() / 2), "cut in half"});
            damages.push_back({relative, garbage, "garbage"});
        }
    ASSERT_GT(damages.size(), 100u);
    std::vector<std::size_t> mine;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < damages.size(); i += Shares) mine.push_back(i);
    // The shipped source folder, linked file by file from one copy beside the cases (links do not cross
    // from the source tree into the temporary folder's file system), with the damaged one replaced.
    const fs::path shipped = temp.Path / "shipped";
    fs::copy(roots.front(), shipped, fs::copy_options::recursive);
    auto prepare = [&](std::size_t i) {
        const fs::path folder = temp.Path / std::to_string(i);
        fs::create_directories(folder);
        fs::copy(shipped, folder / "data", fs::copy_options::recursive | fs::copy_options::create_hard_links);
        const fs::path file = folder / "data" / damages[i].File;
        fs::create_directories(file.parent_path());
        fs::remove(file);
        Write(file, damages[i].Bytes);
        fs::create_directories(folder / "vv");
        fs::copy_file(save, folder / "vv" / "save.sqlite");
        return folder;
    };
    constexpr std::size_t Parallel = 4;
    std::vector<std::pair<pid_t, std::size_t>> running;
    std::vector<int> codes(damages.size(), -1);
    for (std::size_t next = 0; next < mine.size() || !running.empty();) {
        if (next < mine.size() && running.size() < Parallel) {
            const std::size_t i = mine[next++];
            const fs::path folder = prepare(i);
            const pid_t pid = StartProgram(
                VV_VILLAGE_PROGRAM, {"--headless", "--frames", "5", "--data-dir", (folder / "vv").string()},
                (folder / "run.log").string(), {"VV_DATA_DIR=" + (folder / "data").string()});
            ASSERT_GT(pid, 0);
            running.emplace_back(pid, i);
            continue;
        }
        codes[running.front().second] = WaitProgram(running.front().first);
        running.erase(running.begin());
    }
    for (const std::size_t i : mine) {
        const fs::path folder = temp.Path / std::to_string(i);
        const std::string log = Read(folder / "run.log");
        const std::string what = damages[i].File + " " + damages[i].Kind;
        EXPECT_EQ(codes[i], 2) << what << "\n" << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << what << "\n" << log;
        EXPECT_NE(log.find(fs::path(damages[i].File).filename().string()), std::string::npos) << what << "\n" << log;
        EXPECT_EQ(Read(folder / "vv" / "save.sqlite"), saved) << what;
        // Each case's links and copies go as soon as it is read, to keep the folder small.
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, DamagedDataRun, ::testing::Range(0, Shares));

}  // namespace
