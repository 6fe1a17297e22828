// The voxel model file (format version 3; layout in docs/formats/voxel-model.md): the one writer and
// the one reader of level and building models.
//
// Reading returns the compressed runs per chunk record; expanding them is the consumer's task. The
// reader checks every length, index and run total against the bytes it has and against the header,
// and throws VoxelFileError for truncated or inconsistent input; it never reads past what it was given.
// Writing builds the whole file in memory-bounded blocks into a temporary file beside the target and
// renames it over the target only once complete, so a failed write leaves the previous file intact.
// Main thread only: the writer, reader, buffer and voxel cache are shared statics.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "voxels/Int3Hash.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/VoxFile.hpp"
#include "voxels/Voxel.hpp"
#include "voxels/VoxelIndexCalculator.hpp"
#include "voxels/VoxelMath.hpp"

namespace Voxels {

class VoxelWorld;

struct LengthEncodedVoxel {
    uint8_t BlockId = 0;
    uint8_t Length = 0;
    friend bool operator==(const LengthEncodedVoxel&, const LengthEncodedVoxel&) = default;
};

struct PalleteBlock {
    int16_t Index = 0;  // position of the block's name in the file's name list
    uint8_t Variant = 0;
    friend bool operator==(const PalleteBlock&, const PalleteBlock&) = default;
};

struct ChunkData {
    int3 Position;
    uint8_t UpOffset = 0;
    std::vector<PalleteBlock> Pallete;  // without the empty entry 0
    std::vector<LengthEncodedVoxel> Voxels;
    std::vector<LengthEncodedVoxel> Visibility;  // empty before version 3
};

using ChunkDataMap = std::unordered_map<int3, ChunkData, Int3Hash>;

class VoxelSaveController {
public:
    static constexpr uint8_t Version = 3;
    static constexpr int32_t BufferSize = 32768;

    // Writes every non-empty chunk; mask keeps those visibility bits (bits 6 and 7 never reach the file).
    static void Save(VoxelWorld& world, const std::filesystem::path& path, uint8_t mask);

    static ChunkDataMap Load(VoxelWorld& world, const std::filesystem::path& path,
                             std::vector<std::string>& blockNames);
    static ChunkDataMap Load(VoxelWorld& world, std::istream& stream, std::vector<std::string>& blockNames);
    static ChunkDataMap Load(VoxelWorld& world, std::span<const uint8_t> bytes, std::vector<std::string>& blockNames);
    static ChunkDataMap Load(VoxelWorld& world, const VoxFile& file, std::vector<std::string>& blockNames) {
        return Load(world, file.Bytes(), blockNames);
    }
    static ChunkDataMap Load(const VoxelIndexCalculator& coordinates, const Pallete& worldPallete, std::istream& stream,
                             std::vector<std::string>& blockNames);

    // Run encoding of one voxel byte (Id or Visibility) over a chunk's voxels, appended to out.
    static void WriteRuns(std::vector<uint8_t>& out, std::span<const Voxel> voxels, bool visibility);
};

}  // namespace Voxels
