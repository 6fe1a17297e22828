// Operations on single cells addressed by CellId: put into one cell, move or merge one cell onto another,
// clear, and split a stack into a free cell of its container.
//
// Room of a cell for an item is its stack size plus the cell's extra room, in 64-bit arithmetic; stack
// size 0 is unlimited (up to the 32-bit range), as in the stack manipulator. A failed operation leaves
// every cell as it was. Unknown cell ids fail with the cell registry's error.
#pragma once

#include <cstdint>

#include "inventory/CellsDatabase.hpp"
#include "inventory/ContainerManipulator.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/ItemsFactory.hpp"

namespace Tolvar::Hoardwell {

class ICellsManipulator {
public:
    virtual ~ICellsManipulator() = default;
    // Fails with InventoryException when the amount is below 1, does not fit, or the cell holds another item.
    virtual void Put(CellId cellId, const ItemId& itemId, std::int32_t amount) = 0;
    // Moves the stack of `self` onto `other`: merges what fits, else the two stacks change places.
    virtual void Swap(CellId self, CellId other) = 0;
    virtual void Clear(CellId cellId) = 0;
    // Moves half of a stack (rounded down) into the first free cell of the container.
    virtual void Split(Container container, CellId cellId) = 0;
};

class CellsManipulator : public ICellsManipulator {
public:
    CellsManipulator(const IItemsDatabase& items, IItemsFactory& factory, IContainerManipulator& container,
                     const ICellsDatabase& cells)
        : _items(items), _factory(factory), _container(container), _cells(cells) {}

    void Put(CellId cellId, const ItemId& itemId, std::int32_t amount) override;
    void Swap(CellId self, CellId other) override;
    void Clear(CellId cellId) override;
    void Split(Container container, CellId cellId) override;

private:
    const IItemsDatabase& _items;
    IItemsFactory& _factory;
    IContainerManipulator& _container;
    const ICellsDatabase& _cells;
};

}  // namespace Tolvar::Hoardwell
