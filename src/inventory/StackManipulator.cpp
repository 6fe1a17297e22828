/*
 * Spreads quantities of an item over cells, topping up the stacks already there before starting
 * new ones in free cells. A put first plans its used cells in the shared Transaction list, and
 * Commit then walks that list to add the units, while new stacks are made by the item factory. The
 * space queries run the same two passes as dry runs that change no cell and track visited cells in
 * Counted. Planning, dry run and commit must agree on Capacity and on cell order, or a put would
 * place a different amount than it reported.
 */
#include "inventory/StackManipulator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {
namespace {

constexpr std::int64_t MaxStack = std::numeric_limits<std::int32_t>::max();

// Room of a cell for an item; 64-bit so that stack size plus extra room, or a stack plus what is put on it,
// never wraps. No stack grows past the 32-bit range.
std::int64_t Capacity(const Item& item, const ICell& cell) {
    // An unlimited item ignores the cell's extra room and is bounded only by the quantity type.
    if (item.StackSize == 0) {
        return MaxStack;
    }
    // A stack size of 10 with 5 extra gives 15, and a negative sum becomes 0.
    return std::clamp<std::int64_t>(std::int64_t{item.StackSize} + cell.AdditionalStackSize(), 0, MaxStack);
}

// A used cell that takes more of the item; the id test comes first as it rules out most cells.
bool Accepts(const ICell& cell, const Item& item, std::int64_t& capacity) {
    if (!cell.Contains(item.Id)) {
        return false;
    }
    capacity = Capacity(item, cell);
    // Strictly less, so a cell that is full or already above its capacity is refused and the room
    // of an accepted cell is at least 1. Callers may read capacity only after a true result.
    return cell.Quantity() < capacity;
}

bool IsFree(const ICell& cell) { return cell.IsEmpty() && !cell.IsBroken(); }

void RequireNotNegative(const char* parameter, std::int32_t value) {
    if (value < 0) {
        ThrowArgumentOutOfRange(parameter, value);
    }
}

std::int32_t Saturate(std::int64_t value) { return static_cast<std::int32_t>(std::min(value, MaxStack)); }

}  // namespace

// Kept apart from Counted because Put makes a dry run between planning and Commit, which would
// otherwise wipe the plan. Clearing keeps the allocated memory, so later puts reuse it.
std::vector<ICell*> StackManipulator::Transaction = [] {
    std::vector<ICell*> cells;
    cells.reserve(8);
    return cells;
}();

std::vector<const ICell*> StackManipulator::Counted = [] {
    std::vector<const ICell*> cells;
    cells.reserve(8);
    return cells;
}();

std::vector<std::pair<ItemId, std::int64_t>> StackManipulator::Sums = [] {
    std::vector<std::pair<ItemId, std::int64_t>> sums;
    sums.reserve(16);
    return sums;
}();

namespace {

// The plan of a put is dropped however the put ends.
struct TransactionScope {
    std::vector<ICell*>& Cells;
    ~TransactionScope() { Cells.clear(); }
};

}  // namespace

bool StackManipulator::Put(Container container, const ItemId& id, std::int32_t quantity) {
    RequireNotNegative("quantity", quantity);
    const Item& item = _items.Get(id);
    // Set up before planning, so early returns and exceptions also empty the list. Cells left over
    // from one put would look already planned to the next and be skipped.
    const TransactionScope scope{Transaction};
    std::int64_t rest = 0;
    if (TryPutInUsedCell(container, item, quantity, rest)) {
        Commit(item, quantity);
        return true;
    }
    // Tested before anything is placed, so a put that does not fit changes no cell and makes no instance.
    if (!CanFitInEmptyCell(container, item, rest).Fits) {
        return false;
    }
    // Taken before the next call, which counts rest down to 0. With a stack size of 10, a used
    // cell at 7 and one free cell, putting 8 leaves a rest of 5, so 3 units go into the used cell
    // and 5 into the free one.
    const std::int64_t intoUsedCells = quantity - rest;
    TryPutInEmptyCell(container, item, rest);
    Commit(item, intoUsedCells);
    return true;
}

