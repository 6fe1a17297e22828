/*
 * Serves a fixed list of items, made from ids alone, to code that needs an items database; lookups
 * go through TryGet, a linear search.
 */
#pragma once
// An items table for tests of the shop and the containers.

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "inventory/IItemsDatabase.hpp"

namespace WorldTest {

using Tolvar::Hoardwell::Item;
using Tolvar::Identifier::ItemId;

// Items of unlimited stack size.
class Items final : public Tolvar::Hoardwell::IItemsDatabase {
public:
    explicit Items(std::vector<ItemId> ids) {
        for (const ItemId& id : ids) {
            Item item;
            item.Id = id;
            _items.push_back(item);
        }
    }
    const Item& Get(const ItemId& id) const override {
        const Item* item = nullptr;
        if (!TryGet(id, item)) throw std::out_of_range("no item");
        return *item;
    }
    // Writes result in both cases, null when the id is not found. A found pointer leads into
    // _items, which does not change after construction, so it stays valid as long as this object.
    // With duplicate ids the first wins.
    bool TryGet(const ItemId& id, const Item*& result) const override {
        auto it = std::find_if(_items.begin(), _items.end(), [&](const Item& i) { return i.Id == id; });
        result = it == _items.end() ? nullptr : &*it;
        return result != nullptr;
    }
    std::span<const Item> All() const override { return _items; }
    bool Has(const ItemId& id) const override {
        const Item* item = nullptr;
        return TryGet(id, item);
    }

private:
    std::vector<Item> _items;
};

}  // namespace WorldTest
