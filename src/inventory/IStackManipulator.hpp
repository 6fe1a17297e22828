// The stack arithmetic over a container (an ordered list of cells): put, count, find, remove, test space
// and weigh item quantities.
//
// Every operation walks the container once or twice in list order and allocates nothing, except that
// putting creates one instance per new stack. Capacity arithmetic is 64-bit: a stack never passes the
// 32-bit range, and Count saturates there. Quantities and amounts must not be negative (an argument error).
// Put is all-or-nothing and PutAny reports what found no cell (or, with a maximum weight, no room
// under it), so callers keep what was not stored.
// Main thread only: the put family and the list form of IsEnoughSpace share scratch lists across all
// manipulators and are not reentrant.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "inventory/ICell.hpp"

namespace Tolvar::Hoardwell {

struct PutResult {
    // The whole quantity was placed.
    bool AllPlaced = false;
    // Units that found no cell (0 when AllPlaced).
    std::int32_t NotPlaced = 0;
};

using ItemQuantity = std::pair<ItemId, std::int32_t>;

class IStackManipulator {
public:
    virtual ~IStackManipulator() = default;

    // True: all of `quantity` is stored. False: nothing changed, all of it is still the caller's.
    [[nodiscard]] virtual bool Put(Container container, const ItemId& id, std::int32_t quantity) = 0;
    // Places what fits and keeps it placed; NotPlaced is what the caller still holds.
    [[nodiscard]] virtual PutResult PutAny(Container container, const ItemId& id, std::int32_t quantity) = 0;
    // As PutAny, placing no more units than keep the cells' Weight within maximumWeight (weightless items
    // always fit; cells already over it take no weighing unit).
    [[nodiscard]] virtual PutResult PutAny(Container container, const ItemId& id, std::int32_t quantity,
                                           double maximumWeight) = 0;
    // Removing more than is held empties every cell of the item.
    virtual void Remove(Container container, const ItemId& id, std::int32_t amount) = 0;
    virtual void RemoveAll(Container container, const ItemId& id) = 0;
    virtual bool IsEnoughSpace(Container container, const ItemId& id, std::int32_t amount) const = 0;
    // Units of `amount` that would fit.
    virtual std::int32_t HasSpaceFor(Container container, const ItemId& id, std::int32_t amount) const = 0;
    // The quantities of each id are summed first; each id that needs free cells takes one of them.
    virtual bool IsEnoughSpace(Container container, std::span<const ItemQuantity> items) const = 0;
    virtual std::int32_t Count(Container container, const ItemId& id) const = 0;
    virtual bool Contains(Container container, const ItemId& id) const = 0;
    // The first id of `ids` that some cell holds, else (false, None).
    virtual std::pair<bool, ItemId> ContainsAnyOf(Container container, std::span<const ItemId> ids) const = 0;
    virtual std::pair<bool, std::shared_ptr<ItemInstance>> FindAnyInstanceOf(Container container,
                                                                             const ItemId& id) const = 0;
    virtual std::pair<bool, std::shared_ptr<ItemInstance>> FindAnyInstanceOf(Container container,
                                                                             std::span<const ItemId> ids) const = 0;
    // Empties `buffer`, then appends the instances of every id in order; true when any was found.
    virtual bool FindAllInstancesOf(Container container, std::span<const ItemId> ids,
                                    std::vector<std::shared_ptr<ItemInstance>>& buffer) const = 0;
    // Unit weight times quantity in single precision, summed in double precision.
    virtual double Weight(Container cells) const = 0;
};

}  // namespace Tolvar::Hoardwell