PutResult StackManipulator::PutAny(Container container, const ItemId& id, std::int32_t quantity) {
    RequireNotNegative("quantity", quantity);
    const Item& item = _items.Get(id);
    const TransactionScope scope{Transaction};
    std::int64_t rest = 0;
    const bool covered = TryPutInUsedCell(container, item, quantity, rest);
    // The full quantity can be passed even when the used cells cannot hold it: Commit fills each
    // planned cell and drops the remainder, which is the same amount the planning pass left in
    // rest.
    Commit(item, quantity);
    if (covered || TryPutInEmptyCell(container, item, rest)) {
        return {true, 0};
    }
    return {false, Saturate(rest)};
}

PutResult StackManipulator::PutAny(Container container, const ItemId& id, std::int32_t quantity, double maximumWeight) {
    RequireNotNegative("quantity", quantity);
    const Item& item = _items.Get(id);
    std::int32_t room = quantity;
    if (item.Weight > 0.0f) {
        // A tiny allowance so that a budget filled to the last unit in single precision still takes it.
        const double units = std::floor((maximumWeight - Weight(container)) / item.Weight + 1e-6);
        // Limited to the quantity while still a double, so a huge quotient never reaches the
        // integer cast. With a maximum of 10, cells weighing 7 and a unit weight of 0.5, 6 units
        // have room. Cells at or over the maximum give 0.
        room = units <= 0.0 ? 0 : static_cast<std::int32_t>(std::min<double>(units, quantity));
    }
    PutResult result = PutAny(container, id, room);
    // The inner put only knows about room, so the units held back by weight are added here and
    // AllPlaced is worked out again from the total.
    result.NotPlaced += quantity - room;
    result.AllPlaced = result.NotPlaced == 0;
    return result;
}

void StackManipulator::Remove(Container container, const ItemId& id, std::int32_t amount) {
    RequireNotNegative("amount", amount);
    std::int64_t rest = amount;
    // Takes from cells in list order. With cells of 5 and 7, removing 8 empties the first, leaves
    // a rest of 3 and ends with 4 in the second.
    for (const auto& cell : container) {
        if (!cell->Contains(id)) {
            continue;
        }
        if (cell->Quantity() >= rest) {
            // Holds the instance across the removal, because the cell may let go of it when its
            // last unit leaves and the factory still has to unregister it.
            const std::shared_ptr<ItemInstance> instance = cell->Item();
            cell->Remove(static_cast<std::int32_t>(rest));
            if (!cell->Item()) {
                _factory.Destroy(*instance);
            }
            return;
        }
        rest -= cell->Quantity();
        // Unregistered before the reset, since the instance is reached through the cell.
        _factory.Destroy(*cell->Item());
        cell->Reset();
    }
}

void StackManipulator::RemoveAll(Container container, const ItemId& id) {
    for (const auto& cell : container) {
        if (cell->Contains(id)) {
            _factory.Destroy(*cell->Item());
            cell->Reset();
        }
    }
}

bool StackManipulator::IsEnoughSpace(Container container, const ItemId& id, std::int32_t amount) const {
    RequireNotNegative("amount", amount);
    const Item& item = _items.Get(id);
    // Follows the order of Put, so only what the used cells cannot take is tried against the free
    // ones.
    const Fit used = CanFitInUsedCell(container, item, amount);
    return used.Fits || CanFitInEmptyCell(container, item, used.Rest).Fits;
}

std::int32_t StackManipulator::HasSpaceFor(Container container, const ItemId& id, std::int32_t amount) const {
    RequireNotNegative("amount", amount);
    const Item& item = _items.Get(id);
    const Fit used = CanFitInUsedCell(container, item, amount);
    if (used.Fits) {
        return amount;
    }
    const Fit empty = CanFitInEmptyCell(container, item, used.Rest);
    // With a stack size of 10, a used cell at 7, one free cell and an amount of 20, the passes
    // leave 17 and then 7, so 13 fit. The rest stays between 0 and amount, which keeps the cast in
    // range.
    return empty.Fits ? amount : static_cast<std::int32_t>(amount - empty.Rest);
}

