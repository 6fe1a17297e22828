#pragma once
// Query descriptions: all / any / none / exclusive sets of component types.
// - All: every type present. Any: at least one present (ignored when empty). None: no type present.
// - Exclusive: when not empty, the entity has exactly these types and no other.
// A description is built once (kept by its owner, often in a static) and resolved against a world
// on first use; the world keeps the list of matching archetypes and extends it as archetypes appear.
// Change a description only through With* (they drop its cached resolution). A description made
// anew for each call works but costs a key build (one allocation) and a hash lookup per call; one
// used alternately with two worlds costs the lookup on each switch.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ecs/ComponentType.hpp"

namespace Platform::Ecs {

class World;
struct QueryCache;

class QueryDescription {
public:
    template <class... Ts>
    QueryDescription& WithAll() {
        (All.push_back(TypeOf<Ts>()), ...);
        return Changed();
    }
    template <class... Ts>
    QueryDescription& WithAny() {
        (Any.push_back(TypeOf<Ts>()), ...);
        return Changed();
    }
    template <class... Ts>
    QueryDescription& WithNone() {
        (None.push_back(TypeOf<Ts>()), ...);
        return Changed();
    }
    template <class... Ts>
    QueryDescription& WithExclusive() {
        (Exclusive.push_back(TypeOf<Ts>()), ...);
        return Changed();
    }

    ComponentTypes All, Any, None, Exclusive;

    // Stable key of the four sets (order inside a set does not matter).
    std::string Key() const;

private:
    friend class World;
    QueryDescription& Changed() {
        _world = 0;
        _cache = nullptr;
        return *this;
    }
    mutable std::uint64_t _world = 0;  // serial of the world the cache belongs to
    mutable QueryCache* _cache = nullptr;
};

// Text of one set as messages show it: "[A, B]" (empty: "[]").
std::string TypeListText(const ComponentTypes& types);

}  // namespace Platform::Ecs
