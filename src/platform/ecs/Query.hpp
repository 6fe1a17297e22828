#pragma once
// Query descriptions: all / any / none / exclusive sets of component types.
// - All: every type present. Any: at least one present (ignored when empty). None: no type present.
// - Exclusive: when not empty, the entity has exactly these types and no other.
// A description is built once (kept by its owner, often in a static) and resolved against a world
// on first use; the world keeps the list of matching archetypes and extends it as archetypes appear.
// The first use seals it: a With* call after that throws std::logic_error, so the description can
// never differ from the cached resolution (copies of a sealed description are sealed too). A
// description made anew for each call works but costs a key build (one allocation) and a hash lookup
// per call; one used alternately with two worlds costs the lookup on each switch.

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
        Unsealed();
        (_all.push_back(TypeOf<Ts>()), ...);
        return *this;
    }
    template <class... Ts>
    QueryDescription& WithAny() {
        Unsealed();
        (_any.push_back(TypeOf<Ts>()), ...);
        return *this;
    }
    template <class... Ts>
    QueryDescription& WithNone() {
        Unsealed();
        (_none.push_back(TypeOf<Ts>()), ...);
        return *this;
    }
    template <class... Ts>
    QueryDescription& WithExclusive() {
        Unsealed();
        (_exclusive.push_back(TypeOf<Ts>()), ...);
        return *this;
    }

    const ComponentTypes& All() const { return _all; }
    const ComponentTypes& Any() const { return _any; }
    const ComponentTypes& None() const { return _none; }
    const ComponentTypes& Exclusive() const { return _exclusive; }
    bool Sealed() const { return _sealed; }

    // Stable key of the four sets (order inside a set does not matter).
    std::string Key() const;

private:
    friend class World;
    void Unsealed() const;

    ComponentTypes _all, _any, _none, _exclusive;
    mutable bool _sealed = false;
    mutable std::uint64_t _world = 0;  // serial of the world the cache belongs to
    mutable QueryCache* _cache = nullptr;
};

// Text of one set as messages show it: "[A, B]" (empty: "[]").
std::string TypeListText(const ComponentTypes& types);

}  // namespace Platform::Ecs
