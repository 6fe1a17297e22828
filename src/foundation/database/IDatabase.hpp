#pragma once
// A keyed store of values, filled at start-up and then looked up.

#include <ranges>
#include <unordered_map>

namespace Tolvar::Database {

template <class K, class V>
class IDatabase {
public:
    using Map = std::unordered_map<K, V>;
    using ValuesView = decltype(std::views::values(std::declval<const Map&>()));

    virtual ~IDatabase() = default;
    // The map itself, in its iteration order; valid while the store lives.
    virtual const Map& All() const = 0;
    // A view of the map's values; nothing is copied.
    virtual ValuesView Values() const = 0;
    // A present key throws DuplicateKeyException.
    virtual void Add(const K& key, V value) = 0;
    // A missing key is not an error.
    virtual void Remove(const K& key) = 0;
    // The stored value, or V{} when the key is missing (nothing is added).
    virtual V Get(const K& key) const = 0;
    // True with the stored value, or false with V{}.
    virtual bool TryGet(const K& key, V& result) const = 0;
    virtual bool Has(const K& key) const = 0;
    // The stored value; a missing key throws KeyNotFoundException.
    virtual const V& operator[](const K& key) const = 0;
};

}  // namespace Tolvar::Database
