// Operations on a whole container: compacting it, and finding an empty cell or an item in list order.
#pragma once

#include <cstdint>
#include <deque>

#include "inventory/ICell.hpp"

namespace Tolvar::Hoardwell {

class IContainerManipulator {
public:
    virtual ~IContainerManipulator() = default;
    // Moves the stacks into the first cells, keeping their order; returns the number of moves.
    virtual std::int32_t Compact(Container container) = 0;
    // The first empty cell that is not broken, or null.
    virtual ICell* FindEmpty(Container container) const = 0;
    // The first cell that holds the item, or null.
    virtual ICell* FindItem(Container container, const ItemId& id) const = 0;
    // Every cell is empty (also true without cells).
    virtual bool IsEmpty(Container container) const = 0;
};

class ContainerManipulator : public IContainerManipulator {
public:
    std::int32_t Compact(Container container) override;
    ICell* FindEmpty(Container container) const override;
    ICell* FindItem(Container container, const ItemId& id) const override;
    bool IsEmpty(Container container) const override;

private:
    // Empty cells waiting for a stack; used only inside Compact.
    std::deque<ICell*> _queue;
};

}  // namespace Tolvar::Hoardwell
