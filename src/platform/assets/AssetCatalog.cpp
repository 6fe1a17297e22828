/*
 * Turns a JSON asset list into a lookup from address to kind and path. Load fetches and parses the
 * bytes, FromJson checks the header and then adds the entries one by one, and a bad entry throws,
 * so a partly filled catalog is never returned.
 */
#include "platform/assets/AssetCatalog.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/AsyncOperation.hpp"

namespace Platform::Assets {

AssetCatalog AssetCatalog::FromJson(const nlohmann::json& document) {
    // The object test comes first because value() throws the JSON library's own exception on other
    // types.
    if (!document.is_object() || document.value("format", "") != "vv-catalog")
        throw AssetError("catalog: expected format 'vv-catalog'");
    if (!document.contains("version") || document["version"] != 1)
        throw AssetError("catalog: unsupported version (expected 1)");
    auto assets = document.find("assets");
    if (assets == document.end() || !assets->is_array()) throw AssetError("catalog: 'assets' is missing or not a list");
    AssetCatalog catalog;
    int index = 0;
    for (const auto& entry : *assets) {
        // Counts from 0, so an error at "entry 2" means the third in the list.
        const std::string where = "catalog: entry " + std::to_string(index++);
        if (!entry.is_object()) throw AssetError(where + " is not an object");
        auto text = [&](const char* name) {
            auto it = entry.find(name);
            // An empty text is refused just like a missing one.
            if (it == entry.end() || !it->is_string() || it->get<std::string>().empty())
                throw AssetError(where + ": '" + name + "' is missing or not a text");
            return it->get<std::string>();
        };
        const std::string address = text("address");
        const std::string kind = text("kind");
        AssetKind k;
        if (kind == "scene")
            k = AssetKind::Scene;
        else if (kind == "template")
            k = AssetKind::Template;
        else if (kind == "data")
            k = AssetKind::Data;
        else
            throw AssetError(where + ": unknown kind '" + kind + "'");
        catalog.Add(address, k, text("path"));
    }
    return catalog;
}

AssetCatalog AssetCatalog::Load(const Files::ResourceStore& store, std::string_view path) {
    auto bytes = store.Load(path);
    // No file gives an empty catalog, not an error.
    if (!bytes) return {};
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes->begin(), bytes->end());
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(std::string("catalog: not valid JSON: ") + e.what());
    }
    return FromJson(document);
}

void AssetCatalog::Add(const std::string& address, AssetKind kind, std::string path) {
    // A repeated address silently replaces the earlier entry.
    _entries[address] = CatalogEntry{kind, std::move(path)};
}

std::optional<CatalogEntry> AssetCatalog::Find(const std::string& address) const {
    auto it = _entries.find(address);
    if (it == _entries.end()) return std::nullopt;
    // Returns a copy, which stays valid when the catalog changes.
    return it->second;
}

}  // namespace Platform::Assets
