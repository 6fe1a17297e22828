#pragma once
// The game scene's load step that restores the saved game: with a save file every load participant
// restores its state from the store, one after another, each awaited; without one every fresh-start
// participant sets up a new game.
//
// A file that cannot be loaded (truncated or damaged blocks, a broken store, a record of another
// format version, an id the game no longer knows) ends the step with an exception, as the scene's start
// expects, after the file is moved aside as "save.sqlite.broken" and logged; the session then allows no
// save in this run, so nothing overwrites what the player had, and the next start begins a new game.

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
    Platform::Task<> RestoreAll();
    void Fail(std::exception_ptr error, bool fileRead);

    std::vector<std::shared_ptr<ILoadHandler>> _loadHandlers;
    std::vector<std::shared_ptr<IFreshHandler>> _freshHandlers;
    std::shared_ptr<Tolvar::DataService::DataHelper> _data;
    std::shared_ptr<Tolvar::DataService::FileDataService> _files;
    std::shared_ptr<SaveSession> _session;
};

}  // namespace Ecs::Game::Save
