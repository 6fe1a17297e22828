// Chunk meshes on screen: a pool of renderer objects, one per drawn chunk coordinate.
//
// A `ChunkRenderer` object carries two child objects, "Solid" (material 0) and "Grass" (material 1, cut
// out), each a mesh filter and mesh renderer over a mesh the renderer owns. `ChunksRenderer` hands a
// renderer to each requested coordinate at the next `Update`, places and fills it through the engine's
// render interface, and takes released ones back into its pool (deactivated, reused, never destroyed).
// Main thread only. Uploading reuses the engine meshes' arrays, so refilling allocates only when a mesh
// grows past anything it held before.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/Renderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/MeshData.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Platform {
class SceneManager;
class Transform;
}  // namespace Platform

namespace Voxels {

class ChunkRenderer : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ChunkRenderer"; }

    int32_t Vertices = 0;
    int32_t GrassVertices = 0;

    // A renderer object with its two mesh children under parent, inactive.
    static ChunkRenderer& Create(Platform::SceneManager& scenes, Platform::Transform* parent);

    void RenderMesh(const ChunkMesh& mesh);
    // One buffer into the solid or the grass mesh; the other mesh keeps what it holds.
    void RenderSolid(const MeshData& mesh);
    void RenderGrass(const MeshData& mesh);
    // Whether a mesh was uploaded since the renderer was handed to its coordinate.
    bool HasMesh() const { return _hasMesh; }
    const Platform::Render::Mesh& SolidMesh() const { return *_solidMesh; }
    const Platform::Render::Mesh& GrassMesh() const { return *_grassMesh; }

    // Copies the buffers into mesh; an empty index list leaves the mesh empty.
    static void PutIntoAMesh(const MeshData& meshData, Platform::Render::Mesh& mesh,
                             Platform::Render::IndexFormat format);

private:
    friend class ChunksRenderer;

    std::shared_ptr<Platform::Render::Mesh> _solidMesh;
    std::shared_ptr<Platform::Render::Mesh> _grassMesh;
    Platform::Render::IndexFormat _indexFormat = Platform::Render::IndexFormat::UInt16;
    bool _hasMesh = false;
};

// Chunk meshes merged into one larger mesh, each moved by its chunk offset from the first chunk merged
// (16 units per chunk step on every axis). A chunk already merged is ignored until Clear.
class MetaChunkRenderer {
public:
    static constexpr int3 NoPosition{-1000, -1000, -1000};

    MetaChunkRenderer();

    int3 Position = NoPosition;
    std::unordered_set<int3, Int3Hash> ChunkIds;

    void Draw(int3 id, const MeshData& newMesh);
    void Clear();
    const MeshData& Mesh() const { return _mesh; }

private:
    MeshData _mesh;
};

class ChunksRenderer {
public:
    static constexpr int32_t PrewarmCount = 24;

    // Makes the container object "ChunksRenderers" with 24 pooled renderers, then the renderers "GRASS"
    // and "SOLID" of the merged-mesh path (active, never pooled): 26 objects.
    ChunksRenderer(Platform::SceneManager& scenes, const VoxelIndexCalculator& index);
    ChunksRenderer(const ChunksRenderer&) = delete;
    ChunksRenderer& operator=(const ChunksRenderer&) = delete;

    // The coordinate gets a renderer at the next Update; asking twice before it makes one.
    void Request(int3 position) { _requested.insert(position); }
    void Update();
    bool HasRenderer(int3 position) const { return _renderers.contains(position); }
    // Places the renderer of position (HasRenderer first) at position x size, raised by the chunk's
    // UpOffset, and uploads both buffers.
    void DrawChunkAt(const Chunk& chunk, int3 position, const ChunkMesh& mesh);
    void Release(int3 position);

    // The active renderer of position, or null.
    ChunkRenderer* RendererAt(int3 position) const;
    size_t PoolSize() const { return _pool.size(); }
    size_t ActiveCount() const { return _renderers.size(); }
    // Active renderers that hold their chunk's uploaded mesh (an empty chunk's counts as well).
    size_t MeshedCount() const;
    size_t RequestedCount() const { return _requested.size(); }
    Platform::Transform* Container() const;

    // The merged-mesh path: two merged meshes and the two renderers "GRASS" and "SOLID" made for them.
    // Nothing in the running game feeds them.
    MetaChunkRenderer& GrassMerged() { return _grass; }
    MetaChunkRenderer& SolidMerged() { return _solid; }
    ChunkRenderer& GrassRenderer() const { return *_grassRenderer.Get(); }
    ChunkRenderer& SolidRenderer() const { return *_solidRenderer.Get(); }
    // Gives the solid mesh child of every active renderer a mesh collider over its mesh (added when
    // missing), so casts hit the drawn chunks. Nothing in the running game calls it.
    void AddMeshCollider();

private:
    ChunkRenderer& GetRenderer();

    Platform::SceneManager& _scenes;
    VoxelIndexCalculator _index;
    Platform::Weak<Platform::GameObject> _container;
    std::vector<Platform::Weak<ChunkRenderer>> _pool;
    std::unordered_set<int3, Int3Hash> _requested;
    std::unordered_map<int3, Platform::Weak<ChunkRenderer>, Int3Hash> _renderers;
    MetaChunkRenderer _grass;
    MetaChunkRenderer _solid;
    Platform::Weak<ChunkRenderer> _grassRenderer;
    Platform::Weak<ChunkRenderer> _solidRenderer;
};

}  // namespace Voxels
