/*
 * Turns a block list and a scene object into a running voxel world. Start checks the blocks and
 * loads their shapes through PrepareBlocks, builds palette, world, chunk renderers and mesher as
 * locals, and moves them into the component once they all exist. CheckBlockListFile sends the list
 * file through the same PrepareBlocks, but with a database it throws away. The started component
 * and the reason of the last failed start live in two function-local statics, so callers reach
 * them without holding a component. The second half fills component fields from scene documents
 * and shares the shape loader with the first.
 */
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

// A weak reference, so this record does not keep the component alive. As a function-local static
// it is created on first use and does not depend on the initialization order of other statics.
Platform::Weak<VoxelWorldBehaviour>& Started() {
    static Platform::Weak<VoxelWorldBehaviour> instance;
    return instance;
}

// Kept outside the component so that the reason can still be read when the component that failed
// to start is gone.
std::string& Failure() {
    static std::string failure;
    return failure;
}

// The order is fixed: LoadShape hands the parts to FenceMeshPrefab by position, so index 0 must
// stay Center and index 5 End. The words are also file name parts.
const char* const FenceParts[] = {"Center", "Single", "Straight", "Corner", "Triangle", "End"};

std::shared_ptr<MeshVoxelPrefab> LoadPart(const Platform::Files::ResourceStore& store, const std::string& shape) {
    return std::make_shared<MeshVoxelPrefab>(shape, ObjMeshFile::Load(store, "Shapes/" + shape + ".obj"));
}

