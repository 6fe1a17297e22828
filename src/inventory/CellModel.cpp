/*
 * Changes what a cell holds. Set over another instance, Reset and a Remove that reaches 0 all go
 * through LetGo, while Swap trades the pointers and destroys nothing.
 */
#include "inventory/CellModel.hpp"

#include <cstdint>
#include <limits>

#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {

bool CellModel::Contains(const ItemId& id) const { return _item && _item->Quantity >= 1 && _item->ItemId == id; }

void CellModel::Set(std::shared_ptr<ItemInstance> instance) {
    // Setting the instance already held must not let it go, or the cell would keep an object it
    // had just destroyed.
    if (instance != _item) {
        LetGo();
    }
    _item = std::move(instance);
}

void CellModel::Add(std::int32_t count) {
    if (!_item) {
        ThrowInvalidOperation("Cell " + _id.ToString() + " holds no item to add to");
    }
    // The sum is 64-bit so it can't overflow before the check. A negative count may bring the
    // quantity down to 0, and the instance then stays held, unlike in Remove.
    const std::int64_t result = std::int64_t{_item->Quantity} + count;
    if (result < 0 || result > std::numeric_limits<std::int32_t>::max()) {
        ThrowArgumentOutOfRange("count", count);
    }
    _item->Quantity = static_cast<std::int32_t>(result);
}

void CellModel::Remove(std::int32_t count) {
    if (!_item) {
        ThrowInvalidOperation("Cell " + _id.ToString() + " holds no item to remove from");
    }
    if (count < 0 || count > _item->Quantity) {
        ThrowArgumentOutOfRange("count", count);
    }
    _item->Quantity -= count;
    if (_item->Quantity == 0) {
        LetGo();
    }
}

void CellModel::Reset() { LetGo(); }

void CellModel::Swap(ICell& other) {
    if (&other != this) {
        // The other cell swaps its pointer with this cell's member directly, so one call updates
        // both.
        other.Exchange(_item);
    }
}

void CellModel::LetGo() {
    _isSelected = false;
    if (!_item) {
        return;
    }
    // Holders of the instance object keep it; it only leaves the registry.
    std::shared_ptr<ItemInstance> released = std::move(_item);
    _item.reset();
    if (_items != nullptr) {
        _items->Destroy(*released);
    }
}

}  // namespace Tolvar::Hoardwell
