// The shipped block list and the shapes its blocks name, loaded as the game's world loads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/files/ResourceStore.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

inline std::vector<Voxels::Block> ShippedBlocks() {
    const auto bytes = *Platform::Files::ResourceStore::Default().Load("Voxels/Blocks.json");
    return Voxels::BlockListFile::FromJson(std::string(bytes.begin(), bytes.end())).Blocks;
}

inline std::shared_ptr<Voxels::BlocksDatabase> ShippedShapes() {
    auto database = std::make_shared<Voxels::BlocksDatabase>();
    Voxels::PrepareBlocks(*database, ShippedBlocks(), Platform::Files::ResourceStore::Default());
    return database;
}
