#include "voxels/ChunkRenderer.hpp"

#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Voxels {

namespace {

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
    object.SetActive(false);
    ChunkRenderer& renderer = object.AddComponent<ChunkRenderer>();
    renderer._solidMesh = AddMeshChild(scenes, object, "Solid", 0);
    renderer._grassMesh = AddMeshChild(scenes, object, "Grass", 1);
    return renderer;
}

void ChunkRenderer::RenderMesh(const ChunkMesh& mesh) {
    Vertices = static_cast<int32_t>(mesh.Solid.Vertices.size());
    PutIntoAMesh(mesh.Solid, *_solidMesh, _indexFormat);
    PutIntoAMesh(mesh.Grasslike, *_grassMesh, _indexFormat);
    GrassVertices = static_cast<int32_t>(mesh.Grasslike.Vertices.size());
}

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
}

Platform::Transform* ChunksRenderer::Container() const {
    Platform::GameObject* container = _container.Get();
    return container != nullptr ? &container->GetTransform() : nullptr;
}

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
        renderer.GetGameObject().SetActive(true);
        renderer.GetTransform().SetPosition(Platform::Vector3{static_cast<float>(c.x * _index.Size.x),
                                                              static_cast<float>(c.y * _index.Size.y),
                                                              static_cast<float>(c.z * _index.Size.z)});
        _renderers[c] = Platform::Weak<ChunkRenderer>::From(&renderer);
    }
    _requested.clear();
}

ChunkRenderer* ChunksRenderer::RendererAt(int3 position) const {
    const auto found = _renderers.find(position);
    return found != _renderers.end() ? found->second.Get() : nullptr;
}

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
    if (ChunkRenderer* renderer = found->second.Get()) {
        renderer->GetGameObject().SetActive(false);
        _pool.push_back(found->second);
    }
    _renderers.erase(found);
}

}  // namespace Voxels
