/*
 * Brings the game to its saved or fresh state during the scene load and reports progress around
 * that work. Load reads the file into the data helper and hands it to RestoreAll through a
 * wrapper, or runs the fresh-start handlers when there is no file. The wrapper gives errors raised
 * while a record is filled a type of their own, by which Load tells a damaged file from other
 * failures. Failures caught on the way end in Fail, which writes them to the shared session and
 * throws, so the session is marked loaded only after a complete run.
 */
#include "persistence/LoadGameHandler.hpp"

#include <fmt/format.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/FileIo.hpp"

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

// A failure in Load leaves through its co_await, so the progress then stays at 0.2 and the later
// steps do not run.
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

namespace {

// A record that does not read: the file's fault, not the game's.
class DamagedRecord final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveLoadError final : public Platform::ReportedError {
public:
    using Platform::ReportedError::ReportedError;
};

// The store as the load participants read it: a record whose bytes do not read marks the file damaged.
class RecordsOfTheFile final : public IData {
public:
    explicit RecordsOfTheFile(IData& data) : _data(data) {}
    bool Has(std::string_view key) const override { return _data.Has(key); }
    void Delete(std::string_view key) override { _data.Delete(key); }
    void Set(std::string_view key, Tolvar::Serialization::IBinarySerializableObject& value) override {
        _data.Set(key, value);
    }
    // The only call whose errors change type; Has, Delete and Set let theirs through as they are.
    bool Fill(std::string_view key, Tolvar::Serialization::IBinarySerializableObject& value) override {
        try {
            return _data.Fill(key, value);
        } catch (const std::exception& e) {
            throw DamagedRecord(fmt::format("the \"{}\" record: {}", Platform::Printable(key), e.what()));
        }
    }

private:
    IData& _data;
};

}  // namespace

// The session is marked before the throw, so whoever catches the error finds the reason there
// already. The kept path stays empty unless the file counts as damaged.
void LoadGameHandler::Fail(std::exception_ptr error, bool damaged) {
    const std::string reason = Platform::Printable(Platform::Log::Describe(error));
    std::filesystem::path keptAs = damaged ? KeepAside(SaveHandler::GetSavePath()) : std::filesystem::path();
    _session->MarkFailed(reason, damaged, std::move(keptAs));
    throw SaveLoadError(reason);
}

// Handlers run in list order, and the first to throw stops the rest; what earlier ones restored is
// not undone.
Platform::Task<> LoadGameHandler::RestoreAll(IData& records) {
    for (const auto& handler : _loadHandlers) {
        auto restore = handler->Load(records);
        co_await restore;
    }
}

Platform::Task<> LoadGameHandler::Load() {
    const std::filesystem::path path = SaveHandler::GetSavePath();
    Platform::Files::RemoveStaleTemporaries(path);
    bool exists = false;
    bool read = false;
    try {
        exists = _files->LoadFile(path);
        if (exists) {
            // Set once LoadFile has found the file: an error from LoadFile itself does not count
            // as damage, one from Read does.
            read = true;
            _data->Read(*_files);
            _files->Close();
        }
    } catch (...) {
        // Closed before Fail, which may move the file and does not return.
        _files->Close();
        // Only a file that was there to read can be damaged.
        Fail(std::current_exception(), read);
    }
    if (exists) {
        std::exception_ptr failure;
        bool damaged = false;
        try {
            RecordsOfTheFile records(*_data);
            auto restore = RestoreAll(records);
            co_await restore;
        } catch (const DamagedRecord&) {
            // This handler must stand before the catch-all, which would take the same error and
            // leave damaged false.
            failure = std::current_exception();
            damaged = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) Fail(failure, damaged);
    } else {
        try {
            for (const auto& handler : _freshHandlers) handler->Start();
        } catch (...) {
            Fail(std::current_exception(), false);
        }
    }
    _session->MarkLoaded();
}

}  // namespace Ecs::Game::Save
