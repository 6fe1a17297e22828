// The scene component that starts the voxel world: block list, world palette, world, chunk renderers
// and the background mesher, built once when the scene starts; the mesher's frame step runs in its
// Update. `Instance` is the started component (absent before its start-up succeeded and after it is
// destroyed); the game reaches `World` and `Queue` through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "voxels/Block.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/ChunkSource.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldRenderer.hpp"

namespace Platform::Files {
class ResourceStore;
}

namespace Voxels {

class VoxelWorldBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "VoxelWorldBehaviour"; }

    int32_t ChunkLength = 16;
    int32_t ChunkHeight = 16;
    int32_t ChunkWidth = 16;
    int32_t MeshingWorkers = VoxelWorldRenderer::DefaultWorkers;
    // The tools' free camera sees every side of a cell; the game's camera only the Back, Left and Up.
    bool MeshAllFaces = false;
    std::shared_ptr<BlocksDatabase> Database = std::make_shared<BlocksDatabase>();
    // The authored blocks; the block list file in the persistent data folder, when it holds at least one
    // block, replaces them at start.
    std::vector<Block> Blocks;

    static VoxelWorldBehaviour* Instance();
    // Why the last start stopped (one line); empty since a start that succeeded or a clear.
    static const std::string& StartFailure();
    static void ClearStartFailure();

    // Throws "Only one instance of VoxelWorldBehaviour is allowed" while another started one lives, and
    // BlockListFileError for a block list the world cannot use (a file that does not parse, a shape
    // that is not in the game data, a mesh kind the palette cannot build); either way nothing is built
    // and StartFailure says why.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Null until started.
    VoxelWorld* World() const { return _world.get(); }
    VoxelRenderingQueue* Queue() const { return _queue.get(); }
    ChunksRenderer* Renderer() const { return _renderer.get(); }
    VoxelWorldRenderer* Mesher() const { return _voxelWorldRenderer.get(); }
    // The chunk source on the same object, or null.
    IChunkGeneratorBehaviour* Generator() const;

    // Developer command: every chunk of the level file again.
    void Generate();

private:
    void StartWorld();

    std::shared_ptr<VoxelRenderingQueue> _queue;
    std::shared_ptr<const Pallete> _pallete;
    std::unique_ptr<VoxelWorld> _world;
    std::unique_ptr<ChunksRenderer> _renderer;
    std::unique_ptr<VoxelWorldRenderer> _voxelWorldRenderer;
};

// Scene document types: "VoxelWorldBehaviour", "LoadChunkGeneratorBehaviour", "VoxelBuildingBehaviour",
// "VoxelBoundsBehaviour" (fields in docs/formats/scene-document.md). The program registers them before
// it reads the game scene, whose voxel world object carries the first two.
// The developer tools' types too (voxels/tools/ToolComponents.hpp).
void RegisterVoxelComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

// Loads into `database` every shape `blocks` name that it lacks ("Shapes/NAME.obj"; a fence's parts
// "Shapes/NAME.Center.obj" and so on), then builds every block once. Throws BlockListFileError naming the
// first block the world cannot use.
void PrepareBlocks(BlocksDatabase& database, const std::vector<Block>& blocks,
                   const Platform::Files::ResourceStore& store);
// Why the block list file in `dataDirectory` cannot start the world (one line); empty without a file,
// with one that gives no blocks, and with one the world can use.
std::string CheckBlockListFile(const std::filesystem::path& dataDirectory, const Platform::Files::ResourceStore& store);

// The fields "shapes", "fences" and "blocks" of a document component that holds a block database and
// its block list (the world driver's, the block editor's).
void ReadBlockDatabase(const Platform::Json& fields, Platform::DocumentContext& ctx, BlocksDatabase& database,
                       std::vector<Block>& blocks);

}  // namespace Voxels
