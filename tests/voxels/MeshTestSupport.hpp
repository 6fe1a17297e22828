// Helpers of the meshing tests: a shape with fixed geometry and a world whose chunks a job meshes.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VoxelTestSupport.hpp"
#include "voxels/DrawChunkJob.hpp"

namespace VoxelsTest {

// A shape that turns into the same prepared geometry for every turn.
class FixedShape : public MeshVoxelPrefab {
public:
    FixedShape(std::string name, MeshPrefab prefab) : _name(std::move(name)), _prefab(std::move(prefab)) {}
    const std::string& Name() const override { return _name; }
    MeshPrefab CreateTriangles(const std::vector<float2>&, float) override { return _prefab; }
    MeshPrefab CreateTrianglesWithDefaultTexture(float) override { return _prefab; }

private:
    std::string _name;
    MeshPrefab _prefab;
};

// A face of n vertices on the x axis, fanned into triangles from vertex 0, texture x = vertex number.
inline FaceMesh FanFace(int n, float3 normal, float height = 0.0f) {
    FaceMesh face;
    for (int i = 0; i < n; ++i) {
        face.Vertices.push_back(float3{0.1f * static_cast<float>(i), height, 0.0f});
        face.Normals.push_back(normal);
        face.Uv.push_back(float4{static_cast<float>(i), 0.5f, 9.0f, 9.0f});
    }
    for (int i = 1; i + 1 < n; ++i) face.Triangles.insert(face.Triangles.end(), {0, i, i + 1});
    return face;
}

// Stone (1, solid), Glass (2, translucent), Leaves (3, cut-out), Post (4, mesh block of the given shape
// and corner mask), Slab (5, mesh block of the same shape, another id).
struct MeshWorld {
    explicit MeshWorld(MeshPrefab post = {}, uint8_t postTransparency = 0)
        : Database(std::make_shared<BlocksDatabase>()) {
        Database->Meshes.push_back(std::make_shared<FixedShape>("Post", std::move(post)));
        std::vector<Block> blocks{
            MakeBlock("Stone.Block", EBlockMesh::Block, {3, 3, 3, 3, 3, 3}),
            MakeBlock("Glass.Block", EBlockMesh::Block, {14, 14, 14, 14, 14, 14}, ERenderLayer::Translucent),
            MakeBlock("Leaves.Block", EBlockMesh::Block, {0, 1, 2, 3, 4, 5}, ERenderLayer::Grass),
            MakeBlock("Post.Block", EBlockMesh::Mesh, {8, 8, 8, 8, 8, 8}, ERenderLayer::Solid, postTransparency,
                      "Post"),
            MakeBlock("Slab.Block", EBlockMesh::Mesh, {8, 8, 8, 8, 8, 8}, ERenderLayer::Solid, postTransparency,
                      "Post"),
        };
        Palette = std::make_shared<Voxels::Pallete>(Database, blocks);
        World =
            std::make_unique<VoxelWorld>(Database, int3{16, 16, 16}, Palette, std::make_shared<VoxelRenderingQueue>());
        Job = std::make_unique<DrawChunkJob>(World->Index());
    }

    Chunk& ChunkAt(int3 c) { return *World->CreateChunkAt(c); }

    // Plans and executes the job on chunk c with its world neighbours.
    DrawChunkJob& Mesh(int3 c, bool withVisibility = true) {
        Chunk& chunk = ChunkAt(c);
        auto blocks = DrawChunkJob::MakeBlocks(chunk, Storage);
        if (withVisibility)
            Job->PlanDrawAndVisibility(c, chunk, blocks, World->GetNeighbours(c));
        else
            Job->PlanDraw(c, chunk, blocks);
        Job->Execute();
        return *Job;
    }

    std::shared_ptr<BlocksDatabase> Database;
    std::shared_ptr<Voxels::Pallete> Palette;
    std::unique_ptr<VoxelWorld> World;
    std::unique_ptr<DrawChunkJob> Job;
    std::vector<BlockJobCache> Storage;
};

}  // namespace VoxelsTest
