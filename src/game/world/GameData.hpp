#pragma once
// The game's authored data as one set: the game database, the constants, the icons and the object
// template table, read from their JSON documents (docs/formats/game-data.md) with strict checks.
//
// Reading first takes the database's word list, makes the identifier factories from it (kept by the
// result for as long as the ids are used), then reads every record. Each problem is one line naming
// the document, the record and the field:
//   GameDatabase: Items "Resource.Wood.Block": Weight: expected a number
// A missing or unknown field, a wrong type, an unknown id, a duplicate and a word missing from the word
// list are problems; reading fails with GameDataError listing all of them, and nothing half-read is
// kept.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/IconsDatabase.hpp"
#include "platform/core/Task.hpp"

namespace Platform::Files {
class ResourceStore;
}
namespace Platform::Assets {
class AssetCatalog;
class AssetSystem;
}  // namespace Platform::Assets

namespace Ecs::Game {

// Every problem of a data set; what() is the first of them.
class GameDataError : public std::runtime_error {
public:
    explicit GameDataError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const noexcept { return _problems; }

private:
    std::vector<std::string> _problems;
};

// The four documents' texts and the names they are reported by.
struct GameDataDocuments {
    static constexpr std::string_view DatabaseAddress = "GameDatabase";
    static constexpr std::string_view ConstantsAddress = "GameConstants";
    static constexpr std::string_view IconsAddress = "IconsDatabase";
    static constexpr std::string_view PrefabsAddress = "GamePrefabs";

    std::string Database;
    std::string Constants;
    std::string Icons;
    std::string Prefabs;
};

struct GameData {
    // Owns the identifier factories the records' ids were read with; destroy it last.
    std::unique_ptr<GameIdFactories> Factories;
    std::shared_ptr<GameDatabase> Database;
    std::shared_ptr<GameConstants> Constants;
    std::shared_ptr<IconsDatabase> Icons;
    std::shared_ptr<GamePrefabs> Prefabs;
};

// Reads and checks the documents; throws GameDataError with every problem.
GameData ReadGameData(const GameDataDocuments& documents);
// Every problem of the documents (empty when they are sound).
std::vector<std::string> CheckGameData(const GameDataDocuments& documents);

// The documents at their catalogue addresses, read now; a missing one is a problem.
GameDataDocuments LoadGameDataDocuments(const Platform::Files::ResourceStore& store,
                                        const Platform::Assets::AssetCatalog& catalog,
                                        std::vector<std::string>& problems);
// The shipped data check behind `village --check-data`: every problem of the documents in the store,
// of the sound document ("Sounds") read with the same word list, every state-machine graph the
// records name that does not ship, and the models and animation clips the templates and scenes name
// (empty when the data is sound).
// Makes and drops its own identifier factories.
std::vector<std::string> CheckShippedData(const Platform::Files::ResourceStore& store,
                                          const Platform::Assets::AssetCatalog& catalog);
// The same over the default resource store (VV_DATA_DIR, else data/) and its catalogue.
std::vector<std::string> CheckShippedData();

// The documents through the asset system, as the game does at start; a failed load throws
// GameDataError naming the address.
Platform::Task<GameDataDocuments> LoadGameDataDocumentsAsync(Platform::Assets::AssetSystem& assets);

}  // namespace Ecs::Game
