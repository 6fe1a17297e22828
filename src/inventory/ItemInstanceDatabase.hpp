// The registry of the item instances that the item factory made and has not destroyed yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "inventory/ItemInstance.hpp"

namespace Tolvar::Hoardwell {

class IItemInstanceDatabase {
public:
    virtual ~IItemInstanceDatabase() = default;
    virtual bool TryGet(std::int32_t id, std::shared_ptr<ItemInstance>& result) const = 0;
    // An id already present fails as a duplicate key.
    virtual void Add(std::shared_ptr<ItemInstance> instance) = 0;
    // An instance that is not registered is ignored.
    virtual void Remove(const ItemInstance& instance) = 0;
};

class ItemInstanceDatabase : public IItemInstanceDatabase {
public:
    ItemInstanceDatabase();

    bool TryGet(std::int32_t id, std::shared_ptr<ItemInstance>& result) const override;
    void Add(std::shared_ptr<ItemInstance> instance) override;
    void Remove(const ItemInstance& instance) override;

    // Registered instances.
    std::size_t Size() const { return _instances.size(); }

private:
    std::unordered_map<std::int32_t, std::shared_ptr<ItemInstance>> _instances;
};

}  // namespace Tolvar::Hoardwell
