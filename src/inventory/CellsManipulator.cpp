/*
 * Puts, merges, clears and splits stacks in cells looked up by id. Amounts are checked against
 * Room before a stack is changed, and a refusal either throws or returns quietly. Split finds its
 * target through the container manipulator and fills it with Put, so the same limits apply there.
 */
#include "inventory/CellsManipulator.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "inventory/InventoryException.hpp"

namespace Tolvar::Hoardwell {
namespace {

constexpr std::int64_t MaxStack = std::numeric_limits<std::int32_t>::max();

// A stack size of 20 with 5 extra units gives 25, and a negative sum gives 0. A stack size of 0
// ignores the extra units and gives the 32-bit maximum.
std::int64_t Room(const Item& item, const ICell& cell) {
    if (item.StackSize == 0) {
        return MaxStack;
    }
    return std::clamp<std::int64_t>(std::int64_t{item.StackSize} + cell.AdditionalStackSize(), 0, MaxStack);
}

// Reads the id of the held item, so the cell must hold an instance.
[[noreturn]] void NotSameItem(const ItemId& itemId, const ICell& cell) {
    throw InventoryException(fmt::format("Cell not empty and don't contains a same item. {0} {1}", itemId.ToString(),
                                         cell.Item()->ItemId.ToString()));
}

}  // namespace

void CellsManipulator::Put(CellId cellId, const ItemId& itemId, std::int32_t amount) {
    if (amount < 1) {
        throw InventoryException(
            fmt::format("Trying to put a zero or less items. {0} {1}<=0", itemId.ToString(), amount));
    }
    const auto cell = _cells.Get(cellId);
    if (cell->IsEmpty()) {
        const Item& item = _items.Get(itemId);
        const std::int64_t room = Room(item, *cell);
        // Extra room doesn't make an item of stack size 1 stackable: with 3 extra units the cell
        // still takes just one.
        if (item.StackSize == 1) {
            if (amount > 1) {
                throw InventoryException(
                    fmt::format("Trying to put a stack of items, that not a stackable. {0} {1}>{2}", itemId.ToString(),
                                amount, room));
            }
        } else if (amount > room) {
            throw InventoryException(fmt::format("Trying to put a stack, that exceeds a stackSize of cell. {0} {1}>{2}",
                                                 itemId.ToString(), amount, room));
        }
        // An empty cell may still hold an instance of 0 units; the new stack replaces it.
        if (cell->Item()) {
            _factory.Destroy(*cell->Item());
        }
        cell->Set(_factory.Create(itemId, amount));
        return;
    }
    if (!cell->Contains(itemId)) {
        NotSameItem(itemId, *cell);
    }
    const Item& item = _items.Get(itemId);
    // One unit already fills the cell, so the same item is refused with the same error as a
    // different one.
    if (item.StackSize == 1) {
        NotSameItem(itemId, *cell);
    }
    const std::int64_t room = Room(item, *cell);
    const std::int64_t result = std::int64_t{amount} + cell->Quantity();
    if (result > room) {
        throw InventoryException(
            fmt::format("Result stack is exceeds a stackSize of cell. {0} {1}>{2}", itemId.ToString(), result, room));
    }
    cell->Add(amount);
}

void CellsManipulator::Swap(CellId self, CellId other) {
    if (self == other) {
        return;
    }
    const auto from = _cells.Get(self);
    const auto to = _cells.Get(other);
    // A broken destination ends the call without an error, even when it holds the same item.
    if (to->IsBroken()) {
        return;
    }
    // An empty source has nothing to merge: the cells change places, as with an empty destination.
    if (to->IsEmpty() || from->IsEmpty()) {
        from->Swap(*to);
        return;
    }
    const Item& item = _items.Get(to->Item()->ItemId);
    if (from->Item()->ItemId != to->Item()->ItemId || item.StackSize == 1) {
        from->Swap(*to);
        return;
    }
    const std::int64_t room = Room(item, *to);
    if (std::int64_t{from->Quantity()} + to->Quantity() <= room) {
        to->Add(from->Quantity());
        _factory.Destroy(*from->Item());
        from->Reset();
        return;
    }
    // With room 20, moving 15 units onto 12 moves 8: the destination ends at 20 and the source
    // keeps 7.
    const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>(room - to->Quantity(), from->Quantity()));
    // The destination is already at or above its room, so nothing can merge and the stacks change
    // places.
    if (moved <= 0) {
        from->Swap(*to);
        return;
    }
    // The full merge was ruled out above, so moved is below the source's quantity and the source
    // keeps its instance.
    from->Remove(moved);
    to->Add(moved);
}

void CellsManipulator::Clear(CellId cellId) {
    const auto cell = _cells.Get(cellId);
    // An instance of 0 units counts as empty and stays in the cell.
    if (cell->IsEmpty()) {
        return;
    }
    _factory.Destroy(*cell->Item());
    cell->Reset();
}

void CellsManipulator::Split(Container container, CellId cellId) {
    const auto cell = _cells.Get(cellId);
    if (cell->Quantity() < 2) {
        return;
    }
    // The source holds at least 2 units here, so the empty cell found is never the source itself.
    ICell* free = _container.FindEmpty(container);
    if (free == nullptr) {
        return;
    }
    // A stack of 5 puts 2 in the free cell and keeps 3.
    const std::int32_t half = cell->Quantity() / 2;
    const ItemId itemId = cell->Item()->ItemId;
    // The half is placed before the source gives it up, so a free cell with less room loses nothing.
    Put(free->Id(), itemId, half);
    cell->Remove(half);
}

}  // namespace Tolvar::Hoardwell
