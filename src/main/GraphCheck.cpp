/*
 * Checks the state-machine graphs against the data they lean on and returns the problems as lines
 * of text. CheckShippedGraphs first sets up what reading a graph needs (node types, game data,
 * localization words), then gathers the scenes' tags and the pointer types the views answer, and
 * last walks the prefab records to check each graph they name. The Collect and Check helpers are
 * recursive walks that match an object by its "type" and "fields" and then go on into its
 * children. The node registry and the word list outlive the call, so the setup has effects beyond
 * it.
 */
#include "main/GraphCheck.hpp"

#include <memory>
#include <set>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "combat/CombatActions.hpp"
#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/GameData.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/ResourceStore.hpp"
#include "ui/hud/QuestButtons.hpp"

namespace Tolvar::Composition {

using Json = nlohmann::json;

namespace {
constexpr std::string_view PrefabsPath = "game/GamePrefabs";
constexpr const char* ScenePaths[] = {"scenes/Game"};
// The value that finds a game entity by the tag a scene object adds.
constexpr std::string_view TagValueType = "FindGameEntityByTagBlackboardVariableValue";

// Each failure adds its own line to `problems` before the empty result comes back, so a caller
// only has to test the result and must not report the failure again.
std::optional<Json> ReadJson(const Platform::Files::ResourceStore& store, std::string_view path,
                             std::vector<std::string>& problems) {
    const auto bytes = store.Load(path);
    if (!bytes) {
        problems.push_back(fmt::format("{}: missing", path));
        return std::nullopt;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw, which is
    // what the next test looks for.
    Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded()) {
        problems.push_back(fmt::format("{}: not a JSON document", path));
        return std::nullopt;
    }
    return doc;
}

// Every "tag" of an AddTagSub anywhere in the document.
void CollectTags(const Json& node, std::set<std::string>& tags) {
    if (node.is_object()) {
        auto type = node.find("type");
        auto fields = node.find("fields");
        // Comparing a JSON value with a string is simply false for a number or a list, so "type"
        // needs no kind check here; "fields" does, because find looks up keys in objects only.
        if (type != node.end() && *type == "AddTagSub" && fields != node.end() && fields->is_object()) {
            auto tag = fields->find("tag");
            if (tag != fields->end() && tag->is_string()) tags.insert(tag->get<std::string>());
        }
        // A matched object is walked too, so a tag nested inside another component's fields is
        // still found.
        for (const auto& item : node.items()) CollectTags(item.value(), tags);
    } else if (node.is_array()) {
        for (const Json& item : node) CollectTags(item, tags);
    }
}

// The pointer types the tutorial overlay answers at any widget with its own arrow; the others are
// answered only by a view component with an arrow of its own (ITutorialArrowHolder), named below with
// the field that names its arrow.
constexpr std::string_view OverlayPointerTypes[] = {"Default", "Name", "Index", "IndexName"};
// One component that can carry an arrow: the field that names the arrow, and the pointer type the
// component answers when that field is filled. A new component of this kind needs a row in
// ArrowHolders, or graphs that point at it are reported.
struct ArrowHolder {
    std::string_view Component;
    std::string_view ArrowField;
    std::string_view PointerType;
};
constexpr ArrowHolder ArrowHolders[] = {{"UpgradePooledScrollRectBehaviour", "tutorialArrow", "UpgradeElement"}};

// The pointer types of every shipped view component that carries its own arrow.
void CollectAnsweredPointerTypes(const Json& node, std::set<std::string>& answered) {
    if (node.is_object()) {
        auto type = node.find("type");
        auto fields = node.find("fields");
        if (type != node.end() && type->is_string() && fields != node.end() && fields->is_object())
            for (const ArrowHolder& holder : ArrowHolders) {
                if (type->get<std::string>() != holder.Component) continue;
                auto arrow = fields->find(holder.ArrowField);
                // An empty arrow name counts as no arrow, so a view with the right component but a
                // blank field does not make the pointer type answered.
                if (arrow != fields->end() && arrow->is_string() && !arrow->get<std::string>().empty())
                    answered.emplace(holder.PointerType);
            }
        for (const auto& item : node.items()) CollectAnsweredPointerTypes(item.value(), answered);
    } else if (node.is_array()) {
        for (const Json& item : node) CollectAnsweredPointerTypes(item, answered);
    }
}

// An arrow pointer no widget answers would leave the player without the tutorial's arrow, silently.
void CheckPointerTypes(const Json& node, const std::string& graph, const std::set<std::string>& answered,
                       std::set<std::string>& reported, std::vector<std::string>& problems) {
    if (node.is_object()) {
        auto type = node.find("type");
        auto fields = node.find("fields");
        if (type != node.end() && *type == "PointAtUi" && fields != node.end() && fields->is_object()) {
            auto pointer = fields->find("type");
            // A pointer whose type is absent or not a string counts as "Default", which is among
            // the overlay's types and so is not reported.
            const std::string name =
                pointer != fields->end() && pointer->is_string() ? pointer->get<std::string>() : std::string("Default");
            // The insert runs only for an unanswered type and succeeds the first time, so ten
            // arrows of one unknown type in a graph give one line, not ten.
            if (!answered.contains(name) && reported.insert(name).second)
                problems.push_back(
                    fmt::format("Graph '{}': no shipped widget answers the arrow pointer type '{}'", graph, name));
        }
        for (const auto& item : node.items()) CheckPointerTypes(item.value(), graph, answered, reported, problems);
    } else if (node.is_array()) {
        for (const Json& item : node) CheckPointerTypes(item, graph, answered, reported, problems);
    }
}

// Unlike the pointer types, a missing tag is reported at each place that uses it. A target that is
// absent or not a string is passed over.
void CheckTags(const Json& node, const std::string& graph, const std::set<std::string>& tags,
               std::vector<std::string>& problems) {
    if (node.is_object()) {
        auto type = node.find("type");
        auto fields = node.find("fields");
        if (type != node.end() && *type == TagValueType && fields != node.end() && fields->is_object()) {
            auto target = fields->find("target");
            if (target != fields->end() && target->is_string() && !tags.contains(target->get<std::string>()))
                problems.push_back(
                    fmt::format("Graph '{}': no scene object carries the tag '{}'", graph, target->get<std::string>()));
        }
        for (const auto& item : node.items()) CheckTags(item.value(), graph, tags, problems);
    } else if (node.is_array()) {
        for (const Json& item : node) CheckTags(item, graph, tags, problems);
    }
}
}  // namespace

void RegisterGameNodes(Ecs::Fsm::NodeTypeRegistry& registry) {
    Ecs::Game::RegisterQuestNodes(registry);
    Ui::HudWindow::RegisterQuestButtonNodes(registry);
    Ecs::Combat::RegisterCombatNodes(registry);
}

std::vector<std::string> CheckShippedGraphs(const Platform::Files::ResourceStore& store) {
    // The registry is the process-wide one, and the game's types must be in it before
    // GraphDocument::Check reads a graph that names them.
    Ecs::Fsm::NodeTypeRegistry& registry = Ecs::Fsm::NodeTypeRegistry::Global();
    RegisterGameNodes(registry);

    std::vector<std::string> problems;
    // Graphs read ids in the game data's word lists, as in the game; broken game data is reported by
    // its own check, so the graphs are then left alone.
    Ecs::Game::GameData data;
    try {
        const Ecs::Game::GameDataDocuments documents =
            Ecs::Game::LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems);
        // An empty result from here or from the catch below means the graphs were not checked, not
        // that they passed.
        if (!problems.empty()) return {};
        data = Ecs::Game::ReadGameData(documents);
    } catch (const std::exception&) {
        return {};
    }
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localization;
    // Made only when the process has none, and held until the function returns so that it lasts
    // through the graph reads below.
    if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
        localization = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
    // Graphs name texts in the texts' own words, which the game lists before anything else reads.
    const bool ownWords = Localization::LocalizationIds::List().empty();
    // Words are added only to an empty list; a list the game has already filled is left as it is,
    // neither doubled nor cleared.
    if (ownWords) {
        Localization::LocalizationDataManipulator texts(
            store, Platform::Files::DataFolders::Application() / "Resources" / "Localization");
        std::vector<std::string> words;
        texts.ReadWords(words);
        auto& list = Localization::LocalizationIds::MutableList();
        for (std::string& word : words) list.push_back(std::move(word));
    }
    // Clears the list on whichever return is taken, early ones and exceptions included, but only
    // if this call filled it. Being declared after `localization`, it is destroyed first.
    struct ClearWords {
        bool Clear;
        ~ClearWords() {
            if (Clear) Localization::LocalizationIds::ClearList();
        }
    } clearWords{ownWords};
    const std::optional<Json> prefabs = ReadJson(store, PrefabsPath, problems);
    if (!prefabs) return problems;
    std::set<std::string> tags;
    // A scene that cannot be read is reported and the check goes on without its tags, so graphs
    // that look for those tags are then reported as well.
    for (const char* path : ScenePaths)
        if (const std::optional<Json> scene = ReadJson(store, path, problems)) CollectTags(*scene, tags);

