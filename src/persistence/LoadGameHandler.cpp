#include "persistence/LoadGameHandler.hpp"

#include <fmt/format.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

LoadGameHandler::LoadGameHandler(std::vector<std::shared_ptr<ILoadHandler>> loadHandlers,
                                 std::vector<std::shared_ptr<IFreshHandler>> freshHandlers,
                                 std::shared_ptr<Tolvar::DataService::DataHelper> data,
                                 std::shared_ptr<Tolvar::DataService::FileDataService> files,
                                 std::shared_ptr<SaveSession> session)
    : _loadHandlers(std::move(loadHandlers)),
      _freshHandlers(std::move(freshHandlers)),
      _data(std::move(data)),
      _files(std::move(files)),
      _session(std::move(session)) {}

Platform::Task<> LoadGameHandler::OnGameSceneLoaded(LoadSceneProgress& loadSceneProgress,
                                                    std::span<Platform::GameObject* const>) {
    auto before = Platform::Frames(2);
    co_await before;
    loadSceneProgress.SetProgress(0.2f);
    auto load = Load();
    co_await load;
    loadSceneProgress.SetProgress(0.5f);
    auto after = Platform::Frames(2);
    co_await after;
    loadSceneProgress.SetProgress(1.0f);
}

void LoadGameHandler::Fail(std::exception_ptr error, bool fileRead) {
    const std::filesystem::path path = SaveHandler::GetSavePath();
    const std::string reason = Platform::Log::Describe(error);
    std::filesystem::path keptAs = fileRead ? KeepAside(path) : std::filesystem::path();
    if (fileRead)
        Platform::Log::Error(fmt::format(
            "The save file {} cannot be loaded: {}. {}; this run does not save, and the next start begins a new game.",
            path.string(), reason,
            keptAs.empty() ? std::string("It stays where it is") : "It is kept as " + keptAs.string()));
    else
        Platform::Log::Error(fmt::format("The new game could not be set up: {}; this run does not save.", reason));
    _session->MarkFailed(reason, std::move(keptAs));
}

Platform::Task<> LoadGameHandler::RestoreAll() {
    for (const auto& handler : _loadHandlers) {
        auto restore = handler->Load(*_data);
        co_await restore;
    }
}

Platform::Task<> LoadGameHandler::Load() {
    bool exists = false;
    try {
        exists = _files->LoadFile(SaveHandler::GetSavePath());
        if (exists) {
            _data->Read(*_files);
            _files->Close();
        }
    } catch (...) {
        _files->Close();
        Fail(std::current_exception(), true);
        throw;
    }
    if (exists) {
        std::exception_ptr failure;
        try {
            auto restore = RestoreAll();
            co_await restore;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            Fail(failure, true);
            std::rethrow_exception(failure);
        }
    } else {
        try {
            for (const auto& handler : _freshHandlers) handler->Start();
        } catch (...) {
            Fail(std::current_exception(), false);
            throw;
        }
    }
    _session->MarkLoaded();
}

}  // namespace Ecs::Game::Save
