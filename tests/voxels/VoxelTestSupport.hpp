// Shared helpers of the voxel tests: block definitions, a recording mesh shape and a small world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/VoxelWorld.hpp"

namespace VoxelsTest {

using namespace Voxels;

// Records each conversion; the result carries the angle and the Forward tile in its brush so a test
// can tell which turn produced a variant.
class RecordingShape : public MeshVoxelPrefab {
public:
    explicit RecordingShape(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const override { return _name; }
    // Reads tile 2, so the list needs at least three entries; a shorter one makes at() throw
    // std::out_of_range.
    MeshPrefab CreateTriangles(const std::vector<float2>& textures, float angle) override {
        Angles.push_back(angle);
        MeshPrefab prefab;
        prefab.Brush.push_back({float3{angle, textures.at(2).x, textures.at(2).y}, float3{}});
        return prefab;
    }
    // The two -1 values stand where CreateTriangles puts the tile, so a result shows which of the
    // two conversions made it.
    MeshPrefab CreateTrianglesWithDefaultTexture(float angle) override {
        Angles.push_back(angle);
        MeshPrefab prefab;
        prefab.Brush.push_back({float3{angle, -1, -1}, float3{}});
        return prefab;
    }
    // Both conversions append here in call order, and nothing in the class empties it, so a shape
    // used twice holds the angles of both uses.
    std::vector<float> Angles;

private:
    std::string _name;
};

// The defaults give a solid cube with six zero tiles and no prefab name. Strings and lists are
// taken by value and moved into the block.
inline Block MakeBlock(std::string id, EBlockMesh mesh, std::vector<int16_t> textures = {0, 0, 0, 0, 0, 0},
                       ERenderLayer layer = ERenderLayer::Solid, uint8_t transparency = 0, std::string prefab = {}) {
    Block block;
    block.Id = std::move(id);
    block.Mesh = mesh;
    block.Layer = layer;
    block.Transparency = transparency;
    block.Textures = std::move(textures);
    block.Prefab = std::move(prefab);
    return block;
}

// Each call builds new shapes, so recorded angles are not shared between two databases. The names
// Stairs and Fence are also the prefab names in SampleBlocks; rename them in both places.
inline std::shared_ptr<BlocksDatabase> MakeDatabase() {
    auto database = std::make_shared<BlocksDatabase>();
    database->Meshes.push_back(std::make_shared<RecordingShape>("Stairs"));
    auto part = [](const char* name) { return std::make_shared<RecordingShape>(name); };
    database->Meshes.push_back(std::make_shared<FenceMeshPrefab>(
        "Fence", part("Center"), part("Single"), part("Straight"), part("Corner"), part("Triangle"), part("End")));
    return database;
}

// Stone (id 1), Glass (2, translucent), Stairs (3, mesh), Fence (4), Leaves (5, grass layer).
inline std::vector<Block> SampleBlocks() {
    return {
        MakeBlock("Stone.Block", EBlockMesh::Block, {3, 3, 3, 3, 3, 3}),
        MakeBlock("Glass.Block", EBlockMesh::Block, {14, 14, 14, 14, 14, 14}, ERenderLayer::Translucent),
        MakeBlock("Stairs.Block", EBlockMesh::Mesh, {8, 8, 8, 8, 8, 8}, ERenderLayer::Solid, 0xF0, "Stairs"),
        MakeBlock("Fence.Block", EBlockMesh::Fence, {9, 9, 9, 9, 9, 9}, ERenderLayer::Solid, 0x00, "Fence"),
        MakeBlock("Leaves.Block", EBlockMesh::Block, {13, 13, 13, 13, 13, 13}, ERenderLayer::Grass),
    };
}

// Members are built in the order they are declared, whatever the order in the initialiser list.
// Palette needs Database, and World needs the other three, so World must stay last; it is then
// also destroyed first.
struct TestWorld {
    explicit TestWorld(int3 chunkSize = {16, 16, 16}, std::vector<Block> blocks = SampleBlocks())
        : Database(MakeDatabase()),
          Palette(std::make_shared<Voxels::Pallete>(Database, blocks)),
          Queue(std::make_shared<VoxelRenderingQueue>()),
          World(Database, chunkSize, Palette, Queue) {}

    std::shared_ptr<BlocksDatabase> Database;
    std::shared_ptr<Voxels::Pallete> Palette;
    std::shared_ptr<VoxelRenderingQueue> Queue;
    VoxelWorld World;
};

}  // namespace VoxelsTest