    std::set<std::string> answered;
    // The set starts with the overlay's types, and the views can only add to it. It must be
    // complete before the first graph is checked.
    for (const std::string_view type : OverlayPointerTypes) answered.emplace(type);
    const Platform::Assets::AssetCatalog catalog = Platform::Assets::AssetCatalog::Load(store);
    for (const auto& [address, entry] : catalog.Entries())
        if (entry.path.starts_with("views/"))
            if (const auto bytes = store.Load(entry.path)) {
                const Json view = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
                // A view that is missing or is not JSON is skipped without a line of its own; it
                // just answers no pointer type.
                if (!view.is_discarded()) CollectAnsweredPointerTypes(view, answered);
            }

    // `contains` is false when the document is not an object, so the const lookup by key runs only
    // when the key is there; on a const value it may not be used with a missing key. The pointer
    // leads into `prefabs`, which lives to the end of the function.
    const Json* records = prefabs->contains("Prefabs") ? &(*prefabs)["Prefabs"] : nullptr;
    if (!records || !records->is_array()) {
        problems.push_back(fmt::format("{}: no \"Prefabs\" list", PrefabsPath));
        return problems;
    }
    for (const Json& record : *records) {
        if (!record.is_object() || !record.contains("Name") || !record["Name"].is_string()) continue;
        const std::string name = record["Name"].get<std::string>();
        if (!name.starts_with("Fsm.")) continue;
        // The prefix stays in the file's name: a record "Fsm.Intro" is read from "Fsm/Fsm.Intro".
        const std::string path = "Fsm/" + name;
        const auto bytes = store.Load(path);
        // A graph not shipped yet is the loader's to report when a brain asks for it.
        if (!bytes) continue;
        // A view onto `bytes`, not a copy: it is valid only within this pass of the loop.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        std::vector<std::string> found = Ecs::Fsm::GraphDocument::Check(text, name, registry);
        // Tags and pointers are looked at only in a graph the reader accepts, so a broken graph
        // shows the reader's own problems alone.
        if (found.empty()) {
            Json doc = Json::parse(text, nullptr, false);
            if (!doc.is_discarded()) {
                CheckTags(doc, name, tags, found);
                // A fresh set for each graph, so the same unanswered type is reported once in each
                // graph that uses it.
                std::set<std::string> reported;
                CheckPointerTypes(doc, name, answered, reported, found);
            }
        }
        for (std::string& problem : found) problems.push_back(std::move(problem));
    }
    return problems;
}

std::vector<std::string> CheckShippedGraphs() { return CheckShippedGraphs(Platform::Files::ResourceStore::Default()); }

}  // namespace Tolvar::Composition
