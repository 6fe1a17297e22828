/*
 * Walks the asset catalog once, reads each template, graph and clip as its kind needs, and turns
 * each failure into a line of text, so one broken asset does not hide the next. The walk also
 * leaves two things behind: the voxel model paths that templates name, and a voxel world built
 * from a template that carries one. Only then are the models read against that world, and last the
 * names in the game data are looked up in the object-template list.
 */
#include "main/AssetCheck.hpp"

#include <memory>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/player/InitializeGameHandler.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/GameData.hpp"
#include "main/SceneInstallers.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Tolvar::Composition {

namespace {

using Json = nlohmann::json;
using Platform::Assets::AssetKind;
using Platform::Assets::CatalogEntry;

// 16,777,216 bytes, the cap for whatever is read through Bytes: templates, graphs and clips. Voxel
// models are loaded by the store itself and do not pass this limit here.
constexpr std::size_t MaximumDocumentBytes = 16u * 1024u * 1024u;
constexpr const char* GraphFolder = "Fsm/";
// The components that name a voxel model in their "file" field.
const std::set<std::string> ModelComponents{"LoadChunkGeneratorBehaviour", "VoxelBuildingBehaviour",
                                            "VoxelBoundsBehaviour"};

// A graph is built without running: its clock is never read.
struct StillTime final : ITime {
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// rfind with position 0 can only match at the start, so this is a prefix test: "Fsm/a" is a graph,
// "x/Fsm/a" is not.
bool IsGraph(const CatalogEntry& entry) {
    return entry.kind == AssetKind::Data && entry.path.rfind(GraphFolder, 0) == 0;
}
// The endings are compared as written, in lower case. Run asks IsGraph first, so an entry under
// the graph folder is read as a graph whatever its ending; a data entry that is neither is passed
// over.
bool IsClip(const CatalogEntry& entry) {
    const std::string& p = entry.path;
    return entry.kind == AssetKind::Data && (p.ends_with(".wav") || p.ends_with(".ogg"));
}

// Made for a single Run, which moves the problem list out. The store, catalog and game data are
// held by reference and must outlive it. The component registry is a copy, so the installers
// registered on it stay out of the global one, while the quest nodes do go into the global node
// registry.
class Checker {
public:
    Checker(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
            const Ecs::Game::GameData& game)
        : _store(store), _catalog(catalog), _game(game), _registry(Platform::ComponentRegistry::Global()) {
        // The scopes of scene objects are not built by a check.
        RegisterSceneInstallers(_registry, true);
        // The quest nodes join the graph reader when the game scope is built; a check comes first.
        Ecs::Game::RegisterQuestNodes(Ecs::Fsm::NodeTypeRegistry::Global());
    }

    std::vector<std::string> Run() {
        for (const auto& [address, entry] : _catalog.Entries()) {
            if (entry.kind == AssetKind::Template)
                Template(address, entry);
            else if (IsGraph(entry))
                Graph(address, entry);
            else if (IsClip(entry))
                Clip(address, entry);
        }
        // Has to follow the whole loop: a template that names a model may come before the one that
        // supplies the world the model is read against.
        Models();
        References();
        return std::move(_problems);
    }

private:
    // Gives the path to show in a problem line. When the file is not found, or the lookup throws,
    // the catalog path under "data/" stands in, so a missing file still has a name; the caller's
    // own read then reports the failure.
    std::string Where(const std::string& path) const {
        try {
            if (auto found = _store.Find(path)) return found->string();
        } catch (const std::exception&) {}
        return "data/" + path;
    }
    void Problem(const std::string& where, const std::string& what) {
        // Text that already begins with the place is kept, so the place is not printed twice:
        // "missing" at "data/a.json" becomes "data/a.json: missing", while "data/a.json: bad
        // field" stays as it is.
        _problems.push_back(Platform::Printable(what.rfind(where, 0) == 0 ? what : where + ": " + what));
    }
    // An empty result means the problem has been listed already, so callers just return and add
    // nothing. The same holds for Document.
    std::optional<std::vector<std::uint8_t>> Bytes(const CatalogEntry& entry, const std::string& shown) {
        try {
            const auto found = _store.Find(entry.path);
            if (!found) {
                Problem(shown, "missing");
                return std::nullopt;
            }
            return Platform::Files::ReadWholeFile(*found, MaximumDocumentBytes);
        } catch (const std::exception& e) {
            Problem(shown, e.what());
            return std::nullopt;
        }
    }
    std::optional<Json> Document(const CatalogEntry& entry, const std::string& shown) {
        const auto bytes = Bytes(entry, shown);
        if (!bytes) return std::nullopt;
        // The last argument turns parse exceptions off; broken text then yields a discarded value,
        // which has to be tested before the JSON is used.
        Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (json.is_discarded()) {
            Problem(shown, "not valid JSON");
            return std::nullopt;
        }
        return json;
    }

