// The save file across runs of the program: written when a run ends, loaded by the next run, and a
// save file that cannot be loaded reported in one line with exit code 2 and kept aside, never lost.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/game/GameContext.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/di/Scope.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RunResult {
    int Code;
    std::string Out, Err;
};

RunResult Village(const fs::path& dataDir, int frames = 60) {
    std::ostringstream out, err;
    const int code =
        RunProgram({"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir.string()}, out, err);
    return {code, out.str(), err.str()};
}

// Runs frames until the game scene is initialized.
void StartGame(Application& app) {
    for (int i = 0; i < 200 && !app.GameInitialized(); ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
}

TEST(SaveRunTest, WhatTheBaseStorageHoldsWhenARunEndsIsThereInTheNextRun) {
    TempFolder dataDir;
    Tolvar::Identifier::ItemId item;
    {
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
        app.Start({});
        StartGame(app);
        auto database = app.GameScope()->Resolve<Ecs::Game::GameDatabase>();
        ASSERT_FALSE(database->Items.empty());
        item = database->Items.front().Id;
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        ASSERT_NE(Ecs::Game::GameResources::BaseContainer(), nullptr);
        ASSERT_TRUE(stacks->Put(Ecs::Game::GameResources::BaseContainer()->View(), item, 1));
        app.Quit();
    }
    ASSERT_TRUE(fs::exists(dataDir.Path / "save.sqlite"));
    {
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
        app.Start({});
        StartGame(app);
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        EXPECT_EQ(stacks->Count(Ecs::Game::GameResources::BaseContainer()->View(), item), 1);
        EXPECT_EQ(app.SaveLoadFailure(), "");
    }
}

TEST(SaveRunTest, AHeadlessRunWritesTheSaveWhenItEndsAndTheNextRunLoadsIt) {
    TempFolder home;
    const fs::path dataDir = home.Path / "voxel-village";
    const RunResult first = Village(dataDir);
    ASSERT_EQ(first.Code, 0) << first.Err;
    const std::string saved = ReadFile(dataDir / "save.sqlite");
    ASSERT_GT(saved.size(), 18u);
    // A block file: the first block holds the store, whose first key is "Version".
    EXPECT_EQ(saved.substr(8, 7), "Version");
    const RunResult second = Village(dataDir);
    EXPECT_EQ(second.Code, 0) << second.Err;
    EXPECT_EQ(second.Err, "");
    EXPECT_NE(second.Out.find("scene Game initialized"), std::string::npos) << second.Out;
    EXPECT_TRUE(fs::exists(dataDir / "save.sqlite"));
    EXPECT_FALSE(fs::exists(dataDir / "save.sqlite.broken"));
}

TEST(SaveRunTest, ASaveFileThatCannotBeLoadedEndsTheRunWithOneLineAndIsKeptAside) {
    TempFolder dataDir;
    const std::string broken = "SQLite format 3, or so it claims";
    std::ofstream(dataDir.Path / "save.sqlite", std::ios::binary) << broken;
    const RunResult r = Village(dataDir.Path, 200);
    EXPECT_EQ(r.Code, 2) << r.Out << r.Err;
    EXPECT_EQ(r.Err.rfind("village: the save file could not be loaded: ", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find("kept as save.sqlite.broken"), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Out.find("scene Game not initialized"), std::string::npos) << r.Out;
    // Nothing was saved over it, and it is all there.
    EXPECT_FALSE(fs::exists(dataDir.Path / "save.sqlite"));
    EXPECT_EQ(ReadFile(dataDir.Path / "save.sqlite.broken"), broken);

    // The next start begins a new game and keeps the broken file.
    const RunResult next = Village(dataDir.Path);
    EXPECT_EQ(next.Code, 0) << next.Err;
    EXPECT_TRUE(fs::exists(dataDir.Path / "save.sqlite"));
    EXPECT_EQ(ReadFile(dataDir.Path / "save.sqlite.broken"), broken);
}

nlohmann::json PlayerAfter(const fs::path& dataDir, int frames, const std::string& script = "") {
    TempFolder files;
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  std::to_string(frames),
                                  "--data-dir",
                                  dataDir.string(),
                                  "--report",
                                  (files.Path / "report.json").string()};
    if (!script.empty()) {
        std::ofstream(files.Path / "input.txt") << script;
        args.insert(args.end(), {"--input", (files.Path / "input.txt").string()});
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunProgram(args, out, err), 0) << err.str();
    return nlohmann::json::parse(ReadFile(files.Path / "report.json"))["player"];
}

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    float sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
    return std::sqrt(sum);
}

// Where the player stood when the game was saved is where it stands after the next start, although
// the walkable area under it is built only after the save has loaded.
TEST(SaveRunTest, ThePlayerStandsWhereItWasSavedAfterTheNextStart) {
    TempFolder home;
    const nlohmann::json start = PlayerAfter(home.Path / "fresh", 120);
    const nlohmann::json walked = PlayerAfter(home.Path / "saved", 240, "30-200 joystick 1 0\n");
    ASSERT_GT(Distance(walked["position"], start["position"]), 5.0f) << walked << start;
    const nlohmann::json loaded = PlayerAfter(home.Path / "saved", 120);
    EXPECT_LT(Distance(loaded["position"], walked["position"]), 0.05f) << loaded << walked;
}

// A game saved with the player's state changed by `change` (a new game, then the save at its end).
template <class Change>
void SavedWith(const fs::path& dataDir, Change change) {
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir, false);
    app.Start({});
    StartGame(app);
    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(game);
    ASSERT_NE(player, Ecs::Entity::Null);
    change(game, player);
    app.Quit();
}

// The health a hurt player had when the game was saved is the health it has after the restart, not
// a whole number of it or the full health.
TEST(SaveRunTest, AHurtPlayerKeepsItsHealthAcrossARestart) {
    TempFolder home;
    SavedWith(home.Path, [](Ecs::World& game, Ecs::Entity player) {
        const double maximum = game.Get<Ecs::Game::Health>(player).Maximum;
        game.Set(player, Ecs::Game::Health{92.5, maximum});
    });
    const nlohmann::json loaded = PlayerAfter(home.Path, 60);
    EXPECT_GE(loaded["health"].get<double>(), 92.5) << loaded;
    EXPECT_LT(loaded["health"].get<double>(), 93.0) << "no more than a second of regeneration: " << loaded;
}

// The program itself, as a player starts it: what it writes to its standard streams, its exit code.
RunResult Process(const std::vector<std::string>& args, const fs::path& dataDir) {
    TempFolder streams;
    std::string command = std::string("'") + VV_VILLAGE_PROGRAM + "' --headless --data-dir '" + dataDir.string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + (streams.Path / "out").string() + "' 2>'" + (streams.Path / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(streams.Path / "out"),
            ReadFile(streams.Path / "err")};
}

// A saved position that is not a number, infinite or far outside the level loads as the start
// marker's, with one warning line, and the run goes on as a new game's would.
TEST(SaveRunTest, ADamagedSavedPositionStartsThePlayerAtTheStartMarker) {
    TempFolder home;
    const nlohmann::json start = PlayerAfter(home.Path / "fresh", 120);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Platform::Vector3 position;
    };
    for (const Case& c : {Case{"nan", {nan, 4.0f, 20.0f}}, Case{"infinite", {20.0f, inf, 20.0f}},
                          Case{"high", {20.0f, 262144.0f, 20.0f}}, Case{"far", {-3.0e7f, 4.0f, 9.0e8f}}}) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = home.Path / c.name;
        SavedWith(dataDir, [&](Ecs::World& game, Ecs::Entity player) {
            game.Set(player, Ecs::Game::Position{c.position});
        });
        TempFolder files;
        const RunResult r = Process({"--frames", "120", "--report", (files.Path / "report.json").string()}, dataDir);
        EXPECT_EQ(r.Code, 0) << r.Err;
        const nlohmann::json player = nlohmann::json::parse(ReadFile(files.Path / "report.json"))["player"];
        EXPECT_LT(Distance(player["position"], start["position"]), 0.05f) << player << start;
        const std::string log = r.Out + r.Err;
        std::size_t warnings = 0;
        for (std::size_t at = log.find("is outside the level"); at != std::string::npos;
             at = log.find("is outside the level", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u)
            << log;
    }
}

