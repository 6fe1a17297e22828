#pragma once
// The authored list of scene entries and the keyed store the loader reads it through.
//
// data/scenes.json (docs/formats/scenes-database.md) holds the entries in authored order. Reading
// checks the document's shape; a broken one fails with AssetError naming the document and what is
// wrong. The store keys entries by content address; a repeated address fails its construction with
// the store's duplicate-key error. Enumeration (`Entries`) keeps the authored order.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/scenes/SceneComponents.hpp"
#include "foundation/database/ADatabase.hpp"

namespace Ecs::Scenes {

struct ScenesDatabaseAsset {
    std::vector<SceneEntry> List;

    // `document` names the source in messages.
    static ScenesDatabaseAsset FromJson(const nlohmann::json& json, const std::string& document);
    static ScenesDatabaseAsset Parse(const std::string& text, const std::string& document);
};

class ScenesDatabase : public Tolvar::Database::ADatabase<std::string, SceneEntry> {
public:
    explicit ScenesDatabase(const ScenesDatabaseAsset& asset);
    // The entries in authored order.
    const std::vector<SceneEntry>& Entries() const { return _ordered; }

private:
    std::vector<SceneEntry> _ordered;
};

}  // namespace Ecs::Scenes