    // The templates a document names (and those they name) into `library`; false after a problem.
    bool AddNested(const Json& json, const std::string& shown, Platform::TemplateLibrary& library, int depth = 0) {
        // Depth counts each step into an array item, a structured member or a named template, not
        // only template hops. The document's root is 0, so 32 is still accepted and 33 is refused.
        if (depth > 32) return Problem(shown, "templates nested too deep"), false;
        if (json.is_array()) {
            for (const auto& item : json)
                if (!AddNested(item, shown, library, depth + 1)) return false;
            return true;
        }
        if (!json.is_object()) return true;
        // A template already in the library is not read again, however often it is named, but the
        // members of this object are still searched below.
        if (auto t = json.find("template");
            t != json.end() && t->is_string() && !library.FindRoot(t->get<std::string>())) {
            const std::string address = t->get<std::string>();
            const auto entry = _catalog.Find(address);
            if (!entry || entry->kind != AssetKind::Template)
                return Problem(shown, "unknown template address \"" + address + "\""), false;
            const std::string where = Where(entry->path);
            const auto nested = Document(*entry, where);
            if (!nested) return false;
            // Added before its own references are followed. A template that names itself, directly
            // or through others, is then found in the library and the recursion ends.
            library.Add(address, *nested);
            if (!AddNested(*nested, where, library, depth + 1)) return false;
        }
        // Searches the siblings of "template" too, as they can name further templates at a deeper
        // level.
        for (const auto& [key, value] : json.items())
            if (value.is_structured() && !AddNested(value, shown, library, depth + 1)) return false;
        return true;
    }

    // The model files the document's components name, with the file that names them.
    void CollectModels(const Json& json, const std::string& shown) {
        if (json.is_array()) {
            for (const auto& item : json) CollectModels(item, shown);
            return;
        }
        if (!json.is_object()) return;
        // A component counts only when "type" is one of the listed names and "fields" holds a
        // non-empty string "file"; other shapes are passed over here without a problem. A path
        // named by several documents keeps the first.
        if (auto type = json.find("type"); type != json.end() && type->is_string() && ModelComponents.contains(*type))
            if (auto fields = json.find("fields"); fields != json.end() && fields->is_object())
                if (auto file = fields->find("file"); file != fields->end() && file->is_string() && !file->empty())
                    _models.emplace(file->get<std::string>(), shown);
        for (const auto& [key, value] : json.items())
            if (value.is_structured()) CollectModels(value, shown);
    }

    void Template(const std::string& address, const CatalogEntry& entry) {
        const std::string shown = Where(entry.path);
        const auto json = Document(entry, shown);
        if (!json) return;
        // A fresh library for each catalog entry, so the template has to be complete with just
        // what its own document reaches, not with what an earlier entry happened to load.
        Platform::TemplateLibrary library(_registry);
        try {
            library.Add(address, *json);
            if (!AddNested(*json, shown, library)) return;
            // Only this document is searched. The nested templates had to be template entries of
            // the catalog, so their models are collected on their own turn.
            CollectModels(*json, shown);
            Platform::SceneManager scratch;
            scratch.CreateScene(address);
            Platform::GameObject& made = library.Instantiate(address, nullptr, scratch);
            // The voxel world's blocks are what every model is read against.
            if (auto* world = made.GetComponentInChildren<Voxels::VoxelWorldBehaviour>(true); world && !_world)
                MakeWorld(*world);
        } catch (const Platform::DocumentError& e) {
            Problem(shown, e.what());
        } catch (const std::exception& e) {
            Problem(shown, e.what());
        }
    }

