#pragma once
// Keeping resources and agents cheap and fair around the player:
// - RefreshStaticResourcesCacheFeature rebuilds GameResources.ResourcesCache (the static resources
//   strictly within 5 units, nearest first) on every 20th call, purges stale cells of the static-resource
//   map, and lets each resource that left the neighbourhood heal to full over one second;
// - SetHealthForStaticResourcesFeature gives a new static resource its first block's health;
// - VisibilityForCatchableEntityFeature shows only the agents near the camera's view and runs every
//   pending health regeneration (resources and agents alike), paused within a second of a hit.
// Main thread only; the passes allocate nothing once the pools are warm.

#include <memory>

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/GameReactive.hpp"
#include "app/game/ITime.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

class RefreshStaticResourcesCacheFeature final : public IGameExecuteFeature {
public:
    static constexpr int EveryFrame = 20;
    static constexpr float Radius = 5.0f;
    static constexpr int MostPurges = 6;
    static constexpr float HealDuration = 1.0f;

    RefreshStaticResourcesCacheFeature(std::shared_ptr<const PlayerCharacteristics> characteristics,
                                       std::shared_ptr<const Tolvar::ITime> time);
    void Execute(World& game) override;

private:
    int _frame = 0;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    std::shared_ptr<const Tolvar::ITime> _time;
};

class SetHealthForStaticResourcesFeature final : public GameReactive<Health, StaticResource> {
public:
    using GameReactive::Execute;
    explicit SetHealthForStaticResourcesFeature(std::shared_ptr<const IGameDatabase> database)
        : _database(std::move(database)) {}
    void Execute(World& game, Entity entity, Health& health, StaticResource& resource) override;

private:
    std::shared_ptr<const IGameDatabase> _database;
};

class VisibilityForCatchableEntityFeature final : public IGameExecuteFeature {
public:
    // The view box grows by this in each dimension.
    static constexpr float Margin = 5.0f;
    static constexpr double HitPause = 1.0;

    VisibilityForCatchableEntityFeature(std::shared_ptr<Tolvar::Cameras::CameraGeometry> cameraGeometry,
                                        std::shared_ptr<const Tolvar::ITime> time);
    void Execute(World& game) override;
    // One regeneration step at `time`.
    static void Regenerate(World& game, Entity entity, double time, Health& health, const RegenerateHealth& regenerate,
                           const DamageApplied& damage);

private:
    std::shared_ptr<Tolvar::Cameras::CameraGeometry> _cameraGeometry;
    std::shared_ptr<const Tolvar::ITime> _time;
    QueryDescription _visibility;
    QueryDescription _regeneration;
};

}  // namespace Ecs::Game
