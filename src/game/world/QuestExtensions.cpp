/*
 * Answers both lookups by quest id through one cache that belongs to the current game scope, so
 * neither function keeps state of its own.
 */
#include "game/world/QuestExtensions.hpp"

#include <memory>

#include "app/ecs/SingleEntityCache.hpp"
#include "app/game/GameState.hpp"

namespace Ecs::Game {

namespace {

// The game scope's cache of the entities found by quest id.
struct QuestCache : SingleEntityCache<QuestId> {
    // Two ids are equal only when both A and B match.
    QuestCache() : SingleEntityCache([](const QuestId& a, const QuestId& b) { return a.A == b.A && a.B == b.B; }) {}
};

QuestCache& Cache() { return GameState::Of<QuestCache>(); }

}  // namespace

Entity QuestExtensions::FindSingleEntityWithQuestId(World& world, const QuestId& questId) {
    return Cache().FindSingleEntity(world, questId);
}

EntityPooledList& QuestExtensions::FindEntitiesWithQuestId(World& world, const QuestId& questId) {
    return Cache().FindEntities(world, questId);
}

}  // namespace Ecs::Game