    // Runs while the instantiated object still exists, as it reads the behaviour's fields. If it
    // throws, the template is listed and _world stays null, so a later template with a world can
    // still supply it.
    void MakeWorld(const Voxels::VoxelWorldBehaviour& behaviour) {
        const Voxels::int3 size{behaviour.ChunkLength, behaviour.ChunkHeight, behaviour.ChunkWidth};
        // The shapes the blocks name are loaded as the world's start loads them.
        Voxels::PrepareBlocks(*behaviour.Database, behaviour.Blocks, _store);
        // One palette serves both the world and the block lookups in Models.
        auto pallete = std::make_shared<const Voxels::Pallete>(behaviour.Database, behaviour.Blocks);
        _world = std::make_unique<Voxels::VoxelWorld>(behaviour.Database, size, pallete,
                                                      std::make_shared<Voxels::VoxelRenderingQueue>());
        // Set last, right after the world: once _world is not null, _pallete is not null either,
        // which is why Models tests only the world.
        _pallete = std::move(pallete);
    }

    void Graph(const std::string& address, const CatalogEntry& entry) {
        const std::string shown = Where(entry.path);
        const auto bytes = Bytes(entry, shown);
        if (!bytes) return;
        try {
            // The view points into `bytes` without copying, so the buffer has to stay alive
            // through the parse.
            const auto graph = Ecs::Fsm::GraphDocument::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), address);
            // Built as the game builds it (states, transitions, the start), never run, in a game state
            // of its own that ends with the check.
            Ecs::Game::GameStateScope state;
            // Declared after the game state, so it is destroyed before it.
            auto brains = std::make_shared<Ecs::Fsm::FsmContext>(std::make_shared<StillTime>());
            auto builder = std::make_shared<Ecs::Fsm::FsmBuilder>(brains);
            auto strategy = std::make_shared<Ecs::Fsm::FsmStateStrategy>(
                std::make_shared<Ecs::Fsm::FsmImplementations>(std::vector<std::shared_ptr<Ecs::Fsm::IFsmState>>{}));
            Ecs::Fsm::FsmFactory factory(brains, builder, strategy);
            try {
                // Create is the actual test: it throws when the graph cannot be built. The brain
                // belongs to no entity and is released at once.
                brains->Release(factory.Create(graph, Ecs::EntityReference::Null));
            } catch (...) {
                // The context is disposed on both paths; the rethrow lets the outer handler list
                // the problem.
                brains->Dispose();
                throw;
            }
            brains->Dispose();
        } catch (const std::exception& e) {
            Problem(shown, e.what());
        }
    }

    // The decoded clip is dropped; only whether decoding throws matters.
    void Clip(const std::string& address, const CatalogEntry& entry) {
        const std::string shown = Where(entry.path);
        const auto bytes = Bytes(entry, shown);
        if (!bytes) return;
        try {
            Platform::Audio::AudioClip::Decode(address, *bytes);
        } catch (const std::exception& e) {
            Problem(shown, e.what());
        }
    }

