/*
 * Keeps instances in a hash map under their own Id and shares ownership of them until they are
 * removed.
 */
#include "inventory/ItemInstanceDatabase.hpp"

#include <string>

#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {

ItemInstanceDatabase::ItemInstanceDatabase() { _instances.reserve(500); }

bool ItemInstanceDatabase::TryGet(std::int32_t id, std::shared_ptr<ItemInstance>& result) const {
    const auto found = _instances.find(id);
    if (found == _instances.end()) {
        result.reset();
        return false;
    }
    result = found->second;
    return true;
}

void ItemInstanceDatabase::Add(std::shared_ptr<ItemInstance> instance) {
    // Read before the move, because the error path still needs the id when the pointer may already
    // be gone.
    const std::int32_t id = instance->Id;
    if (!_instances.emplace(id, std::move(instance)).second) {
        ThrowDuplicateKey("ItemInstanceDatabase", std::to_string(id));
    }
}

// Matches by Id alone; the object's address is not compared.
void ItemInstanceDatabase::Remove(const ItemInstance& instance) { _instances.erase(instance.Id); }

}  // namespace Tolvar::Hoardwell