bool StackManipulator::IsEnoughSpace(Container container, std::span<const ItemQuantity> items) const {
    Sums.clear();
    for (const auto& [id, quantity] : items) {
        RequireNotNegative("quantity", quantity);
        const auto found = std::find_if(Sums.begin(), Sums.end(), [&](const auto& sum) { return sum.first == id; });
        if (found == Sums.end()) {
            // Sums are 64-bit, so repeated ids cannot wrap. Merging them first keeps two entries
            // of one id from both claiming the same room in its used cells.
            Sums.emplace_back(id, quantity);
        } else {
            found->second += quantity;
        }
    }
    // The count must be finished before the loop over the sums, as the dry runs there clear and
    // refill Counted.
    std::int64_t free = 0;
    Counted.clear();
    for (const auto& cell : container) {
        if (IsFree(*cell) && FirstCount(*cell)) {
            ++free;
        }
    }
    for (const auto& [id, sum] : Sums) {
        const Item& item = _items.Get(id);
        const Fit used = CanFitInUsedCell(container, item, sum);
        if (used.Fits) {
            continue;
        }
        // Each id that needs free cells takes exactly one from the count, however many stacks it needs.
        const Fit empty = CanFitInEmptyCell(container, item, used.Rest);
        --free;
        // With one free cell and two ids that both need one, free goes from 1 to 0 to -1 and the
        // second id fails. Ids that fit into their used cells take nothing from the count.
        if (!empty.Fits || free < 0) {
            return false;
        }
    }
    return true;
}

std::int32_t StackManipulator::Count(Container container, const ItemId& id) const {
    std::int64_t total = 0;
    for (const auto& cell : container) {
        if (cell->Contains(id)) {
            total += cell->Quantity();
        }
    }
    return Saturate(total);
}

bool StackManipulator::Contains(Container container, const ItemId& id) const {
    return std::any_of(container.begin(), container.end(), [&](const auto& cell) { return cell->Contains(id); });
}

std::pair<bool, ItemId> StackManipulator::ContainsAnyOf(Container container, std::span<const ItemId> ids) const {
    // The order of ids decides, not the order of cells: an earlier id wins even if a later one
    // sits in the first cell.
    for (const ItemId& id : ids) {
        if (Contains(container, id)) {
            return {true, id};
        }
    }
    return {false, ItemId{}};
}

std::pair<bool, std::shared_ptr<ItemInstance>> StackManipulator::FindAnyInstanceOf(Container container,
                                                                                   const ItemId& id) const {
    for (const auto& cell : container) {
        if (cell->Contains(id)) {
            return {true, cell->Item()};
        }
    }
    return {false, nullptr};
}

std::pair<bool, std::shared_ptr<ItemInstance>> StackManipulator::FindAnyInstanceOf(Container container,
                                                                                   std::span<const ItemId> ids) const {
    for (const ItemId& id : ids) {
        auto found = FindAnyInstanceOf(container, id);
        if (found.first) {
            return found;
        }
    }
    return {false, nullptr};
}

bool StackManipulator::FindAllInstancesOf(Container container, std::span<const ItemId> ids,
                                          std::vector<std::shared_ptr<ItemInstance>>& buffer) const {
    buffer.clear();
    // Results are grouped by id and follow cell order within each group; an id listed twice adds
    // its instances twice.
    for (const ItemId& id : ids) {
        for (const auto& cell : container) {
            if (cell->Contains(id)) {
                buffer.push_back(cell->Item());
            }
        }
    }
    return !buffer.empty();
}

double StackManipulator::Weight(Container cells) const {
    double total = 0.0;
    for (const auto& cell : cells) {
        // Skipped before the item is read, as an empty cell may have no instance to dereference.
        if (cell->IsEmpty()) {
            continue;
        }
        const Item& item = _items.Get(cell->Item()->ItemId);
        // The product is taken in single precision on purpose: weights shown and compared are those floats.
        const float product = item.Weight * static_cast<float>(cell->Quantity());
        total += static_cast<double>(product);
    }
    return total;
}

bool StackManipulator::CanMerge(const Item&, std::int32_t, std::int32_t) { return false; }

