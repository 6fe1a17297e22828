// Helpers of the world driver tests: model files written from a world, and a scene with chunk renderers.
#pragma once

#include <memory>
#include <vector>

#include "VoxelTestSupport.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/scene/SceneManager.hpp"
#include "support/TempFolder.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/VoxFile.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorldRenderer.hpp"

namespace VoxelsTest {

// The model file the writer makes of world (every visibility bit kept).
inline std::shared_ptr<VoxFile> ModelOf(VoxelWorld& world) {
    TempFolder folder;
    VoxelSaveController::Save(world, folder.Path / "model.vox", 0x3F);
    auto file = std::make_shared<VoxFile>();
    file->Data = Platform::Files::ReadWholeFile(folder.Path / "model.vox");
    return file;
}

// A world with its chunk renderers and a mesher without threads unless workers are asked for.
struct DriverWorld : TestWorld {
    explicit DriverWorld(int workers = 0) : Renderer(Scenes, World.Index()), Mesher(World, Renderer, *Queue, workers) {}

    Platform::SceneManager Scenes;
    ChunksRenderer Renderer;
    VoxelWorldRenderer Mesher;
};

}  // namespace VoxelsTest
