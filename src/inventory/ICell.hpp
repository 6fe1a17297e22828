// One slot of an inventory, holding at most one item instance, and the container: an ordered list of cells.
//
// Cells are shared objects: the cell registry keeps every cell it registered, and containers hold the same
// pointers. Every operation over a container walks it in list order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "inventory/CellId.hpp"
#include "inventory/ItemInstance.hpp"

namespace Tolvar::Hoardwell {

class ICell {
public:
    virtual ~ICell() = default;

    virtual CellId Id() const = 0;
    // The held instance, or null.
    virtual const std::shared_ptr<ItemInstance>& Item() const = 0;
    // Extra units allowed above an item's stack size.
    virtual std::int32_t AdditionalStackSize() const = 0;
    // The held instance's quantity; 0 without one.
    virtual std::int32_t Quantity() const = 0;
    // No instance, or one of quantity 0.
    virtual bool IsEmpty() const = 0;
    virtual bool IsBlocked() const = 0;
    virtual void SetBlocked(bool value) = 0;
    // An empty broken cell takes no new stack.
    virtual bool IsBroken() const = 0;
    virtual void SetBroken(bool value) = 0;
    // Holds `id` with a quantity of at least 1.
    virtual bool Contains(const ItemId& id) const = 0;
    virtual void Set(std::shared_ptr<ItemInstance> instance) = 0;
    // Requires a held instance; the quantity stays within the 32-bit range.
    virtual void Add(std::int32_t count) = 0;
    // Requires a held instance and at most its quantity; removing all of it lets the instance go.
    virtual void Remove(std::int32_t count) = 0;
    // Lets the held instance go.
    virtual void Reset() = 0;
    // Exchanges the held instances (null included); ids, flags and extra room stay with their cells.
    virtual void Swap(ICell& other) = 0;
    // Exchanges the held instance with `held` without letting either go; the primitive under Swap.
    virtual void Exchange(std::shared_ptr<ItemInstance>& held) = 0;
};

// A read-only list of cells, walked in list order.
using Container = std::span<const std::shared_ptr<ICell>>;

}  // namespace Tolvar::Hoardwell
