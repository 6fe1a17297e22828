// The block list file "/blocks_database.json" in the application data directory: the block definitions
// kept outside the scene. One record type serves the editor that writes it and the game that reads it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Voxels {

class BlockListFileError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

class BlockListFile {
public:
    static constexpr const char* FileName = "/blocks_database.json";

    // Root object of the file.
    struct Save {
        std::vector<Block> Blocks;
    };

    // The data directory followed directly by "/blocks_database.json".
    static std::filesystem::path PathIn(const std::filesystem::path& dataDirectory);

    // The file's blocks; an empty list without a file. An empty file, or one that parses without a
    // "Blocks" array, also gives an empty list and logs a warning. Throws BlockListFileError (naming the
    // file, with the JSON reader's message) for text that does not parse or a block holding a value of
    // the wrong kind or range, and for anything but a regular file in its place (a FIFO, a device, a
    // folder), which is never opened; no partial list is returned.
    static std::vector<Block> LoadBlocks(const std::filesystem::path& dataDirectory);
    // Writes every key of every block as indented JSON; the previous file is replaced only when complete.
    static void SaveBlocks(const std::filesystem::path& dataDirectory, const std::vector<Block>& blocks);

    static std::string ToJson(const Save& save);
    static Save FromJson(const std::string& text);

private:
    // `source` names the text in warnings.
    static Save Parse(const std::string& text, const std::string& source);
};

}  // namespace Voxels
