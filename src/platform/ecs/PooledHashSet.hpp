#pragma once
// Insertion-ordered hash sets and a process-wide pool of them.
// OrderedHashSet: Add is O(1) and keeps the first insertion's position; iteration yields elements
// in first-insertion order; Remove is O(n) (keeps the order). HashSetPool<T>::Get hands out an
// empty set owned by the pool inside a Lease guard, which clears it and gives it back exactly once:
// when Return is called or the lease ends, whichever comes first (a moved-from lease holds nothing).
// Sets grow while used and keep their capacity in the pool. Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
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

    class [[nodiscard]] Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept : _set(std::exchange(other._set, nullptr)) {}
        Lease& operator=(Lease&& other) noexcept {
            if (this != &other) {
                Return();
                _set = std::exchange(other._set, nullptr);
            }
            return *this;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { Return(); }

        Set& operator*() const { return *_set; }
        Set* operator->() const { return _set; }
        Set* Get() const { return _set; }
        explicit operator bool() const { return _set != nullptr; }
        // Clears the set and gives it back now; nothing on a second call.
        void Return() noexcept {
            if (Set* set = std::exchange(_set, nullptr)) HashSetPool::GiveBack(set);
        }

    private:
        friend class HashSetPool;
        explicit Lease(Set* set) : _set(set) {}
        Set* _set = nullptr;
    };

    static Lease Get() {
        auto& free = Instance()._free;
        if (free.empty()) {
            auto& all = Instance()._all;
            all.push_back(std::make_unique<Set>());
            free.reserve(all.size());
            return Lease(all.back().get());
        }
        Set* s = free.back();
        free.pop_back();
        return Lease(s);
    }
    static std::size_t Pooled() { return Instance()._free.size(); }

private:
    static void GiveBack(Set* set) noexcept {
        set->Clear();
        // Reserved up front for every set made, so giving back never allocates (and never throws).
        Instance()._free.push_back(set);
    }
    static HashSetPool& Instance() {
        static HashSetPool pool;
        return pool;
    }
    std::vector<std::unique_ptr<Set>> _all;
    std::vector<Set*> _free;
};

}  // namespace Platform::Ecs
