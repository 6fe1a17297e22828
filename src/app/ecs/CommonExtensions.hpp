#pragma once
// Returning pooled hash sets to the engine's shared pool.

#include "platform/ecs/PooledHashSet.hpp"

namespace Ecs {

struct CommonExtensions {
    // Gives a leased set (HashSetPool<T>::Lease) back to the shared pool now; an empty lease: nothing.
    template <class Lease>
    static void Release(Lease& set) {
        set.Return();
    }
};

}  // namespace Ecs
