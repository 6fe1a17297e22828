#pragma once
// Reading the trade catalogue document (docs/formats/trade-catalogue.md) with strict checks: every field
// by name and type, item and icon ids against the game data, product, offer, shelf and bundle references
// against the catalogue itself, and the products the game relies on. Each problem is one line naming
// the document, the record and the field:
//   TradeDatabase: ProductEntries "Product.Wood.50": Price.Quantity: expected a whole number, found a text
// Reading fails with TradeDataError listing every problem; nothing half-read is kept.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "trade/TradeDatabase.hpp"

namespace Platform::Files {
class ResourceStore;
}
namespace Platform::Assets {
class AssetCatalog;
}
namespace Ecs::Game {
class GameDatabase;
class IIconsDatabase;
}  // namespace Ecs::Game

namespace Tolvar::Trade {

struct TradeDataNames {
    static constexpr std::string_view Address = "TradeDatabase";
    static constexpr std::string_view Format = "vv-trade-catalogue";
};

class TradeDataError : public std::runtime_error {
public:
    explicit TradeDataError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const noexcept { return _problems; }

private:
    std::vector<std::string> _problems;
};

// The game data the catalogue's item and icon ids are checked against; their identifier factories must
// live while the catalogue is read.
struct TradeDataContext {
    const Ecs::Game::GameDatabase& Game;
    const Ecs::Game::IIconsDatabase& Icons;
};

// Reads the catalogue; its localization ids are made through the localization-id factory, which must
// exist. Throws TradeDataError with every problem.
TradeDatabaseAsset ReadTradeDatabase(std::string_view text, const TradeDataContext& context);
// Every problem of the document (empty when it is sound). Localization ids are checked as text only,
// so the localization word list is left alone.
std::vector<std::string> CheckTradeDatabase(std::string_view text, const TradeDataContext& context);

// The document's text at its catalogue address; a missing one is a problem.
std::string LoadTradeDocument(const Platform::Files::ResourceStore& store,
                              const Platform::Assets::AssetCatalog& catalog, std::vector<std::string>& problems);
// The shipped catalogue's problems, checked against the shipped game data (which it reads with its own
// identifier factories). Problems of the game data itself are left to its own check.
std::vector<std::string> CheckShippedTradeData(const Platform::Files::ResourceStore& store,
                                               const Platform::Assets::AssetCatalog& catalog);
// The same over the default resource store (VV_DATA_DIR, else data/) and its catalogue.
std::vector<std::string> CheckShippedTradeData();

}  // namespace Tolvar::Trade
