// Keyed stores of item extensions: records that hang off an item by its id (`Parent`).
//
// Elements are kept by value in the order they were given; lookups are one hash-map probe. `All` views
// the stored elements (valid while the store lives); `GetAllByType` builds a new list each call.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/identifier/ItemId.hpp"
#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {

// IItemExtension<> exposes the item it belongs to; IItemExtension<TType> adds a typed classification.
template <class TType = void>
class IItemExtension;

template <>
class IItemExtension<void> {
public:
    virtual ~IItemExtension() = default;
    virtual ItemId Parent() const = 0;
};

template <class TType>
class IItemExtension : public IItemExtension<void> {
public:
    virtual TType Type() const = 0;
};

template <class T, class TType = void>
class IInventoryItemsDatabase;

template <class T>
class IInventoryItemsDatabase<T, void> {
public:
    virtual ~IInventoryItemsDatabase() = default;
    virtual const T& Get(const ItemId& id) const = 0;
    virtual std::span<const T> All() const = 0;
    virtual bool Has(const ItemId& id) const = 0;
};

template <class T, class TType>
class IInventoryItemsDatabase : public virtual IInventoryItemsDatabase<T, void> {
public:
    virtual std::vector<T> GetAllByType(TType targetType) const = 0;
};

template <class T, class TType = void>
class AInventoryItemsDatabase;

template <class T>
class AInventoryItemsDatabase<T, void> : public virtual IInventoryItemsDatabase<T, void> {
    static_assert(std::is_base_of_v<IItemExtension<void>, T>, "T must be an item extension");

public:
    // Two elements with the same parent fail as a duplicate key.
    explicit AInventoryItemsDatabase(std::vector<T> elements) : _elements(std::move(elements)) {
        _index.reserve(_elements.size());
        for (std::size_t i = 0; i < _elements.size(); ++i) {
            const ItemId parent = _elements[i].Parent();
            if (!_index.emplace(parent, i).second) {
                ThrowDuplicateKey("AInventoryItemsDatabase", parent.ToString());
            }
        }
    }

    const T& Get(const ItemId& id) const override {
        const auto found = _index.find(id);
        if (found == _index.end()) {
            ThrowKeyNotFound("AInventoryItemsDatabase", id.ToString());
        }
        return _elements[found->second];
    }

    std::span<const T> All() const override { return _elements; }

    bool Has(const ItemId& id) const override { return _index.contains(id); }

private:
    std::vector<T> _elements;
    std::unordered_map<ItemId, std::size_t> _index;
};

template <class T, class TType>
class AInventoryItemsDatabase : public AInventoryItemsDatabase<T, void>, public IInventoryItemsDatabase<T, TType> {
    static_assert(std::is_base_of_v<IItemExtension<TType>, T>, "T must be an item extension of TType");
    static_assert(std::is_trivially_copyable_v<TType>, "TType must be a value type");

public:
    using AInventoryItemsDatabase<T, void>::AInventoryItemsDatabase;

    std::vector<T> GetAllByType(TType targetType) const override {
        std::vector<T> result;
        for (const T& element : this->All()) {
            if (element.Type() == targetType) {
                result.push_back(element);
            }
        }
        return result;
    }
};

}  // namespace Tolvar::Hoardwell
