#pragma once
// The first entity a world yields for a query, through one shared one-element buffer.
// Strict mode fails when there is none (no caller uses it); otherwise the null entity is kept.

#include <array>
#include <stdexcept>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs {

class EntityNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SingleInstanceEntity {
    static std::array<Entity, 1> Temp;

    SingleInstanceEntity(const QueryDescription& query, World& world, bool strict = true);
    operator Entity() const { return _entity; }  // NOLINT: reads as the entity it holds

    Entity _entity;
};

}  // namespace Ecs
