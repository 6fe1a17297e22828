// The lookup through which the inventory reads item records; the game database implements it.
#pragma once

#include <span>

#include "inventory/Item.hpp"

namespace Tolvar::Hoardwell {

class IItemsDatabase {
public:
    virtual ~IItemsDatabase() = default;

    // The record of `id`; the inventory expects it to exist, an implementation throws for an unknown id.
    // The reference stays valid as long as the database.
    virtual const Item& Get(const ItemId& id) const = 0;
    virtual bool TryGet(const ItemId& id, const Item*& result) const = 0;
    virtual std::span<const Item> All() const = 0;
    virtual bool Has(const ItemId& id) const = 0;
};

}  // namespace Tolvar::Hoardwell
