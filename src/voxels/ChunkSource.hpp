// Chunk sources: what fills a world chunk when the game brings its coordinate into view.
//
// `LoadChunkGeneratorBehaviour` fills chunks from the level's voxel model file. The file is parsed
// once (lazily, or by Initialize); each Generate then expands one record's runs into the chunk. Main
// thread only, like the world it writes to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/Component.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/VoxFile.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

using ChunkCoordinates = std::unordered_set<int3, Int3Hash>;

class IChunkGeneratorBehaviour {
public:
    virtual ~IChunkGeneratorBehaviour() = default;
    virtual void Generate(VoxelWorld& world, VoxelRenderingQueue& queue, int3 chunkId) = 0;
    // The streaming code's alive and dead coordinates, for debug drawing only.
    virtual void DrawGrid(const ChunkCoordinates* grid, const ChunkCoordinates* dead) = 0;
};

class LoadChunkGeneratorBehaviour : public Platform::Behaviour, public IChunkGeneratorBehaviour {
public:
    std::string TypeName() const override { return "LoadChunkGeneratorBehaviour"; }

    // The level's model file.
    std::shared_ptr<const VoxFile> File;
    // A level file in the persistent data folder (the level constructor's save) played instead of File
    // when it is there and reads; empty for none.
    std::string SavedFile;

    // Parses the saved file, else the file, against the world's chunk size and palette; a saved file
    // that does not read is logged and File is read instead. On failure (VoxelFileError and the
    // palette's errors) the previous data stays.
    void Initialize(VoxelWorld& world);
    // When the file holds a record at chunkId, the world afterwards holds exactly that record there and
    // the coordinate is queued for redraw; otherwise nothing changes.
    void Generate(VoxelWorld& world, VoxelRenderingQueue& queue, int3 chunkId) override;
    void DrawGrid(const ChunkCoordinates* grid, const ChunkCoordinates* dead) override {
        _grid = grid;
        _dead = dead;
    }
    void OnDrawGizmos() override;

    // Null until the first load.
    const ChunkDataMap* Data() const { return _data ? &*_data : nullptr; }
    const std::vector<std::string>& BlockNames() const { return _blockNames; }
    const ChunkCoordinates* Grid() const { return _grid; }
    const ChunkCoordinates* Dead() const { return _dead; }

    // Writes one record into chunk, replacing its palette and every voxel; throws VoxelFileError for a
    // record whose runs overflow the chunk and the palette's KeyNotFoundError for an unknown block.
    static void Fill(Chunk& chunk, const ChunkData& record, const std::vector<std::string>& blockNames,
                     const Pallete& pallete);

private:
    std::vector<std::string> _blockNames;
    std::optional<ChunkDataMap> _data;
    const ChunkCoordinates* _grid = nullptr;
    const ChunkCoordinates* _dead = nullptr;
};

}  // namespace Voxels
