/*
 * Builds a save in two stages, first the records in memory and then the file, and moves a file
 * aside under a free name.
 */
#include "persistence/SaveHandler.hpp"

#include "platform/files/DataFolders.hpp"

namespace Ecs::Game::Save {

SaveHandler::SaveHandler(std::vector<std::shared_ptr<ISaveHandler>> handlers,
                         std::shared_ptr<Tolvar::DataService::DataHelper> data,
                         std::shared_ptr<Tolvar::DataService::FileDataService> files,
                         std::shared_ptr<SaveSession> session, std::string version)
    : _handlers(std::move(handlers)),
      _data(std::move(data)),
      _files(std::move(files)),
      _session(std::move(session)),
      _version(std::move(version)) {}

std::filesystem::path SaveHandler::GetSavePath() { return Platform::Files::DataFolders::Persistent() / FileName; }

bool SaveHandler::Save() {
    if (!_session->CanSave()) return false;
    // Removes records left from an earlier save or load, so a handler that sets nothing leaves no
    // stale record behind.
    _data->Clear();
    GameVersion version(_version);
    _data->Set(VersionKey, version);
    // Runs before the file is opened, so a handler that throws needs no Discard.
    for (const auto& handler : _handlers) handler->Save(*_data);
    try {
        _files->SaveFile(GetSavePath());
        _data->Write(*_files);
        _files->Eof();
    } catch (...) {
        _files->Discard();
        throw;
    }
    return true;
}

void SaveHandler::Delete() { _files->DeleteFile(GetSavePath()); }

std::filesystem::path KeepAside(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    for (int i = 0; i < 1000; ++i) {
        std::filesystem::path target = path;
        // For save.sqlite the names tried are save.sqlite.broken, then save.sqlite.broken.1, up to
        // .broken.999; when all are taken the file stays put.
        target += i == 0 ? std::string(".broken") : ".broken." + std::to_string(i);
        if (std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(path, target, error);
        return error ? std::filesystem::path() : target;
    }
    return {};
}

}  // namespace Ecs::Game::Save
