#pragma once
// Insertion-ordered hash sets and a process-wide pool of them.
// OrderedHashSet: Add is O(1) and keeps the first insertion's position; iteration yields elements
// in first-insertion order; Remove is O(n) (keeps the order). HashSetPool<T>::Get hands out an
// empty set owned by the pool; Return clears it and takes it back (the caller's pointer must not be
// used afterwards). Sets grow while used and keep their capacity in the pool. Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform::Ecs {

template <class T, class Hash = std::hash<T>>
class OrderedHashSet {
public:
    bool Add(const T& value) {
        if (!_index.emplace(value, _items.size()).second) return false;
        _items.push_back(value);
        return true;
    }
    bool Contains(const T& value) const { return _index.find(value) != _index.end(); }
    bool Remove(const T& value) {
        auto it = _index.find(value);
        if (it == _index.end()) return false;
        const std::size_t at = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < _items.size(); ++i) _index[_items[i]] = i;
        return true;
    }
    void Clear() {
        _items.clear();
        _index.clear();
    }
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

private:
    std::vector<T> _items;
    std::unordered_map<T, std::size_t, Hash> _index;
};

template <class T, class Hash = std::hash<T>>
class HashSetPool {
public:
    using Set = OrderedHashSet<T, Hash>;

    static Set* Get() {
        auto& free = Instance()._free;
        if (free.empty()) {
            Instance()._all.push_back(std::make_unique<Set>());
            return Instance()._all.back().get();
        }
        Set* s = free.back();
        free.pop_back();
        return s;
    }
    static void Return(Set* set) {
        if (!set) return;
        set->Clear();
        auto& free = Instance()._free;
        if (std::find(free.begin(), free.end(), set) == free.end()) free.push_back(set);
    }
    static std::size_t Pooled() { return Instance()._free.size(); }

private:
    static HashSetPool& Instance() {
        static HashSetPool pool;
        return pool;
    }
    std::vector<std::unique_ptr<Set>> _all;
    std::vector<Set*> _free;
};

}  // namespace Platform::Ecs
