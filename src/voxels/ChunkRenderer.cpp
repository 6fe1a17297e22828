/*
 * Puts finished chunk meshes on screen and recycles the scene objects that show them. A requested
 * coordinate gets a renderer at the next Update, DrawChunkAt then fills its solid and grass
 * meshes, and Release switches the object off and returns it to the pool. Renderers are held
 * weakly because the scene owns them, so each use checks that the object still exists.
 * MetaChunkRenderer is separate: it joins the meshes of several chunks into one.
 */
#include "voxels/ChunkRenderer.hpp"

#include "platform/physics/Colliders.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Voxels {

namespace {

// The filter, the renderer and the caller share one mesh object, so refilling it through the
// returned pointer changes what both components refer to.
std::shared_ptr<Platform::Render::Mesh> AddMeshChild(Platform::SceneManager& scenes, Platform::GameObject& parent,
                                                     const char* name, int material) {
    Platform::GameObject& child = scenes.CreateGameObject(name, &parent.GetTransform());
    auto mesh = std::make_shared<Platform::Render::Mesh>();
    child.AddComponent<Platform::Render::MeshFilter>().mesh = mesh;
    auto& renderer = child.AddComponent<Platform::Render::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = material;
    return mesh;
}

template <class T, class U>
void CopyInto(std::vector<T>& target, const std::vector<U>& source) {
    target.assign(source.begin(), source.end());
}

}  // namespace

ChunkRenderer& ChunkRenderer::Create(Platform::SceneManager& scenes, Platform::Transform* parent) {
    Platform::GameObject& object = scenes.CreateGameObject("ChunkRenderer", parent);
    // Renderers start switched off, as pooled ones are; Update activates them when they are
    // assigned to a chunk.
    object.SetActive(false);
    ChunkRenderer& renderer = object.AddComponent<ChunkRenderer>();
    // Solid must be created before Grass: AddMeshCollider takes child 0 as the mesh to collide
    // with.
    renderer._solidMesh = AddMeshChild(scenes, object, "Solid", 0);
    renderer._grassMesh = AddMeshChild(scenes, object, "Grass", 1);
    return renderer;
}

void ChunkRenderer::RenderMesh(const ChunkMesh& mesh) {
    RenderSolid(mesh.Solid);
    RenderGrass(mesh.Grasslike);
}

// Replaces the whole content of the mesh. The arrays are cleared rather than recreated, so their
// storage can be reused when a chunk is drawn again.
void ChunkRenderer::PutIntoAMesh(const MeshData& meshData, Platform::Render::Mesh& mesh,
                                 Platform::Render::IndexFormat format) {
    mesh.indexFormat = format;
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv0.clear();
    mesh.colors.clear();
    mesh.tangents.clear();
    // The index array is handed back to the mesh, keeping its capacity.
    std::vector<std::int32_t> triangles = std::move(mesh.triangles);
    triangles.clear();
    // Without triangles nothing is copied, even if meshData has vertices, and the mesh ends up
    // empty.
    if (!meshData.Triangles.empty()) {
        CopyInto(mesh.vertices, meshData.Vertices);
        CopyInto(triangles, meshData.Triangles);
        CopyInto(mesh.colors, meshData.Colors);
        CopyInto(mesh.normals, meshData.Normals);
        CopyInto(mesh.uv0, meshData.Uv);
    }
    mesh.SetTriangles(std::move(triangles));
}

ChunksRenderer::ChunksRenderer(Platform::SceneManager& scenes, const VoxelIndexCalculator& index)
    : _scenes(scenes), _index(index) {
    Platform::GameObject& container = scenes.CreateGameObject("ChunksRenderers");
    _container = Platform::Weak<Platform::GameObject>::From(&container);
    _pool.reserve(PrewarmCount);
    for (int32_t i = 0; i < PrewarmCount; ++i)
        _pool.push_back(Platform::Weak<ChunkRenderer>::From(&ChunkRenderer::Create(scenes, &container.GetTransform())));
    // These two are active from the start and enter neither the pool nor the coordinate map, so
    // GetRenderer cannot hand them to a chunk.
    auto named = [&](const char* name) {
        ChunkRenderer& renderer = ChunkRenderer::Create(scenes, &container.GetTransform());
        renderer.GetGameObject().SetName(name);
        renderer.GetGameObject().SetActive(true);
        return Platform::Weak<ChunkRenderer>::From(&renderer);
    };
    _grassRenderer = named("GRASS");
    _solidRenderer = named("SOLID");
}

