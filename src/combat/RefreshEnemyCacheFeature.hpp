#pragma once
// Every tenth frame (the first included) lists the catchable, living entities within the player's
// attack range in GameResources.EnemiesCache, nearest first: a point enemy counts within range + 0.5,
// one with a box when the box comes within range. An enemy that stays listed stops regenerating; one
// that left the list starts regenerating its health after its agent's idle time. Main thread only;
// nothing is allocated once the cache and the pooled set are warm.

#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "platform/core/Bounds.hpp"

namespace Ecs::Game {

class RefreshEnemyCacheFeature final : public IGameExecuteFeature {
public:
    static constexpr int EveryFrame = 10;
    // Point enemies are caught this much beyond the attack range.
    static constexpr float PointReach = 0.5f;

    RefreshEnemyCacheFeature(std::shared_ptr<const PlayerCharacteristics> characteristics,
                             std::shared_ptr<const IGameDatabase> database, std::shared_ptr<const Tolvar::ITime> time);

    void Execute(World& game) override;

    static void Collect(Entity entity, Platform::Vector3 player, float sqrRadius, const Position& position);
    static void CollectWithBounds(Entity entity, Platform::Vector3 player, float sqrRadius, const Position& position,
                                  const Platform::Bounds& box);

private:
    int _frame = 0;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    std::shared_ptr<const IGameDatabase> _database;
    std::shared_ptr<const Tolvar::ITime> _time;
    QueryDescription _plain;
    QueryDescription _boxed;
};

}  // namespace Ecs::Game
