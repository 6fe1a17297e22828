#pragma once
// The entity-world names the game writes: `Ecs::World`, `Ecs::Entity`, `Ecs::EntityReference`, ...

#include "platform/ecs/CommandBuffer.hpp"
#include "platform/ecs/ComponentType.hpp"
#include "platform/ecs/Entity.hpp"
#include "platform/ecs/HandleTable.hpp"
#include "platform/ecs/PooledHashSet.hpp"
#include "platform/ecs/Query.hpp"
#include "platform/ecs/World.hpp"

namespace Ecs {

using Platform::Ecs::Boxed;
using Platform::Ecs::CommandBuffer;
using Platform::Ecs::ComponentType;
using Platform::Ecs::ComponentTypes;
using Platform::Ecs::Entity;
using Platform::Ecs::EntityReference;
using Platform::Ecs::Handle;
using Platform::Ecs::HandleTable;
using Platform::Ecs::MissingComponentException;
using Platform::Ecs::QueryDescription;
using Platform::Ecs::TypeOf;
using Platform::Ecs::World;

// The shared pool's set type of entity references (reactive batches, per-frame scratch sets).
using EntityReferenceSet = Platform::Ecs::OrderedHashSet<EntityReference>;

}  // namespace Ecs