// Gives null once the container has been destroyed; GetRenderer then creates renderers without a
// parent.
Platform::Transform* ChunksRenderer::Container() const {
    Platform::GameObject* container = _container.Get();
    return container != nullptr ? &container->GetTransform() : nullptr;
}

// Takes from the back of the pool and discards entries whose object has been destroyed in the
// meantime. A new renderer is created only when no live one is left.
ChunkRenderer& ChunksRenderer::GetRenderer() {
    while (!_pool.empty()) {
        ChunkRenderer* renderer = _pool.back().Get();
        _pool.pop_back();
        if (renderer != nullptr) return *renderer;
    }
    return ChunkRenderer::Create(_scenes, Container());
}

void ChunksRenderer::Update() {
    if (_requested.empty()) return;
    for (const int3 c : _requested) {
        if (HasRenderer(c)) continue;
        ChunkRenderer& renderer = GetRenderer();
        // A pooled renderer may still carry the flag from its previous chunk, and MeshedCount
        // would count it before anything was drawn here.
        renderer._hasMesh = false;
        renderer.GetGameObject().SetActive(true);
        // Chunk coordinates become world positions by multiplying with the chunk size: with
        // 16-cell chunks, (2, 0, -1) lands at (32, 0, -16). UpOffset is not known yet and is added
        // by DrawChunkAt.
        renderer.GetTransform().SetPosition(Platform::Vector3{static_cast<float>(c.x * _index.Size.x),
                                                              static_cast<float>(c.y * _index.Size.y),
                                                              static_cast<float>(c.z * _index.Size.z)});
        _renderers[c] = Platform::Weak<ChunkRenderer>::From(&renderer);
    }
    _requested.clear();
}

// Null means either that the coordinate has no entry or that its renderer has been destroyed.
ChunkRenderer* ChunksRenderer::RendererAt(int3 position) const {
    const auto found = _renderers.find(position);
    return found != _renderers.end() ? found->second.Get() : nullptr;
}

// A mesh that arrives before Update has assigned a renderer, or after the coordinate was released,
// is dropped. The position is set again to include the chunk's UpOffset: y = 1 with height 16 and
// offset 3 gives 19.
void ChunksRenderer::DrawChunkAt(const Chunk& chunk, int3 position, const ChunkMesh& mesh) {
    ChunkRenderer* renderer = RendererAt(position);
    if (renderer == nullptr) return;
    renderer->GetTransform().SetPosition(Platform::Vector3{
        static_cast<float>(position.x * _index.Size.x), static_cast<float>(position.y * _index.Size.y + chunk.UpOffset),
        static_cast<float>(position.z * _index.Size.z)});
    renderer->RenderMesh(mesh);
}

void ChunksRenderer::Release(int3 position) {
    // A coordinate released in the frame it was requested must not get a renderer at the next Update.
    _requested.erase(position);
    const auto found = _renderers.find(position);
    if (found == _renderers.end()) return;
    // Only a live renderer goes back to the pool, but the map entry is removed either way, so the
    // coordinate can be requested again.
    if (ChunkRenderer* renderer = found->second.Get()) {
        renderer->GetGameObject().SetActive(false);
        _pool.push_back(found->second);
    }
    _renderers.erase(found);
}

void ChunkRenderer::RenderSolid(const MeshData& mesh) {
    Vertices = static_cast<int32_t>(mesh.Vertices.size());
    PutIntoAMesh(mesh, *_solidMesh, _indexFormat);
    _hasMesh = true;
}

