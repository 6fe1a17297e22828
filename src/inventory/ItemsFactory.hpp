// Makes and destroys item instances, recording the live ones in the instance registry.
//
// Instance ids come from one process-wide counter starting at 1000, shared by every factory object.
// Create allocates one instance; Destroy only unregisters it and leaves the object to its holders.
#pragma once

#include <cstdint>
#include <memory>

#include "inventory/ItemInstance.hpp"
#include "inventory/ItemInstanceDatabase.hpp"

namespace Tolvar::Hoardwell {

class IItemsFactory {
public:
    virtual ~IItemsFactory() = default;
    virtual std::shared_ptr<ItemInstance> Create(const ItemId& itemId, std::int32_t quantity) = 0;
    virtual void Destroy(const ItemInstance& instance) = 0;
};

class ItemsFactory : public IItemsFactory {
public:
    explicit ItemsFactory(IItemInstanceDatabase& database) : _database(database) {}

    std::shared_ptr<ItemInstance> Create(const ItemId& itemId, std::int32_t quantity) override;
    void Destroy(const ItemInstance& instance) override;

    // Starts the shared counter again at 1000; for tests, which run many inventories in one process.
    static void ResetCounter();

private:
    IItemInstanceDatabase& _database;
};

}  // namespace Tolvar::Hoardwell