TEST(SaveRunTest, ABrokenSaveIsOneLineOnTheProgramsErrorOutput) {
    TempFolder dataDir;
    std::ofstream(dataDir.Path / "save.sqlite", std::ios::binary) << std::string("\x05\x00\x01\x01\x00", 5);
    const RunResult r = Process({"--frames", "200"}, dataDir.Path);
    EXPECT_EQ(r.Code, 2) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(r.Err.rfind("village: the save file could not be loaded: ", 0), 0u) << r.Err;
    EXPECT_TRUE(fs::exists(dataDir.Path / "save.sqlite.broken"));
}

// A folder where the save file belongs would read as "no save" and fail every save: the start is
// refused before anything is written, and the folder stays as it is.
TEST(SaveRunTest, AFolderInTheSaveFilesPlaceIsRefusedBeforeAnythingIsWritten) {
    TempFolder dataDir;
    fs::create_directories(dataDir.Path / "save.sqlite" / "photos");
    const RunResult r = Village(dataDir.Path);
    EXPECT_EQ(r.Code, 2) << r.Out << r.Err;
    EXPECT_EQ(r.Err, "village: " + (dataDir.Path / "save.sqlite").string() + ": not a file\n");
    EXPECT_TRUE(fs::is_directory(dataDir.Path / "save.sqlite" / "photos"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir.Path), fs::directory_iterator()), 1);
}

// The game's own data failing is no reason to take the player's save: a quest graph broken after the
// game was saved stops the start with one line, and the save is there, untouched, for a mended game.
TEST(SaveRunTest, ABrokenShippedGraphStopsTheStartAndLeavesTheSaveUntouched) {
    TempFolder home;
    const fs::path dataDir = home.Path / "voxel-village";
    ASSERT_EQ(Village(dataDir).Code, 0);
    const std::string saved = ReadFile(dataDir / "save.sqlite");
    const fs::path data = home.Path / "data";
    fs::copy(std::getenv("VV_DATA_DIR") ? fs::path(std::getenv("VV_DATA_DIR")) : fs::path("data"), data,
             fs::copy_options::recursive);
    std::ofstream(data / "Fsm" / "Fsm.Quest.Tutorial.Walk.json", std::ios::trunc) << "{\"format\": ";
    const char* old = std::getenv("VV_DATA_DIR");
    const std::string kept = old ? old : "";
    setenv("VV_DATA_DIR", data.c_str(), 1);
    const RunResult r = Village(dataDir);
    if (kept.empty())
        unsetenv("VV_DATA_DIR");
    else
        setenv("VV_DATA_DIR", kept.c_str(), 1);
    EXPECT_EQ(r.Code, 2) << r.Err;
    EXPECT_NE(r.Err.find("Fsm.Quest.Tutorial.Walk.json"), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(ReadFile(dataDir / "save.sqlite"), saved);
    EXPECT_FALSE(fs::exists(dataDir / "save.sqlite.broken"));
}

}  // namespace
