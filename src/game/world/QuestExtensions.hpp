#pragma once
// Finding entities by the quest id they carry (a quest's brain, a quest's custom buttons).
//
// The single-entity lookup caches the entity it found per quest id (a versioned reference: a dead
// entity is looked up again). The cache is the game scope's and ends with it, so a cached entity of an
// unloaded world is never answered. Main thread only.

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "game/world/GameIds.hpp"

namespace Ecs::Game {

struct QuestExtensions {
    // The one entity whose QuestId equals questId, or Entity::Null; several throw EntityLookupException
    // "Found more than one (<n>) Entities with '<id>'!".
    static Entity FindSingleEntityWithQuestId(World& world, const QuestId& questId);
    // Every such entity; the caller disposes the list.
    static EntityPooledList& FindEntitiesWithQuestId(World& world, const QuestId& questId);
};

}  // namespace Ecs::Game
