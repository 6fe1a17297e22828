/*
 * Turns the text of a scene list into checked entries and builds the store that holds them. Parse
 * reads the text and hands the JSON to FromJson, which checks the header and then each scene in
 * turn, stopping at the first failed check. The asset it returns feeds the ScenesDatabase
 * constructor, which puts each entry both in the keyed store and in a list that keeps the order.
 */
#include "app/scenes/ScenesDatabase.hpp"

#include <nlohmann/json.hpp>

namespace Ecs::Scenes {

namespace {

[[noreturn]] void Fail(const std::string& document, const std::string& what) {
    throw Platform::Assets::AssetError(document + ": " + what);
}

// A missing member, a value that is not text and an empty text all end in the same failure. The
// index counts from 0, so the second scene is reported as "scene 1".
std::string Text(const nlohmann::json& entry, const char* member, const std::string& document, std::size_t index) {
    const auto it = entry.find(member);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        Fail(document, "scene " + std::to_string(index) + " needs a non-empty text \"" + member + "\"");
    return it->get<std::string>();
}

}  // namespace

ScenesDatabaseAsset ScenesDatabaseAsset::FromJson(const nlohmann::json& json, const std::string& document) {
    if (!json.is_object()) Fail(document, "not a JSON object");
    if (json.value("format", std::string()) != "vv-scenes") Fail(document, "\"format\" is not \"vv-scenes\"");
    const auto version = json.find("version");
    if (version == json.end() || !version->is_number_integer() || version->get<int>() != 1)
        Fail(document, "\"version\" is not 1");
    const auto scenes = json.find("scenes");
    if (scenes == json.end() || !scenes->is_array()) Fail(document, "\"scenes\" is not a list");
    ScenesDatabaseAsset asset;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        if (!entry.is_object()) Fail(document, "scene " + std::to_string(i) + " is not an object");
        SceneEntry e;
        // Optional: without it the entry keeps the default set by SceneEntry. When present it must
        // be a real boolean, so 1 or "true" fails.
        const auto first = entry.find("isFirst");
        if (first != entry.end()) {
            if (!first->is_boolean()) Fail(document, "scene " + std::to_string(i) + ": \"isFirst\" is not a boolean");
            e.IsFirst = first->get<bool>();
        }
        e.Scene = Text(entry, "scene", document, i);
        e.Manager = Text(entry, "manager", document, i);
        asset.List.push_back(std::move(e));
    }
    return asset;
}

ScenesDatabaseAsset ScenesDatabaseAsset::Parse(const std::string& text, const std::string& document) {
    // The false turns parse exceptions off: broken text comes back as a discarded value, which can
    // then be reported with the document's name.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) Fail(document, "not valid JSON");
    return FromJson(json, document);
}

ScenesDatabase::ScenesDatabase(const ScenesDatabaseAsset& asset) {
    for (const SceneEntry& e : asset.List) {
        Add(e.Scene.ToString(), e);
        _ordered.push_back(e);
    }
}

}  // namespace Ecs::Scenes