bool StackManipulator::TryPutInUsedCell(Container container, const Item& item, std::int64_t quantity,
                                        std::int64_t& rest) {
    // Only plans: cells go into Transaction and none is changed. On true, rest still holds what
    // the last planned cell will take, so callers use it only on false.
    rest = quantity;
    if (item.StackSize == 1) {
        return false;
    }
    for (const auto& cell : container) {
        std::int64_t capacity = 0;
        // A list that names a cell twice plans it once: its room counts once.
        if (!Accepts(*cell, item, capacity) ||
            std::find(Transaction.begin(), Transaction.end(), cell.get()) != Transaction.end()) {
            continue;
        }
        Transaction.push_back(cell.get());
        if (cell->Quantity() + rest <= capacity) {
            return true;
        }
        rest -= capacity - cell->Quantity();
    }
    return false;
}

void StackManipulator::Commit(const Item& item, std::int64_t quantity) {
    // Repeats the planner's arithmetic over the same cells. For cells at 7 and 9 with capacity 10,
    // a quantity of 8 adds 3 and then 1, and the last 4 are left to the caller.
    for (ICell* cell : Transaction) {
        const std::int64_t capacity = Capacity(item, *cell);
        if (cell->Quantity() + quantity <= capacity) {
            cell->Add(static_cast<std::int32_t>(quantity));
            return;
        }
        const std::int64_t room = capacity - cell->Quantity();
        cell->Add(static_cast<std::int32_t>(room));
        quantity -= room;
    }
}

bool StackManipulator::TryPutInEmptyCell(Container container, const Item& item, std::int64_t& rest) {
    for (const auto& cell : container) {
        if (!IsFree(*cell)) {
            continue;
        }
        const std::int64_t capacity = Capacity(item, *cell);
        const bool fits = rest <= capacity;
        // A cell with no room for the item starts no stack.
        if (!fits && capacity == 0) {
            continue;
        }
        // A free cell may still hold an instance of 0 units; the new stack replaces it.
        if (cell->Item()) {
            _factory.Destroy(*cell->Item());
        }
        // Each cell used gets its own new instance, filled to capacity until the last one takes
        // what remains. With a capacity of 1 per cell, a rest of 3 and two free cells, two stacks
        // are made, rest ends at 1 and the result is false.
        cell->Set(_factory.Create(item.Id, static_cast<std::int32_t>(fits ? rest : capacity)));
        if (fits) {
            rest = 0;
            return true;
        }
        rest -= capacity;
    }
    return false;
}

bool StackManipulator::FirstCount(const ICell& cell) {
    // Compares addresses, so equal contents do not matter. Each pass must clear Counted first, or
    // cells from the previous pass would be passed over.
    if (std::find(Counted.begin(), Counted.end(), &cell) != Counted.end()) {
        return false;
    }
    Counted.push_back(&cell);
    return true;
}

StackManipulator::Fit StackManipulator::CanFitInUsedCell(Container container, const Item& item, std::int64_t quantity) {
    if (item.StackSize == 1) {
        return {false, quantity};
    }
    std::int64_t rest = quantity;
    Counted.clear();
    for (const auto& cell : container) {
        std::int64_t capacity = 0;
        // The acceptance test comes first, so only cells that offer room are recorded and the list
        // to search stays short.
        if (!Accepts(*cell, item, capacity) || !FirstCount(*cell)) {
            continue;
        }
        if (cell->Quantity() + rest <= capacity) {
            return {true, 0};
        }
        rest -= capacity - cell->Quantity();
    }
    return {false, rest};
}

StackManipulator::Fit StackManipulator::CanFitInEmptyCell(Container container, const Item& item,
                                                          std::int64_t quantity) {
    std::int64_t rest = quantity;
    // Clears only the dry run's own list, so Put can call this while its plan waits in
    // Transaction.
    Counted.clear();
    for (const auto& cell : container) {
        // As in the real pass, where a cell named twice is no longer free the second time.
        if (!IsFree(*cell) || !FirstCount(*cell)) {
            continue;
        }
        const std::int64_t capacity = Capacity(item, *cell);
        if (rest <= capacity) {
            return {true, 0};
        }
        rest -= capacity;
    }
    return {false, rest};
}

}  // namespace Tolvar::Hoardwell
