// The stack arithmetic of every inventory; see IStackManipulator for costs and guarantees.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "inventory/IItemsDatabase.hpp"
#include "inventory/IStackManipulator.hpp"
#include "inventory/ItemsFactory.hpp"

namespace Tolvar::Hoardwell {

class StackManipulator : public IStackManipulator {
public:
    StackManipulator(const IItemsDatabase& items, IItemsFactory& factory) : _items(items), _factory(factory) {}

    [[nodiscard]] bool Put(Container container, const ItemId& id, std::int32_t quantity) override;
    [[nodiscard]] PutResult PutAny(Container container, const ItemId& id, std::int32_t quantity) override;
    [[nodiscard]] PutResult PutAny(Container container, const ItemId& id, std::int32_t quantity,
                                   double maximumWeight) override;
    void Remove(Container container, const ItemId& id, std::int32_t amount) override;
    void RemoveAll(Container container, const ItemId& id) override;
    bool IsEnoughSpace(Container container, const ItemId& id, std::int32_t amount) const override;
    std::int32_t HasSpaceFor(Container container, const ItemId& id, std::int32_t amount) const override;
    bool IsEnoughSpace(Container container, std::span<const ItemQuantity> items) const override;
    std::int32_t Count(Container container, const ItemId& id) const override;
    bool Contains(Container container, const ItemId& id) const override;
    std::pair<bool, ItemId> ContainsAnyOf(Container container, std::span<const ItemId> ids) const override;
    std::pair<bool, std::shared_ptr<ItemInstance>> FindAnyInstanceOf(Container container,
                                                                     const ItemId& id) const override;
    std::pair<bool, std::shared_ptr<ItemInstance>> FindAnyInstanceOf(Container container,
                                                                     std::span<const ItemId> ids) const override;
    bool FindAllInstancesOf(Container container, std::span<const ItemId> ids,
                            std::vector<std::shared_ptr<ItemInstance>>& buffer) const override;
    double Weight(Container cells) const override;

    // Always false; nothing calls it. Merging stacks is the cell manipulator's Swap, so this helper never
    // claims that two stacks can merge.
    static bool CanMerge(const Item& item, std::int32_t quantity, std::int32_t amount);

private:
    // What a pass over the cells could not place.
    struct Fit {
        bool Fits = false;
        std::int64_t Rest = 0;
    };

    bool TryPutInUsedCell(Container container, const Item& item, std::int64_t quantity, std::int64_t& rest);
    void Commit(const Item& item, std::int64_t quantity);
    bool TryPutInEmptyCell(Container container, const Item& item, std::int64_t& rest);
    static Fit CanFitInUsedCell(Container container, const Item& item, std::int64_t quantity);
    static Fit CanFitInEmptyCell(Container container, const Item& item, std::int64_t quantity);
    // False when the running dry run has counted this cell already; otherwise records it.
    static bool FirstCount(const ICell& cell);

    const IItemsDatabase& _items;
    IItemsFactory& _factory;

    // Shared by all manipulators: the used cells planned by the running put, emptied when it ends.
    static std::vector<ICell*> Transaction;
    // Shared by all manipulators: the cells a dry run has already counted, so that a list naming one
    // cell twice offers its room once.
    static std::vector<const ICell*> Counted;
    // Shared by all manipulators: per-id sums of the list form of IsEnoughSpace, in order of first appearance.
    static std::vector<std::pair<ItemId, std::int64_t>> Sums;
};

}  // namespace Tolvar::Hoardwell
