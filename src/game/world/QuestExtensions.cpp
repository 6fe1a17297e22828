#include "game/world/QuestExtensions.hpp"

#include <memory>

#include "app/ecs/SingleEntityCache.hpp"

namespace Ecs::Game {

namespace {

using QuestCache = SingleEntityCache<QuestId>;

std::unique_ptr<QuestCache>& Cache() {
    static std::unique_ptr<QuestCache> cache;
    if (!cache)
        cache =
            std::make_unique<QuestCache>([](const QuestId& a, const QuestId& b) { return a.A == b.A && a.B == b.B; });
    return cache;
}

}  // namespace

Entity QuestExtensions::FindSingleEntityWithQuestId(World& world, const QuestId& questId) {
    return Cache()->FindSingleEntity(world, questId);
}

EntityPooledList& QuestExtensions::FindEntitiesWithQuestId(World& world, const QuestId& questId) {
    return Cache()->FindEntities(world, questId);
}

void QuestExtensions::Clear() { Cache().reset(); }

}  // namespace Ecs::Game
