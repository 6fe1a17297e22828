#pragma once
// Gives run-time entities (a `Prefab` and a `Position`) their pooled scene object. Each tick it
// queues new entities, replaces templates on `PrefabUpgrade` and removes entities dead long enough by
// both clocks; a batch of at most 256 creations runs beside the loop, one instance at a time, nearest
// first (sorted only once 256 or more wait, entities with a `Parent` well ahead of those without).
//
// A creation that fails (a name the table lacks, a broken template, a template without a scene
// behaviour) is logged once: its entity gets `PrefabCreationFailed` and is never queued again, and
// the batch goes on with the next entity. The busy flag is cleared however a batch ends.

#include <memory>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/PrefabPools.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

// The entity's template could not be made; the factory leaves it alone.
struct PrefabCreationFailed {};

// A step that finishes (and later unwinds) an entity after its instance's behaviour was spawned.
class ISpawnerPostFactory {
public:
    virtual ~ISpawnerPostFactory() = default;
    virtual bool Accepts(World& world, Entity entity) = 0;
    virtual Platform::Task<> Spawn(World& world, Entity entity, AArchBehaviour& behaviour) = 0;
    virtual void Despawn(World& world, Entity entity) = 0;
};

// Marks a brain for release when the entity it serves is removed (the state machines register it).
class IBrainRelease {
public:
    virtual ~IBrainRelease() = default;
    virtual void MarkDestroyed(const EntityReference& brain) = 0;
};

class InstanceFactoryFeature final : public IGameExecuteFeature {
public:
    static constexpr int BatchSize = 256;
    // Added to the priority of an entity without a Parent.
    static constexpr float NoParentPenalty = 200000.0f;

    struct SpawnQueueElement {
        float Priority = 0.0f;
        std::string Prefab;
        EntityReference Entity;
    };

    InstanceFactoryFeature(IPrefabPool& pool, std::vector<std::shared_ptr<ISpawnerPostFactory>> postFactories,
                           const IPrefabProvider& prefabs, const Tolvar::ITime& time,
                           std::shared_ptr<IBrainRelease> brains = nullptr);
    ~InstanceFactoryFeature() override;

    void Execute(World& game) override;

    // Shared with the player start, which runs before the loop.
    static CommandBuffer& Buffer();

    bool IsCreating() const { return _isCreating; }
    const std::vector<SpawnQueueElement>& Queue() const { return _createList; }

private:
    void EnqueueInstantiation(World& game, Entity entity, const Prefab& prefab);
    Platform::Task<> ProcessCreateInstances(World& game);
    Platform::Task<> FinishCreatingInstance(World& game, EntityReference entity, std::string templateId);
    void MarkFailed(World& game, const EntityReference& entity, const std::string& templateId,
                    const std::string& reason);
    void Upgrade(World& game, Entity entity, const PrefabUpgrade& upgrade);
    void RemoveDead(World& game, Entity entity, const Dead& dead, const Prefab& prefab);
    void RemoveInstance(World& game, Entity entity, const std::string& templateId);

    std::vector<SpawnQueueElement> _createList;
    Platform::Vector3 _playerPosition{};
    bool _isCreating = false;
    IPrefabPool& _pool;
    std::vector<std::shared_ptr<ISpawnerPostFactory>> _postFactories;
    const IPrefabProvider& _prefabs;
    const Tolvar::ITime& _time;
    std::shared_ptr<IBrainRelease> _brains;
    std::vector<Entity> _scratch;
    // The running batch; destroying the feature ends it where it waits.
    Platform::Task<> _batch;
};

}  // namespace Ecs::Game
