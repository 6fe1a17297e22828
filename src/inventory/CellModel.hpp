// The cell of every inventory.
//
// A cell that lets go of its instance (Reset, Remove of all of it, Set over another one) destroys it through
// the item factory it was given, so the instance registry holds exactly the instances that cells hold.
// Swap and Exchange move instances between cells and let none go.
#pragma once

#include "inventory/ICell.hpp"
#include "inventory/ItemsFactory.hpp"

namespace Tolvar::Hoardwell {

class CellModel : public ICell {
public:
    // `items` destroys the instances the cell lets go; without one they are only dropped.
    explicit CellModel(CellId id, IItemsFactory* items = nullptr) : _id(id), _items(items) {}

    CellId Id() const override { return _id; }
    const std::shared_ptr<ItemInstance>& Item() const override { return _item; }
    std::int32_t AdditionalStackSize() const override { return _additionalStackSize; }
    std::int32_t Quantity() const override { return _item ? _item->Quantity : 0; }
    bool IsEmpty() const override { return !_item || _item->Quantity == 0; }
    bool IsBlocked() const override { return _isBlocked; }
    void SetBlocked(bool value) override { _isBlocked = value; }
    bool IsBroken() const override { return _isBroken; }
    void SetBroken(bool value) override { _isBroken = value; }
    bool Contains(const ItemId& id) const override;
    // The same test with the instance's item.
    bool Contains(const ItemInstance& instance) const { return Contains(instance.ItemId); }
    void Set(std::shared_ptr<ItemInstance> instance) override;
    void Add(std::int32_t count) override;
    void Remove(std::int32_t count) override;
    void Reset() override;
    void Swap(ICell& other) override;
    void Exchange(std::shared_ptr<ItemInstance>& held) override { _item.swap(held); }

    // A selection mark outside ICell; cleared when the cell lets its instance go.
    bool IsSelected() const { return _isSelected; }
    void SetSelected(bool value) { _isSelected = value; }
    void SetAdditionalStackSize(std::int32_t value) { _additionalStackSize = value; }

private:
    void LetGo();

    bool _isSelected = false;
    bool _isBlocked = false;
    bool _isBroken = false;
    std::shared_ptr<ItemInstance> _item;
    std::int32_t _additionalStackSize = 0;
    CellId _id;
    IItemsFactory* _items;
};

}  // namespace Tolvar::Hoardwell
