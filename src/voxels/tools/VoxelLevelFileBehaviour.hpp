// The level file the level constructor edits: a voxel model file ("Level.vox" by default) in the
// persistent data folder, beside the world driver and its model-file chunk source.
//
// Once the driver has its world, every chunk of that file is loaded into it; without the file (the
// first start) the chunk source's own level is loaded instead, and a file that cannot be read is
// reported and left alone while the source's level is loaded. `Save` writes every non-empty chunk of
// the world into the file, replacing it only once complete; a world without a voxel is not written
// (the file would not read back). Main thread only.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/Component.hpp"

namespace Voxels {

class VoxelWorld;

class VoxelLevelFileBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "VoxelLevelFileBehaviour"; }

    std::string File = "Level.vox";

    std::filesystem::path Path() const;
    void Update() override;
    // True when the file was written.
    bool Save(VoxelWorld& world);

    bool Loaded() const { return _loaded; }
    // Chunk records loaded at start.
    size_t LoadedChunks() const { return _loadedChunks; }
    // What the last load or save could not do; empty after a success.
    const std::string& LastError() const { return _lastError; }

private:
    bool _loaded = false;
    size_t _loadedChunks = 0;
    std::string _lastError;
};

}  // namespace Voxels
