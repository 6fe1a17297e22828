#pragma once
// Reusable lists handed out from a per-element-type free list.
//
// Spawn takes the instance at the front of the free list (or makes a new one when it is empty);
// Dispose clears the list, keeping its capacity, and returns the instance to the back, so lists are
// reused in the order they were returned. Instances live for the process; once the pool holds
// enough of them, Spawn and Dispose allocate nothing. The receiver of a spawned list owns it until
// it disposes it, exactly once (a second Dispose throws std::logic_error). Main thread only.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tolvar::Database {

template <class T>
class APooledList {
public:
    explicit APooledList(std::vector<T> list) : _list(std::move(list)) {}
    APooledList(const APooledList&) = delete;
    APooledList& operator=(const APooledList&) = delete;
    virtual ~APooledList() = default;

    std::vector<T>& List() noexcept { return _list; }
    const std::vector<T>& List() const noexcept { return _list; }

    static APooledList& Spawn() {
        Pool& pool = GetPool();
        if (pool.count == 0) {
            pool.all.push_back(std::unique_ptr<APooledList>(new APooledList(std::vector<T>{})));
            pool.all.back()->_spawned = true;
            // Room for every instance, so Dispose never allocates.
            if (pool.ring.size() < pool.all.size()) pool.Resize(pool.all.size() * 2);
            return *pool.all.back();
        }
        APooledList* list = pool.ring[pool.head];
        pool.head = (pool.head + 1) % pool.ring.size();
        --pool.count;
        list->_spawned = true;
        return *list;
    }

    virtual void Dispose() {
        if (!_spawned) throw std::logic_error("APooledList disposed twice or never spawned");
        _spawned = false;
        _list.clear();
        Pool& pool = GetPool();
        if (pool.count == pool.ring.size()) pool.Resize(pool.ring.empty() ? 4 : pool.ring.size() * 2);
        pool.ring[(pool.head + pool.count) % pool.ring.size()] = this;
        ++pool.count;
    }

    // Instances waiting in the free list.
    static std::size_t PoolCount() noexcept { return GetPool().count; }

private:
    // A FIFO ring over the free instances, plus ownership of every instance made.
    struct Pool {
        std::vector<std::unique_ptr<APooledList>> all;
        std::vector<APooledList*> ring;
        std::size_t head = 0;
        std::size_t count = 0;

        void Resize(std::size_t size) {
            std::vector<APooledList*> bigger(size, nullptr);
            for (std::size_t i = 0; i < count; ++i) bigger[i] = ring[(head + i) % ring.size()];
            ring = std::move(bigger);
            head = 0;
        }
    };
    static Pool& GetPool() {
        static Pool pool;
        return pool;
    }

    std::vector<T> _list;
    bool _spawned = false;
};

}  // namespace Tolvar::Database
