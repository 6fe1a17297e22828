#include "voxels/ChunkSource.hpp"

#include <fmt/format.h>

#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/render/Gizmos.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Voxels {

void LoadChunkGeneratorBehaviour::Initialize(VoxelWorld& world) {
    if (!SavedFile.empty()) {
        const std::filesystem::path path = Platform::Files::DataFolders::Persistent() / SavedFile;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            try {
                std::vector<std::string> names;
                ChunkDataMap data = VoxelSaveController::Load(world, path, names);
                // Every block it names must be in the world's palette, or its chunks would stay empty.
                for (const std::string& name : names)
                    if (!world.Pallete().Has(name)) throw VoxelFileError("it names the unknown block '" + name + "'");
                _data = std::move(data);
                _blockNames = std::move(names);
                return;
            } catch (const std::exception& error) {
                Platform::Log::Error(path.string() + ": " + error.what() + "; the shipped level is played instead");
            }
        }
    }
    if (!File) throw VoxelFileError("The level chunk source has no model file");
    // Names go to a fresh list so that record indices always address this file's names.
    std::vector<std::string> names;
    ChunkDataMap data = VoxelSaveController::Load(world, *File, names);
    _data = std::move(data);
    _blockNames = std::move(names);
}

void LoadChunkGeneratorBehaviour::Fill(Chunk& chunk, const ChunkData& record,
                                       const std::vector<std::string>& blockNames, const Pallete& pallete) {
    // Resolve every entry before touching the chunk, so an unknown block leaves it as it was.
    std::array<const BlockCache*, Chunk::MaxPalleteLength> entries{};
    if (record.Pallete.size() >= Chunk::MaxPalleteLength)
        throw VoxelFileError(
            fmt::format("A chunk palette of {0} entries exceeds the 254 a chunk holds", record.Pallete.size()));
    for (size_t i = 0; i < record.Pallete.size(); ++i) {
        const PalleteBlock& entry = record.Pallete[i];
        if (entry.Index < 0 || static_cast<size_t>(entry.Index) >= blockNames.size())
            throw VoxelFileError(fmt::format("Palette entry names block {0} of {1}", entry.Index, blockNames.size()));
        entries[i] = &pallete.GetBlock(blockNames[static_cast<size_t>(entry.Index)], entry.Variant);
    }
    const size_t volume = chunk.Blocks.size();
    auto expand = [&](const std::vector<LengthEncodedVoxel>& runs, bool visibility) {
        size_t i = 0;
        for (const LengthEncodedVoxel& run : runs) {
            if (i + run.Length > volume)
                throw VoxelFileError(fmt::format("Chunk ({0}, {1}) runs overflow its {2} voxels", record.Position.x,
                                                 record.Position.z, volume));
            if (!visibility && run.BlockId > record.Pallete.size())
                throw VoxelFileError(fmt::format("Chunk ({0}, {1}) uses block id {2} of {3}", record.Position.x,
                                                 record.Position.z, run.BlockId, record.Pallete.size()));
            for (size_t end = i + run.Length; i < end; ++i) {
                if (visibility)
                    chunk.Blocks[i].Visibility = run.BlockId;
                else
                    chunk.Blocks[i] = Voxel{run.BlockId, 0, 0, 0};
            }
        }
    };
    // Checked in a dry pass first: a record that does not fit leaves the chunk untouched.
    size_t total = 0;
    for (const LengthEncodedVoxel& run : record.Voxels) total += run.Length;
    if (total > volume)
        throw VoxelFileError(
            fmt::format("Chunk ({0}, {1}) runs overflow its {2} voxels", record.Position.x, record.Position.z, volume));
    chunk.UpOffset = record.UpOffset;
    chunk.ClearPallete();
    for (size_t i = 0; i < record.Pallete.size(); ++i) chunk.AddBlockToPallete(*entries[i]);
    // Voxels past the runs (never in a file the reader accepted) are left empty rather than stale.
    for (size_t i = total; i < volume; ++i) chunk.Blocks[i] = Voxel{};
    expand(record.Voxels, false);
    expand(record.Visibility, true);
}

void LoadChunkGeneratorBehaviour::Generate(VoxelWorld& world, VoxelRenderingQueue& queue, int3 chunkId) {
    if (!_data) Initialize(world);
    const auto found = _data->find(chunkId);
    if (found == _data->end()) return;
    Chunk* chunk = world.CreateChunkAt(chunkId);
    Fill(*chunk, found->second, _blockNames, world.Pallete());
    queue.EnqueueRedraw(chunkId);
    // The chunks beside it meshed their border faces and corners against the empty space it filled.
    for (const int3 side : {int3{1, 0, 0}, int3{-1, 0, 0}, int3{0, 0, 1}, int3{0, 0, -1}})
        if (Chunk* beside = nullptr; world.TryGetChunk(chunkId + side, beside)) queue.EnqueueRedraw(chunkId + side);
}

void LoadChunkGeneratorBehaviour::OnDrawGizmos() {
    if (_grid == nullptr) return;
    for (const int3 c : *_grid) {
        const bool dead = _dead != nullptr && _dead->contains(c);
        Platform::Render::Gizmos::SetColor(dead ? Platform::Color{1, 0, 0, 1} : Platform::Color{0.5f, 0.5f, 0.5f, 1});
        Platform::Render::Gizmos::DrawWireCube(
            Platform::Vector3{16.0f * c.x + 7.5f, 16.0f * c.y + 7.5f, 16.0f * c.z + 7.5f},
            Platform::Vector3{16, 0.1f, 16});
    }
}

}  // namespace Voxels
