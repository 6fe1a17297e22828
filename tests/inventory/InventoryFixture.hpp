// Shared test doubles: an items table standing in for the game database, cell lists written as text,
// and a recording instance registry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/CellModel.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"

namespace InventoryTests {

using namespace Tolvar::Hoardwell;

// Builds ids from words through the test program's item-id factory.
ItemId Id(std::string_view a, std::string_view b);

// Items by id, throwing the game database's message for an unknown id.
class ItemsTable : public IItemsDatabase {
public:
    // Adds (or replaces) an item and returns its id.
    ItemId Add(const ItemId& id, std::int32_t stackSize, float weight = 1.0f);

    const Item& Get(const ItemId& id) const override;
    bool TryGet(const ItemId& id, const Item*& result) const override;
    std::span<const Item> All() const override { return _items; }
    bool Has(const ItemId& id) const override;

private:
    std::vector<Item> _items;
};

// Every cell list of the tests: cells made with a factory that destroys the instances they let go.
class Inventory {
public:
    Inventory();

    // A list written as text, one token per cell separated by spaces or commas:
    //   "_" empty, "7" seven of `item`, "0" an instance of 0 units, "o4" four of `other`,
    //   a leading "#" marks the cell broken, a trailing "+5" gives it 5 units of extra room.
    std::vector<std::shared_ptr<ICell>> Cells(std::string_view text, const ItemId& item, const ItemId& other);
    // The same notation back.
    static std::string Describe(const std::vector<std::shared_ptr<ICell>>& cells, const ItemId& item,
                                const ItemId& other);

    // Instances the registry holds that no cell holds, and held ones it lacks; both empty when consistent.
    std::string RegistryMismatch(const std::vector<std::shared_ptr<ICell>>& cells) const;

    ItemsTable Items;
    ItemInstanceDatabase Registry;
    ItemsFactory Factory{Registry};
};

}  // namespace InventoryTests
