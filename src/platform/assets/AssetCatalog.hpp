// Addresses of the shipped assets: address -> kind and path under the data folder.
//
// The catalog is a JSON document (docs/formats/asset-catalog.md), normally data/catalog.json. Paths are
// relative to the resource store's roots and checked by it (no "..", no absolute paths).
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/files/ResourceStore.hpp"

namespace Platform::Assets {

enum class AssetKind { Scene, Template, Data };

struct CatalogEntry {
    AssetKind kind = AssetKind::Data;
    std::string path;
};

class AssetCatalog {
public:
    // Fails with AssetError on a malformed document (the message names the entry).
    static AssetCatalog FromJson(const nlohmann::json& document);
    // The catalog at `path` of the resource store ("catalog": data/catalog.json). A missing file gives
    // an empty catalog (every address unknown); a malformed one fails with AssetError.
    static AssetCatalog Load(const Files::ResourceStore& store, std::string_view path = "catalog");
    void Add(const std::string& address, AssetKind kind, std::string path);
    std::optional<CatalogEntry> Find(const std::string& address) const;
    int Count() const { return static_cast<int>(_entries.size()); }
    // Every entry by address, in address order.
    const std::map<std::string, CatalogEntry>& Entries() const { return _entries; }

private:
    std::map<std::string, CatalogEntry> _entries;
};

}  // namespace Platform::Assets
