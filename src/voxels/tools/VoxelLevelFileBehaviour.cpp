/*
 * Loads the level into the driver's world once and writes the edited world back to the same path.
 * A saved file at that path takes precedence over the one the chunk source came with, which serves
 * as the fallback when the saved one fails. Loading waits in the per-frame update until the driver
 * has a world, then replaces all its chunks with those of the level.
 */
#include "voxels/tools/VoxelLevelFileBehaviour.hpp"

#include <memory>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/scene/GameObject.hpp"
#include "voxels/ChunkSource.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Voxels {

std::filesystem::path VoxelLevelFileBehaviour::Path() const {
    return Platform::Files::DataFolders::Persistent() / File;
}

void VoxelLevelFileBehaviour::Update() {
    if (_loaded) return;
    auto* driver = GetGameObject().GetComponent<VoxelWorldBehaviour>();
    auto* source = GetGameObject().GetComponent<LoadChunkGeneratorBehaviour>();
    if (driver == nullptr || driver->World() == nullptr) return;
    // Set before the outcome is known, so a missing source or a failed load is not retried every
    // frame.
    _loaded = true;
    if (source == nullptr) return;
    VoxelWorld& world = *driver->World();
    const std::shared_ptr<const VoxFile> shipped = source->File;
    // With the error code, a failed file query counts as no saved level instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(Path(), ec)) {
        try {
            auto saved = std::make_shared<VoxFile>();
            saved->Data = Platform::Files::ReadWholeFile(Path());
            source->File = saved;
            source->Initialize(world);
            // Missing data without an exception joins the same fallback as a read error.
            if (source->Data() == nullptr) throw VoxelFileError("the file holds no level");
        } catch (const std::exception& error) {
            _lastError = Path().string() + ": " + error.what() + "; the shipped level is loaded instead";
            Platform::Log::Error(_lastError);
            // The block below retries with this file, but only while the source still has no data.
            source->File = shipped;
        }
    }
    if (source->Data() == nullptr && source->File) {
        try {
            source->Initialize(world);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("level: ") + error.what());
        }
    }
    // Leaving before the release keeps the world's present chunks when neither file gave a level.
    if (source->Data() == nullptr) return;
    world.ReleaseAllChunks();
    for (const auto& [coordinate, record] : *source->Data()) {
        source->Generate(world, world.Queue(), coordinate);
        ++_loadedChunks;
    }
}

// Returns false, with the reason in _lastError, if nothing was saved. A world whose chunks are all
// empty is refused before the disk is touched, so it cannot replace an earlier save.
bool VoxelLevelFileBehaviour::Save(VoxelWorld& world) {
    bool any = false;
    for (const auto& [coordinate, chunk] : world.ChunkMap()) any = any || !chunk->IsEmpty();
    if (!any) {
        _lastError = "the world holds no voxel; " + Path().string() + " is left as it was";
        Platform::Log::Warning(_lastError);
        return false;
    }
    try {
        Platform::Files::EnsureDirectory(Path().parent_path());
        VoxelSaveController::Save(world, Path(), 0x3F);
    } catch (const std::exception& error) {
        _lastError = Path().string() + ": " + error.what();
        Platform::Log::Error(_lastError);
        return false;
    }
    _lastError.clear();
    Platform::Log::Info("Level saved to " + Path().string());
    return true;
}

}  // namespace Voxels