    void Models() {
        for (const auto& [path, namedIn] : _models) {
            const std::string shown = Where(path);
            std::optional<std::vector<std::uint8_t>> bytes;
            try {
                bytes = _store.Load(path);
            } catch (const std::exception& e) {
                // A failed load is listed against the document that names the model, whereas bad
                // content further down is listed against the model file itself.
                Problem(namedIn, "voxel model '" + path + "': " + e.what());
                continue;
            }
            // A missing one failed its template already.
            if (!bytes || !_world) continue;
            // The first bad entry throws out of both loops, so a model adds at most one line here.
            try {
                std::vector<std::string> names;
                const Voxels::ChunkDataMap records = Voxels::VoxelSaveController::Load(*_world, *bytes, names);
                // Every block the model holds must be one the world knows, as the level and the
                // buildings put them.
                for (const auto& [position, record] : records)
                    for (const Voxels::PalleteBlock& block : record.Pallete) {
                        // Index points into the names this file brought along, not into the
                        // world's blocks. With 3 names, 0 to 2 are valid, and 3 gives "names block
                        // 3 of 3".
                        if (block.Index < 0 || static_cast<std::size_t>(block.Index) >= names.size())
                            throw std::runtime_error(
                                fmt::format("a palette entry names block {} of {}", block.Index, names.size()));
                        // Called for its failure only; the block it finds is not used.
                        _pallete->GetBlock(names[static_cast<std::size_t>(block.Index)], block.Variant);
                    }
            } catch (const std::exception& e) {
                Problem(shown, e.what());
            }
        }
    }

    // A name the game asks the object-template list for, at a catalog address of the kind it needs.
    void Named(const std::string& name, bool graph, const std::string& by) {
        // An empty name asks for nothing. The key includes the kind, so one name can be checked
        // once as a template and once as a graph; later users of the same pair are skipped, and a
        // problem names only the first.
        if (name.empty() || !_checkedNames.insert({name, graph}).second) return;
        const Ecs::Game::GamePrefabs& prefabs = *_game.Prefabs;
        const Ecs::Game::PrefabRecord* record = nullptr;
        for (const auto& r : prefabs.Prefabs)
            if (r.Name == name) {
                // The first record with the name decides, even if a later one shares it.
                record = &r;
                break;
            }
        const std::string where = "GamePrefabs";
        if (!record) return Problem(where, fmt::format("no object template \"{}\" ({})", name, by));
        const auto entry = _catalog.Find(record->Reference);
        const bool fits = entry && (graph ? IsGraph(*entry) : entry->kind == AssetKind::Template);
        if (!fits)
            Problem(where, fmt::format("\"{}\" ({}) is at \"{}\", which is no {} of the catalog", name, by,
                                       record->Reference, graph ? "state-machine graph" : "template"));
    }

    void References() {
        // Named dereferences the template list without a test of its own, so this check must come
        // before any call to it.
        if (!_game.Database || !_game.Prefabs) return;
        const Ecs::Game::GameDatabase& db = *_game.Database;
        Named(Ecs::Game::InitializeGameHandler::PlayerTemplate, false, "the player");
        Named(Ecs::Game::InitializeGameHandler::CameraTemplate, false, "the follow camera");
        for (const auto& agent : db.Agents) Named(agent.Fsm.Id, true, "agent " + agent.Id.ToString());
        for (const auto& quest : db.Quests) Named(quest.Fsm.Id, true, "quest " + quest.Id.ToString());
        for (const auto& structure : db.Structures)
            for (const auto& level : structure.Levels)
                Named(level.Prefab, false, "structure " + structure.Id.ToString());
        for (const auto& spawner : db.Spawners)
            for (const auto& child : spawner.Entries) Named(child.Prefab.Id, false, "spawner " + spawner.Id.ToString());
    }

    const Platform::Files::ResourceStore& _store;
    const Platform::Assets::AssetCatalog& _catalog;
    const Ecs::Game::GameData& _game;
    Platform::ComponentRegistry _registry;
    std::vector<std::string> _problems;
    std::map<std::string, std::string> _models;  // path -> the file that first names it
    std::set<std::pair<std::string, bool>> _checkedNames;
    std::shared_ptr<const Voxels::Pallete> _pallete;
    std::unique_ptr<Voxels::VoxelWorld> _world;
};

}  // namespace

std::vector<std::string> CheckShippedAssets(const Platform::Files::ResourceStore& store,
                                            const Platform::Assets::AssetCatalog& catalog,
                                            const Ecs::Game::GameData& game) {
    return Checker(store, catalog, game).Run();
}

}  // namespace Tolvar::Composition
