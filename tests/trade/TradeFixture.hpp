/*
 * Gives trade tests the game data and trade text, loaded through the platform's resource store,
 * and an inventory that keeps its counts in a vector. ShippedData does the loading in its
 * constructor; Read then parses whatever text it is given against the loaded database and icons,
 * so a test can pass Trade itself or an edited copy.
 */
#pragma once
// The shipped game data (its id factories live as long as the fixture), the localization-id factory,
// the shipped trade catalogue's text, and a base storage held in memory.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationId.hpp"
#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "game/world/GameData.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"
#include "trade/TradeDatabaseReader.hpp"

namespace TradeTests {

using Tolvar::Identifier::ItemId;

class MemoryInventory final : public Ecs::Game::IInventory {
public:
    std::int32_t Add(const ItemId& id, std::int32_t quantity) override {
        Slot(id) += quantity;
        return 0;
    }
    void Remove(const ItemId& id, std::int32_t quantity) override { Slot(id) -= quantity; }
    std::int32_t Count(const ItemId& id) override { return Slot(id); }
    bool Has(const ItemId& id) override { return Slot(id) > 0; }

    // Finds the item by linear search and appends a zero entry on a miss, so Count and Has can
    // grow the list too. The reference holds until the next append. There is no floor: removing 3
    // of an absent item leaves -3, for which Has is false.
    std::int32_t& Slot(const ItemId& id) {
        for (auto& [item, count] : _items)
            if (item == id) return count;
        return _items.emplace_back(id, 0).second;
    }

private:
    std::vector<std::pair<ItemId, std::int32_t>> _items;
};

class ShippedData {
public:
    ShippedData() {
        const auto store = Platform::Files::ResourceStore::Default();
        const auto catalog = Platform::Assets::AssetCatalog::Load(store);
        std::vector<std::string> problems;
        Game = Ecs::Game::ReadGameData(Ecs::Game::LoadGameDataDocuments(store, catalog, problems));
        Trade = Tolvar::Trade::LoadTradeDocument(store, catalog, problems);
        EXPECT_TRUE(problems.empty());
        // Created just when no factory exists yet; otherwise _localization stays null and the
        // existing factory keeps its owner.
        if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
            _localization = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
        Tolvar::Statistics::StatisticsIdConstants::Rebuild();
    }

    Tolvar::Trade::TradeDataContext Context() const { return {*Game.Database, *Game.Icons}; }
    Tolvar::Trade::TradeDatabaseAsset Read(const std::string& text) const {
        return Tolvar::Trade::ReadTradeDatabase(text, Context());
    }

    Ecs::Game::GameData Game;
    std::string Trade;

private:
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> _localization;
};

inline ItemId Item(const char* text) { return ItemId::Parse(text); }

}  // namespace TradeTests
