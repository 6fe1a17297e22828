#pragma once
// Pooled lists of entities. Helpers hand out `EntityPooledList&` from Spawn(); the receiver owns it
// and calls Dispose() once, which clears it and returns it to the pool.

#include "app/ecs/EcsTypes.hpp"
#include "foundation/database/APooledList.hpp"

namespace Ecs {

using EntityPooledList = Tolvar::Database::APooledList<Entity>;

// Disposes a spawned list when the scope ends, also when a step throws.
class PooledListGuard {
public:
    explicit PooledListGuard(EntityPooledList& list) : _list(&list) {}
    PooledListGuard(const PooledListGuard&) = delete;
    PooledListGuard& operator=(const PooledListGuard&) = delete;
    ~PooledListGuard() {
        if (_list) _list->Dispose();
    }
    EntityPooledList& Release() {
        EntityPooledList& l = *_list;
        _list = nullptr;
        return l;
    }

private:
    EntityPooledList* _list;
};

}  // namespace Ecs
