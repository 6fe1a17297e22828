#pragma once
// The instance factory's post-steps for spawned entities, registered agent first, then resource:
// - AgentSpawnerPostFactory gives an agent its combat and movement components from its database
//   record and a transform handle, and frees that handle when the entity is removed;
// - ResourceSpawnerPostFactory resets a reused resource's block animation and gives it its block and
//   first item, and at removal of an agent or resource queues its respawn in the parent spawner.
// Main thread; both Spawn steps finish at once.

#include <memory>

#include "app/game/ITime.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/InstanceFactory.hpp"

namespace Ecs::Game {

class AgentSpawnerPostFactory final : public ISpawnerPostFactory {
public:
    explicit AgentSpawnerPostFactory(const IGameDatabase& database) : _database(database) {}

    bool Accepts(World& world, Entity entity) override;
    Platform::Task<> Spawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity) override;

private:
    const IGameDatabase& _database;
};

class ResourceSpawnerPostFactory final : public ISpawnerPostFactory {
public:
    ResourceSpawnerPostFactory(std::shared_ptr<const Tolvar::ITime> time, const IGameDatabase& database)
        : _time(std::move(time)), _database(database) {}

    bool Accepts(World& world, Entity entity) override;
    Platform::Task<> Spawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    // Missing templates in the spawner's record fail with "Entry with id '<name>' was not found!".
    void Despawn(World& world, Entity entity) override;

private:
    std::shared_ptr<const Tolvar::ITime> _time;
    const IGameDatabase& _database;
};

}  // namespace Ecs::Game
