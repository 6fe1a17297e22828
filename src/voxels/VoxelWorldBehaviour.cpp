#include "voxels/VoxelWorldBehaviour.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/ObjMeshFile.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/tools/ToolComponents.hpp"
#include "voxels/tools/VoxelBoundsBehaviour.hpp"

namespace Voxels {

namespace {

Platform::Weak<VoxelWorldBehaviour>& Started() {
    static Platform::Weak<VoxelWorldBehaviour> instance;
    return instance;
}

}  // namespace

VoxelWorldBehaviour* VoxelWorldBehaviour::Instance() { return Started().Get(); }

void VoxelWorldBehaviour::Start() {
    VoxelWorldBehaviour* other = Instance();
    if (other != nullptr && other != this) throw VoxelError("Only one instance of VoxelWorldBehaviour is allowed");
    const VoxelIndexCalculator index(int3{ChunkLength, ChunkHeight, ChunkWidth});
    // A file that is there but broken stops the start: drawing the level with other blocks than the
    // developer put in the file would hide the mistake. Without a file the scene's blocks are used.
    std::vector<Block> fromFile = BlockListFile::LoadBlocks(Platform::Files::DataFolders::Application());
    if (!fromFile.empty()) Blocks = std::move(fromFile);
    auto queue = std::make_shared<VoxelRenderingQueue>();
    auto pallete = std::make_shared<const Pallete>(Database, Blocks);
    auto world = std::make_unique<VoxelWorld>(Database, int3{ChunkLength, ChunkHeight, ChunkWidth}, pallete, queue);
    auto renderer = std::make_unique<ChunksRenderer>(GetGameObject().GetManager(), world->Index());
    auto mesher = std::make_unique<VoxelWorldRenderer>(*world, *renderer, *queue, MeshingWorkers);
    _queue = std::move(queue);
    _pallete = std::move(pallete);
    _world = std::move(world);
    _renderer = std::move(renderer);
    _voxelWorldRenderer = std::move(mesher);
    Started() = Platform::Weak<VoxelWorldBehaviour>::From(this);
}

void VoxelWorldBehaviour::Update() {
    if (_voxelWorldRenderer) _voxelWorldRenderer->Update();
}

void VoxelWorldBehaviour::OnDestroy() {
    // Workers stop before the world and renderers they were handed go.
    _voxelWorldRenderer.reset();
    if (Instance() == this) Started() = {};
}

IChunkGeneratorBehaviour* VoxelWorldBehaviour::Generator() const {
    for (const auto& component : GetGameObject().GetComponentList())
        if (auto* source = dynamic_cast<IChunkGeneratorBehaviour*>(component.get());
            source && !component->IsDestroyed())
            return source;
    return nullptr;
}

void VoxelWorldBehaviour::Generate() {
    auto* source = GetGameObject().GetComponent<LoadChunkGeneratorBehaviour>();
    if (source == nullptr || !_world) return;
    _world->ReleaseAllChunks();
    source->Initialize(*_world);
    for (const auto& [coordinate, record] : *source->Data()) source->Generate(*_world, *_queue, coordinate);
}

namespace {

using Platform::DocumentContext;
using Platform::Json;

std::shared_ptr<const VoxFile> ReadModel(const Json& fields, DocumentContext& ctx) {
    const std::string path = Platform::Fields::GetString(fields, "file", "", ctx);
    if (path.empty()) return nullptr;
    auto bytes = Platform::Files::ResourceStore::Default().Load(path);
    if (!bytes) ctx.Fail("field 'file': no voxel model '" + path + "'");
    auto file = std::make_shared<VoxFile>();
    file->Data = std::move(*bytes);
    return file;
}

}  // namespace

void ReadBlockDatabase(const Platform::Json& f, Platform::DocumentContext& ctx, BlocksDatabase& database,
                       std::vector<Block>& list) {
    using namespace Platform::Fields;
    const auto store = Platform::Files::ResourceStore::Default();
    if (const auto shapes = f.find("shapes"); shapes != f.end()) {
        if (!shapes->is_array()) ctx.Fail("field 'shapes' is not a list of shape names");
        for (const Json& shape : *shapes) {
            if (!shape.is_string()) ctx.Fail("field 'shapes' is not a list of shape names");
            const std::string name = shape.get<std::string>();
            try {
                database.Meshes.push_back(
                    std::make_shared<MeshVoxelPrefab>(name, ObjMeshFile::Load(store, "Shapes/" + name)));
            } catch (const MeshFileError& error) {
                ctx.Fail(std::string("field 'shapes': ") + error.what());
            }
        }
    }
    if (const auto fences = f.find("fences"); fences != f.end()) {
        if (!fences->is_array()) ctx.Fail("field 'fences' is not a list of fence names");
        for (const Json& fence : *fences) {
            if (!fence.is_string()) ctx.Fail("field 'fences' is not a list of fence names");
            const std::string name = fence.get<std::string>();
            auto part = [&](const char* which) {
                const std::string shape = name + "." + which;
                try {
                    return std::make_shared<MeshVoxelPrefab>(shape,
                                                             ObjMeshFile::Load(store, "Shapes/" + shape + ".obj"));
                } catch (const MeshFileError& error) {
                    ctx.Fail(std::string("field 'fences': ") + error.what());
                }
            };
            database.Meshes.push_back(std::make_shared<FenceMeshPrefab>(
                name, part("Center"), part("Single"), part("Straight"), part("Corner"), part("Triangle"), part("End")));
        }
    }
    const std::string blocks = GetString(f, "blocks", "", ctx);
    if (!blocks.empty()) {
        const auto bytes = store.Load(blocks);
        if (!bytes) ctx.Fail("field 'blocks': no block list '" + blocks + "'");
        // Named by its file: the scene that names it is not what is broken.
        const auto found = store.Find(blocks);
        const std::string file = found ? found->string() : blocks;
        try {
            list = BlockListFile::FromJson(std::string(bytes->begin(), bytes->end())).Blocks;
        } catch (const BlockListFileError& error) {
            ctx.Fail("field 'blocks': " + file + ": " + error.what());
        }
        // Every model would then fail on its first block, naming the model rather than the list.
        if (list.empty()) ctx.Fail("field 'blocks': " + file + ": holds no blocks");
    }
}

void RegisterVoxelComponents(Platform::ComponentRegistry& registry) {
    using namespace Platform::Fields;
    registry.Register<VoxelWorldBehaviour>(
        "VoxelWorldBehaviour", [](VoxelWorldBehaviour& w, const Json& f, DocumentContext& ctx) {
            w.ChunkLength = GetInt(f, "chunkLength", w.ChunkLength, ctx);
            w.ChunkHeight = GetInt(f, "chunkHeight", w.ChunkHeight, ctx);
            w.ChunkWidth = GetInt(f, "chunkWidth", w.ChunkWidth, ctx);
            w.MeshingWorkers = GetInt(f, "meshingWorkers", w.MeshingWorkers, ctx);
            ReadBlockDatabase(f, ctx, *w.Database, w.Blocks);
        });
    registry.Register<LoadChunkGeneratorBehaviour>(
        "LoadChunkGeneratorBehaviour",
        [](LoadChunkGeneratorBehaviour& s, const Json& f, DocumentContext& ctx) { s.File = ReadModel(f, ctx); });
    registry.Register<VoxelBuildingBehaviour>("VoxelBuildingBehaviour",
                                              [](VoxelBuildingBehaviour& b, const Json& f, DocumentContext& ctx) {
                                                  b.File = ReadModel(f, ctx);
                                                  b.ReplaceVoxels = GetBool(f, "replaceVoxels", b.ReplaceVoxels, ctx);
                                              });
    registry.Register<VoxelBoundsBehaviour>("VoxelBoundsBehaviour",
                                            [](VoxelBoundsBehaviour& b, const Json& f, DocumentContext& ctx) {
                                                b.File = ReadModel(f, ctx);
                                                b.ReplaceVoxels = GetBool(f, "replaceVoxels", b.ReplaceVoxels, ctx);
                                            });
    RegisterVoxelToolComponents(registry);
}

}  // namespace Voxels
