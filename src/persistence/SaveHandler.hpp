#pragma once
// One complete save, and the state of this run's save file.
//
// SaveSession: whether the load step has finished (loaded or started a new game) or failed. Nothing is
// saved before it finished, so an early pause, quit or window change never writes a half-restored game
// over the file; after a failed load nothing is saved in this run at all. A damaged file (one that does
// not read, or a record in it that does not) is kept aside as "<name>.broken" by the load step; when
// the game itself fails to restore a sound file, the file stays where it is.
//
// SaveHandler.Save: clears the store, sets "Version" and every participant's records in registration
// order, then writes the store as the save file (one Bytes block and the end block). The file is
// replaced only once it is complete, so a failing participant or file leaves the previous save as it was.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persistence/DataHelper.hpp"
#include "persistence/FileDataService.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

// The application's version text, written under "Version" at every save and never read.
class GameVersion final : public Tolvar::Serialization::IBinarySerializableObject {
public:
    GameVersion() = default;
    explicit GameVersion(std::string version) : Version(std::move(version)) {}
    std::string Version;
    void Serialize(Tolvar::Serialization::NetDataWriter& writer) override { writer.PutStringByte(Version); }
    void Deserialize(Tolvar::Serialization::NetDataReader& reader) override { Version = reader.GetStringByte(); }
};

enum class ELoadState { Pending, Loaded, Failed };

class SaveSession {
public:
    ELoadState State() const { return _state; }
    bool CanSave() const { return _state == ELoadState::Loaded; }
    // Why the load failed (one printable line), whether the file itself was to blame, and where it was
    // kept (empty when it was not moved).
    const std::string& Failure() const { return _failure; }
    bool FileDamaged() const { return _damaged; }
    const std::filesystem::path& KeptAs() const { return _keptAs; }

    void MarkLoaded() { _state = ELoadState::Loaded; }
    void MarkFailed(std::string failure, bool damaged, std::filesystem::path keptAs) {
        _state = ELoadState::Failed;
        _failure = std::move(failure);
        _damaged = damaged;
        _keptAs = std::move(keptAs);
    }

private:
    ELoadState _state = ELoadState::Pending;
    std::string _failure;
    bool _damaged = false;
    std::filesystem::path _keptAs;
};

class SaveHandler {
public:
    static constexpr const char* FileName = "save.sqlite";
    static constexpr const char* VersionKey = "Version";

    SaveHandler(std::vector<std::shared_ptr<ISaveHandler>> handlers,
                std::shared_ptr<Tolvar::DataService::DataHelper> data,
                std::shared_ptr<Tolvar::DataService::FileDataService> files, std::shared_ptr<SaveSession> session,
                std::string version);

    // True when the file was written; false when the session does not allow saving yet. A failure is
    // an exception, with the previous file left as it was.
    bool Save();
    // Deletes the save file.
    void Delete();
    // The persistent data folder's "save.sqlite".
    static std::filesystem::path GetSavePath();

    SaveSession& Session() { return *_session; }

private:
    std::vector<std::shared_ptr<ISaveHandler>> _handlers;
    std::shared_ptr<Tolvar::DataService::DataHelper> _data;
    std::shared_ptr<Tolvar::DataService::FileDataService> _files;
    std::shared_ptr<SaveSession> _session;
    std::string _version;
};

// Renames the file to the first free "<name>.broken", "<name>.broken.1", ... and returns the new path;
// empty when there is no file (or something else than a file) or it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace Ecs::Game::Save
