#pragma once
// Base of the in-memory keyed stores (scenes, sounds, audio clips, products, SKUs).
//
// Every operation is one hash-map operation; Get, TryGet, Has and Remove never fail on a missing key,
// Add of a present key and the indexer of a missing key throw. Dispose empties the store, which stays
// usable. Main thread only.

#include <utility>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/database/IDatabase.hpp"

namespace Tolvar::Database {

// `Base` lets a store implement a wider interface of its own (IDatabase plus a few properties).
template <class K, class V, class Base = IDatabase<K, V>>
class ADatabase : public Base {
public:
    using typename IDatabase<K, V>::Map;
    using typename IDatabase<K, V>::ValuesView;

    ADatabase() = default;
    ADatabase(const ADatabase&) = delete;
    ADatabase& operator=(const ADatabase&) = delete;

    const Map& All() const override { return _database; }
    ValuesView Values() const override { return std::views::values(_database); }

    void Add(const K& key, V value) override {
        if (!_database.try_emplace(key, std::move(value)).second) ThrowDuplicateKey(key);
    }
    void Remove(const K& key) override { _database.erase(key); }

    const V& operator[](const K& key) const override {
        const auto it = _database.find(key);
        if (it == _database.end()) ThrowKeyNotFound(key);
        return it->second;
    }
    V Get(const K& key) const override {
        const auto it = _database.find(key);
        return it == _database.end() ? V{} : it->second;
    }
    bool TryGet(const K& key, V& result) const override {
        const auto it = _database.find(key);
        if (it == _database.end()) {
            result = V{};
            return false;
        }
        result = it->second;
        return true;
    }
    bool Has(const K& key) const override { return _database.contains(key); }

    virtual void Dispose() { _database.clear(); }

protected:
    Map _database;
};

}  // namespace Tolvar::Database
