#pragma once
// The game scene's load step that restores the saved game: with a save file every load participant
// restores its state from the store, one after another, each awaited; without one every fresh-start
// participant sets up a new game.
//
// Before anything is read, temporaries that a save killed half-way left beside the file are removed.
//
// A failure ends the step with a Platform::ReportedError, as the scene's start expects; the session
// holds the one line that says why, for whoever runs the game to report, and allows no save in this
// run, so nothing overwrites what the player had:
// - a damaged file (truncated or broken blocks, a broken store, a record that does not read, such as
//   one of another format version) is moved aside as "save.sqlite.broken": the next start begins a new
//   game;
// - anything else (the game's own data failing while it restores a file that read fine, or something
//   other than a file where the save belongs) leaves the file where it is, untouched.

#include <memory>
#include <span>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/FileDataService.hpp"
#include "persistence/SaveContracts.hpp"
#include "persistence/SaveHandler.hpp"

namespace Ecs::Game::Save {

class LoadGameHandler final : public IOnGameSceneLoaded {
public:
    LoadGameHandler(std::vector<std::shared_ptr<ILoadHandler>> loadHandlers,
                    std::vector<std::shared_ptr<IFreshHandler>> freshHandlers,
                    std::shared_ptr<Tolvar::DataService::DataHelper> data,
                    std::shared_ptr<Tolvar::DataService::FileDataService> files, std::shared_ptr<SaveSession> session);

    Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& loadSceneProgress,
                                       std::span<Platform::GameObject* const> roots) override;
    Platform::Task<> Load();

    SaveSession& Session() { return *_session; }

private:
    Platform::Task<> RestoreAll(IData& records);
    [[noreturn]] void Fail(std::exception_ptr error, bool damaged);

    std::vector<std::shared_ptr<ILoadHandler>> _loadHandlers;
    std::vector<std::shared_ptr<IFreshHandler>> _freshHandlers;
    std::shared_ptr<Tolvar::DataService::DataHelper> _data;
    std::shared_ptr<Tolvar::DataService::FileDataService> _files;
    std::shared_ptr<SaveSession> _session;
};

}  // namespace Ecs::Game::Save