// Throws MeshFileError for a shape the game data lacks.
std::shared_ptr<IMeshVoxelPrefab> LoadShape(const Platform::Files::ResourceStore& store, const std::string& name,
                                            bool fence) {
    // A plain shape is one file. A fence needs all six: with the name "Oak" it reads "Oak.Center"
    // to "Oak.End", and one failing part throws before any fence exists. The fence itself gets the
    // bare name, which is what a block's Prefab is compared with.
    if (!fence) return LoadPart(store, name);
    std::shared_ptr<MeshVoxelPrefab> parts[6];
    for (int i = 0; i < 6; ++i) parts[i] = LoadPart(store, name + "." + FenceParts[i]);
    return std::make_shared<FenceMeshPrefab>(name, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

// Compares names exactly and steps over null entries, which the list may contain.
bool Holds(const BlocksDatabase& database, const std::string& name) {
    for (const auto& mesh : database.Meshes)
        if (mesh && mesh->Name() == name) return true;
    return false;
}

}  // namespace

// The database is changed as the loop goes: shapes loaded for earlier blocks stay in it when a
// later block throws.
void PrepareBlocks(BlocksDatabase& database, const std::vector<Block>& blocks,
                   const Platform::Files::ResourceStore& store) {
    for (const Block& block : blocks) {
        const std::string what = "block '" + block.Id + "'";
        const bool fence = block.Mesh == EBlockMesh::Fence;
        // Only these two kinds need a shape from the store; every other kind goes straight to the
        // trial build below.
        if (block.Mesh == EBlockMesh::Mesh || fence) {
            // A name is a file name in the game's shapes folder, never a path out of it.
            if (block.Prefab.empty() || block.Prefab.find_first_of("/\\") != std::string::npos ||
                block.Prefab.find("..") != std::string::npos)
                throw BlockListFileError(what + " names no usable shape (\"" + block.Prefab + "\")");
            // Blocks that share a prefab load it once: the first one pushes it, and the next one
            // finds it here.
            if (!Holds(database, block.Prefab)) {
                try {
                    database.Meshes.push_back(LoadShape(store, block.Prefab, fence));
                } catch (const std::exception& error) {
                    // Whatever the loader threw becomes a BlockListFileError that names the block.
                    // CheckBlockListFile catches only that type, so an unconverted error would
                    // escape it.
                    throw BlockListFileError(what + ": " + error.what());
                }
            }
        }
        try {
            // A trial palette holding just this block, so that a failure can be pinned on it. It
            // must come after the shape was pushed, since the palette is given the database. The
            // caller keeps ownership: the deleter does nothing, and the palette is gone at the end
            // of this try block.
            const Pallete one(std::shared_ptr<const BlocksDatabase>(&database, [](const BlocksDatabase*) {}), {block});
        } catch (const std::exception& error) {
            throw BlockListFileError(what + " cannot be built: " + error.what());
        }
    }
}

std::string CheckBlockListFile(const std::filesystem::path& dataDirectory,
                               const Platform::Files::ResourceStore& store) {
    try {
        const std::vector<Block> blocks = BlockListFile::LoadBlocks(dataDirectory);
        // Without blocks in the file the start falls back to the scene's own, so there is nothing
        // to check.
        if (blocks.empty()) return {};
        // Starts empty, so each shape the list names is loaded from the store, including those a
        // scene's database would already hold.
        BlocksDatabase database;
        PrepareBlocks(database, blocks, store);
        return {};
    } catch (const BlockListFileError& error) {
        const std::string text = error.what();
        const std::string file = BlockListFile::PathIn(dataDirectory).string();
        // Some errors already carry the path and are passed on as they are. One from PrepareBlocks
        // starts with "block '...'" and gets the file put in front.
        return text.find(file) != std::string::npos ? text : "The block list file '" + file + "': " + text;
    }
}

VoxelWorldBehaviour* VoxelWorldBehaviour::Instance() { return Started().Get(); }

const std::string& VoxelWorldBehaviour::StartFailure() { return Failure(); }

void VoxelWorldBehaviour::ClearStartFailure() { Failure().clear(); }

// Records the reason and rethrows the same exception, so the caller still sees its original type.
void VoxelWorldBehaviour::Start() {
    try {
        StartWorld();
        // Cleared only after success; until then an earlier reason stays readable.
        Failure().clear();
    } catch (const std::exception& error) {
        Failure() = error.what();
        throw;
    }
}

void VoxelWorldBehaviour::StartWorld() {
    VoxelWorldBehaviour* other = Instance();
    // The test against `this` lets the registered component itself pass; only a different one is
    // refused.
    if (other != nullptr && other != this) throw VoxelError("Only one instance of VoxelWorldBehaviour is allowed");
    const VoxelIndexCalculator index(int3{ChunkLength, ChunkHeight, ChunkWidth});
    // A file that is there but broken stops the start: drawing the level with other blocks than the
    // developer put in the file would hide the mistake. Without a file the scene's blocks are used.
    const std::filesystem::path folder = Platform::Files::DataFolders::Persistent();
    std::vector<Block> fromFile = BlockListFile::LoadBlocks(folder);
    const bool fileBlocks = !fromFile.empty();
    // Replaces the scene's blocks as a whole, without merging. LoadBlocks has returned by now, so
    // a file that does not parse leaves Blocks untouched.
    if (fileBlocks) Blocks = std::move(fromFile);
    try {
        PrepareBlocks(*Database, Blocks, Platform::Files::ResourceStore::Default());
    } catch (const BlockListFileError& error) {
        // These are the scene's own blocks, so the error must not blame the list file.
        if (!fileBlocks) throw;
        throw BlockListFileError("The block list file '" + BlockListFile::PathIn(folder).string() +
                                 "': " + error.what());
    }
    // Everything is built in locals first. If one of these constructors throws, the members keep
    // their former values and Instance does not change.
    auto queue = std::make_shared<VoxelRenderingQueue>();
    auto pallete = std::make_shared<const Pallete>(Database, Blocks);
    auto world = std::make_unique<VoxelWorld>(Database, int3{ChunkLength, ChunkHeight, ChunkWidth}, pallete, queue);
    auto renderer = std::make_unique<ChunksRenderer>(GetGameObject().GetManager(), world->Index());
    // The mesher is given references to the world, renderer and queue. The moves below pass on
    // ownership of the objects without relocating them, so those references stay valid.
    auto mesher = std::make_unique<VoxelWorldRenderer>(*world, *renderer, *queue, MeshingWorkers,
                                                       MeshAllFaces ? EMeshFaces::All : EMeshFaces::CameraFacing);
    _queue = std::move(queue);
    _pallete = std::move(pallete);
    _world = std::move(world);
    _renderer = std::move(renderer);
    _voxelWorldRenderer = std::move(mesher);
    // Comes last, so that whoever finds the component through Instance also finds its world and
    // queue set.
    Started() = Platform::Weak<VoxelWorldBehaviour>::From(this);
}

void VoxelWorldBehaviour::Update() {
    // The mesher is null before a successful start and again after OnDestroy.
    if (_voxelWorldRenderer) _voxelWorldRenderer->Update();
}

void VoxelWorldBehaviour::OnDestroy() {
    // Workers stop before the world and renderers they were handed go.
    _voxelWorldRenderer.reset();
    // A second component that was refused at start must not unregister the running one when it is
    // destroyed.
    if (Instance() == this) Started() = {};
}

// Looks for the interface, not a concrete type, and takes the first match in component order.
// Components already destroyed but still listed are skipped.
IChunkGeneratorBehaviour* VoxelWorldBehaviour::Generator() const {
    for (const auto& component : GetGameObject().GetComponentList())
        if (auto* source = dynamic_cast<IChunkGeneratorBehaviour*>(component.get());
            source && !component->IsDestroyed())
            return source;
    return nullptr;
}

void VoxelWorldBehaviour::Generate() {
    auto* source = GetGameObject().GetComponent<LoadChunkGeneratorBehaviour>();
    // Narrower than Generator: only a LoadChunkGeneratorBehaviour has the level data walked below.
    // Without one, or before the start, the command does nothing.
    if (source == nullptr || !_world) return;
    // Chunks are released first, so that generation does not run on top of the old ones.
    _world->ReleaseAllChunks();
    source->Initialize(*_world);
    for (const auto& [coordinate, record] : *source->Data()) source->Generate(*_world, *_queue, coordinate);
}

namespace {

using Platform::DocumentContext;
using Platform::Json;

std::shared_ptr<const VoxFile> ReadModel(const Json& fields, DocumentContext& ctx) {
    const std::string path = Platform::Fields::GetString(fields, "file", "", ctx);
    // No name means no model and is not an error; a name that cannot be loaded is one.
    if (path.empty()) return nullptr;
    auto bytes = Platform::Files::ResourceStore::Default().Load(path);
    // Fail is relied on not to return, since `bytes` is dereferenced right after it.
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
    // Shared by both shape fields. An absent field adds nothing; one that is not a list, or holds
    // anything but strings, fails the document.
    auto read = [&](const char* field, const char* what, bool fence) {
        const auto names = f.find(field);
        if (names == f.end()) return;
        if (!names->is_array()) ctx.Fail(std::string("field '") + field + "' is not a list of " + what);
        for (const Json& name : *names) {
            if (!name.is_string()) ctx.Fail(std::string("field '") + field + "' is not a list of " + what);
            std::string shape = name.get<std::string>();
            // Shapes are named with or without their file's ending.
            if (!fence && shape.ends_with(".obj")) shape.resize(shape.size() - 4);
            try {
                database.Meshes.push_back(LoadShape(store, shape, fence));
            } catch (const MeshFileError& error) {
                ctx.Fail(std::string("field '") + field + "': " + error.what());
            }
        }
    };
    read("shapes", "shape names", false);
    read("fences", "fence names", true);
    // Without this field the caller's list stays as it was.
    const std::string blocks = GetString(f, "blocks", "", ctx);
    if (!blocks.empty()) {
        const auto bytes = store.Load(blocks);
        if (!bytes) ctx.Fail("field 'blocks': no block list '" + blocks + "'");
        // Named by its file: the scene that names it is not what is broken.
        const auto found = store.Find(blocks);
        const std::string file = found ? found->string() : blocks;
        try {
            // Assigned only after parsing succeeded, so a broken file does not leave half a list
            // behind.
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
    registry.Register<VoxelWorldBehaviour>("VoxelWorldBehaviour",
                                           [](VoxelWorldBehaviour& w, const Json& f, DocumentContext& ctx) {
                                               // Each current value is passed as the fallback, so a
                                               // field missing from the document keeps the
                                               // component's default.
                                               w.ChunkLength = GetInt(f, "chunkLength", w.ChunkLength, ctx);
                                               w.ChunkHeight = GetInt(f, "chunkHeight", w.ChunkHeight, ctx);
                                               w.ChunkWidth = GetInt(f, "chunkWidth", w.ChunkWidth, ctx);
                                               w.MeshingWorkers = GetInt(f, "meshingWorkers", w.MeshingWorkers, ctx);
                                               w.MeshAllFaces = GetBool(f, "meshAllFaces", w.MeshAllFaces, ctx);
                                               ReadBlockDatabase(f, ctx, *w.Database, w.Blocks);
                                           });
    registry.Register<LoadChunkGeneratorBehaviour>(
        "LoadChunkGeneratorBehaviour", [](LoadChunkGeneratorBehaviour& s, const Json& f, DocumentContext& ctx) {
            // Unlike the fields with a fallback, a missing "file" sets File to null.
            s.File = ReadModel(f, ctx);
            s.SavedFile = GetString(f, "savedFile", s.SavedFile, ctx);
        });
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
