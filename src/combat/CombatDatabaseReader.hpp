#pragma once
// The combat database document ("CombatDatabase", docs/formats/combat-database.md): the projectile
// prototypes and their authored statements by type name. A document that cannot be read fails as a
// whole with CombatDataError naming the place; nothing of it is kept. Sound event ids are parsed
// with the game's id factories, so they must exist when a document is read.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/CombatTypes.hpp"

namespace Platform::Files {
class ResourceStore;
}
namespace Platform::Assets {
class AssetCatalog;
}

namespace Ecs::Combat {

class CombatDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CombatDataNames {
    static constexpr const char* Address = "CombatDatabase";
    static constexpr const char* Format = "vv-combat-database";
    static constexpr int Version = 1;
};

std::shared_ptr<CombatDatabase> ReadCombatDatabase(const std::string& text,
                                                   const std::string& where = "CombatDatabase");
// The shipped document by its catalogue address.
std::shared_ptr<CombatDatabase> LoadCombatDatabase(const Platform::Files::ResourceStore& store,
                                                   const Platform::Assets::AssetCatalog& catalog);

// The data check's problems of the shipped document, one line each: what cannot be read, and every
// object template a prototype shows that the game's template names lack.
std::vector<std::string> CheckShippedCombatData(const Platform::Files::ResourceStore& store,
                                                const Platform::Assets::AssetCatalog& catalog);
std::vector<std::string> CheckShippedCombatData();

}  // namespace Ecs::Combat
