/*
 * Walks the JSON of templates and scenes and reports the model and clip names that do not resolve.
 * CheckTemplateAssets loads both libraries from the store, then takes each catalogue entry that is
 * not plain data through CheckObject, which recurses into children and passes components to
 * CheckComponent. Findings go to one shared list in the order of the walk, so a bad name does not
 * hide the ones after it.
 */
#include "game/world/TemplateChecks.hpp"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/AnimationClips.hpp"
#include "platform/render/VoxelModels.hpp"

namespace Ecs::Game {

namespace {

using Json = nlohmann::json;

// Holds references only, so it must not outlive the locals of CheckTemplateAssets. A const Names
// still lets the checks append, because const does not reach through a reference member.
struct Names {
    const Platform::Render::ModelLibrary& models;
    const Platform::Render::AnimationClips& clips;
    std::vector<std::string>& problems;
};

// An event marks a moment of its clip (the axe's low point, the loose of the bow): a key is authored there.
bool OnAKey(const Platform::Render::AnimationClip& clip, float time) {
    // A key on any one curve is enough. The tolerance absorbs float rounding: an event at 0.25
    // matches a key at 0.25005 but not one at 0.2502. A clip without keys matches nothing.
    for (const auto& curve : clip.curves)
        for (const auto& key : curve.keys)
            if (std::abs(key.time - time) < 1e-4f) return true;
    return false;
}

void CheckComponent(const Json& component, const std::string& where, const Names& names) {
    // The contains tests must come before operator[], which on a const Json requires the key to
    // exist.
    if (!component.is_object() || !component.contains("fields") || !component["fields"].is_object()) return;
    const Json& fields = component["fields"];
    const std::string type = component.value("type", "");
    if (type == "MeshRenderer" && fields.contains("model") && fields["model"].is_string()) {
        const std::string model = fields["model"].get<std::string>();
        if (!names.models.Find(model)) names.problems.push_back(fmt::format("{}: no model '{}'", where, model));
    }
    if (type == "Animator" && fields.contains("controller") && fields["controller"].is_object()) {
        // value() returns a copy, which the const reference keeps alive through the loop. Without
        // "states" it is an empty array.
        const Json& states = fields["controller"].value("states", Json::array());
        for (const Json& state : states) {
            if (!state.is_object()) continue;
            const std::string name = state.value("name", "");
            if (!state.contains("clip") || !state["clip"].is_string()) {
                // A state without a pose leaves the figure frozen in whatever the last one showed.
                names.problems.push_back(fmt::format("{}: state '{}' plays no animation clip", where, name));
                continue;
            }
            const std::string clipName = state["clip"].get<std::string>();
            const auto clip = names.clips.Find(clipName);
            // With no clip there are no keys to compare, so the state gets this one problem and
            // its events are skipped.
            if (!clip) {
                names.problems.push_back(fmt::format("{}: state '{}': no animation clip '{}'", where, name, clipName));
                continue;
            }
            if (state.contains("events") && state["events"].is_array())
                for (const Json& event : state["events"])
                    if (event.is_object() && event.contains("time") && event["time"].is_number() &&
                        !OnAKey(*clip, event["time"].get<float>()))
                        names.problems.push_back(fmt::format("{}: state '{}': the event '{}' at {} falls on no key of '{}'",
                                                             where, name, event.value("key", ""),
                                                             event["time"].get<float>(), clipName));
        }
    }
}

// `parent` is the path of names above the object, empty at a document's top.
void CheckObject(const Json& object, const std::string& document, const std::string& parent, const Names& names) {
    if (!object.is_object()) return;
    const std::string name = object.value("name", std::string("GameObject"));
    // A root "Player" with a child "Axe" gives "Player/Axe". Children receive this path without
    // the document, which is put in front afresh at each level.
    const std::string path = parent.empty() ? name : parent + "/" + name;
    const std::string where = document + ": " + path;
    if (object.contains("components") && object["components"].is_array())
        for (const Json& component : object["components"]) CheckComponent(component, where, names);
    if (object.contains("children") && object["children"].is_array())
        for (const Json& child : object["children"]) CheckObject(child, document, path, names);
}

}  // namespace

std::vector<std::string> CheckTemplateAssets(const Platform::Files::ResourceStore& store,
                                             const Platform::Assets::AssetCatalog& catalog) {
    std::vector<std::string> problems;
    Platform::Render::ModelLibrary models;
    // A failed load adds its line and the walk still runs.
    if (!models.Load(store)) problems.push_back("models: " + models.LoadError());
    Platform::Render::AnimationClips clips;
    if (!clips.Load(store)) problems.push_back("animation clips: " + clips.LoadError());
    const Names names{models, clips, problems};
    for (const auto& [address, entry] : catalog.Entries()) {
        if (entry.kind == Platform::Assets::AssetKind::Data) continue;
        std::optional<std::vector<std::uint8_t>> bytes;
        try {
            bytes = store.Load(entry.path);
        } catch (const std::exception&) {
            continue;  // an unsafe path is the catalogue's problem, reported where it is loaded
        }
        if (!bytes) continue;
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value.
        const Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) continue;  // its own reader reports it
        // A document may hold both "root" and "objects"; both are then walked, each object
        // starting a new path.
        if (doc.contains("root")) CheckObject(doc["root"], entry.path, "", names);
        if (doc.contains("objects") && doc["objects"].is_array())
            for (const Json& object : doc["objects"]) CheckObject(object, entry.path, "", names);
    }
    return problems;
}

}  // namespace Ecs::Game
