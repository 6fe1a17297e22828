/*
 * Numbers new instances from a counter outside the objects and keeps the registry in step with
 * them.
 */
#include "inventory/ItemsFactory.hpp"

namespace Tolvar::Hoardwell {
namespace {

constexpr std::int32_t FirstId = 1000;
std::int32_t NextId = FirstId;

}  // namespace

std::shared_ptr<ItemInstance> ItemsFactory::Create(const ItemId& itemId, std::int32_t quantity) {
    auto instance = std::make_shared<ItemInstance>(ItemInstance{NextId, itemId, quantity});
    _database.Add(instance);
    // Advanced only after registration, so an Add that throws leaves the counter unchanged.
    ++NextId;
    return instance;
}

void ItemsFactory::Destroy(const ItemInstance& instance) { _database.Remove(instance); }

void ItemsFactory::ResetCounter() { NextId = FirstId; }

}  // namespace Tolvar::Hoardwell
