#pragma once
// Returning pooled hash sets to the engine's shared pool.

#include "platform/ecs/PooledHashSet.hpp"

namespace Ecs {

struct CommonExtensions {
    // Gives the set back to the shared pool and clears the caller's pointer (null: nothing happens).
    template <class T, class Hash>
    static void Release(Platform::Ecs::OrderedHashSet<T, Hash>*& set) {
        Platform::Ecs::HashSetPool<T, Hash>::Return(set);
        set = nullptr;
    }
};

}  // namespace Ecs