void ChunkRenderer::RenderGrass(const MeshData& mesh) {
    GrassVertices = static_cast<int32_t>(mesh.Vertices.size());
    PutIntoAMesh(mesh, *_grassMesh, _indexFormat);
    _hasMesh = true;
}

MetaChunkRenderer::MetaChunkRenderer() : _mesh(16383, 16383, true) {}

// The first chunk drawn after construction or Clear becomes the origin and its vertices are copied
// unchanged; later chunks are shifted relative to it. A chunk id that was already added is
// ignored, so a changed mesh for it is taken only after Clear.
void MetaChunkRenderer::Draw(int3 id, const MeshData& newMesh) {
    if (!ChunkIds.insert(id).second) return;
    if (Position == NoPosition) {
        _mesh.Clear();
        Position = id;
        _mesh.Vertices.insert(_mesh.Vertices.end(), newMesh.Vertices.begin(), newMesh.Vertices.end());
        _mesh.Normals.insert(_mesh.Normals.end(), newMesh.Normals.begin(), newMesh.Normals.end());
        _mesh.Triangles.insert(_mesh.Triangles.end(), newMesh.Triangles.begin(), newMesh.Triangles.end());
    } else {
        // Distance from the origin chunk in cells, for chunks of 16 cells per side: with the
        // origin at (1, 0, 0), chunk (3, 0, 0) is shifted by 32 along x.
        const float3 offset{static_cast<float>((id.x - Position.x) * 16), static_cast<float>((id.y - Position.y) * 16),
                            static_cast<float>((id.z - Position.z) * 16)};
        // Must be read before the new vertices are appended, since the indexes of newMesh count
        // from 0. With 100 vertices present, index 5 becomes 105.
        const auto before = static_cast<int32_t>(_mesh.Vertices.size());
        for (const float3& v : newMesh.Vertices) _mesh.Vertices.push_back(v + offset);
        for (const int32_t index : newMesh.Triangles) _mesh.Triangles.push_back(index + before);
        _mesh.Normals.insert(_mesh.Normals.end(), newMesh.Normals.begin(), newMesh.Normals.end());
    }
    // Colours and texture coordinates do not depend on position, so both cases append them
    // unchanged, keeping them in step with the vertices.
    _mesh.Colors.insert(_mesh.Colors.end(), newMesh.Colors.begin(), newMesh.Colors.end());
    _mesh.Uv.insert(_mesh.Uv.end(), newMesh.Uv.begin(), newMesh.Uv.end());
}

void MetaChunkRenderer::Clear() {
    Position = NoPosition;
    _mesh.Clear();
    ChunkIds.clear();
}

// Counts assigned renderers that are alive and have been drawn since Update assigned them.
size_t ChunksRenderer::MeshedCount() const {
    size_t meshed = 0;
    for (const auto& [position, renderer] : _renderers)
        if (const ChunkRenderer* r = renderer.Get(); r != nullptr && r->HasMesh()) ++meshed;
    return meshed;
}

// Covers the chunks that have a renderer at the time of the call; ones assigned later need another
// call. An existing collider is reused, so repeated calls do not stack components. Grass gets no
// collider, as only the first child is used.
void ChunksRenderer::AddMeshCollider() {
    for (const auto& [position, weak] : _renderers) {
        ChunkRenderer* renderer = weak.Get();
        if (renderer == nullptr || renderer->GetTransform().GetChildCount() == 0) continue;
        Platform::GameObject& first = renderer->GetTransform().GetChild(0).GetGameObject();
        const auto* filter = first.GetComponent<Platform::Render::MeshFilter>();
        if (filter == nullptr) continue;
        auto* collider = first.GetComponent<Platform::Physics::MeshCollider>();
        if (collider == nullptr) collider = &first.AddComponent<Platform::Physics::MeshCollider>();
        collider->sharedMesh = filter->mesh;
    }
}

}  // namespace Voxels
