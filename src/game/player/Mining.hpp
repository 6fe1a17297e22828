#pragma once
// Spent resources and killed agents turn into loot.
// - MiningHelper rolls a list of possible drops and makes one flying pickup entity for all that was
//   rolled (a bag of items, a 3D icon, ballistic physics and its spawn time); pick-up movement later
//   flies it to the player. Experience drops as a pickup of its own.
// - MineResourceFeature watches entities whose Alive flag the damage code cleared: a static resource
//   drops its current stage's items and experience, plays the stage's block animation and destroy
//   sound, and gets the stage's health back for the next stage, or Dead after the last one; a killed
//   agent drops its rewards once. Pickups without an instance get their template named after their
//   first item.
// A bag weighs each item's unit weight times its quantity, so the carry limit counts what is carried.
// Main thread only. The per-frame steps allocate nothing; a drop rents its array from the shared pool.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Sounds {
class SoundContext;
}

namespace Ecs::Game {

class ParticlesContext;

// The clock's Timestamp when a pickup was made.
struct PickUpSpawnTimeTag {};
using PickUpSpawnTime = Boxed<double, PickUpSpawnTimeTag>;

class MiningHelper {
public:
    MiningHelper(std::shared_ptr<const GameConstants> constants, World& game, std::shared_ptr<const Tolvar::ITime> time,
                 std::shared_ptr<const IGameDatabase> database);

    void CreateItems(std::span<const BlockResource> resources, Platform::Vector3 position);
    // Rolls the first `resourcesLength` entries; makes at most one pickup.
    void CreateItems(std::span<const BlockResource> resources, int resourcesLength, Platform::Vector3 position);
    // One weightless pickup when `experience` is at least 0.1.
    void CreateExperience(double experience, Platform::Vector3 position);
    // The pickup for a filled array the new bag then owns.
    void CreateItem(std::span<BagItem> items, int itemsLength, float weight, Platform::Vector3 position);

    // Launch velocity for a unit direction: horizontal parts scaled, vertical part offset.
    static Platform::Vector3 GetVelocity(Platform::Vector3 direction, const PickUpBlockPhysicsSettings& settings);

private:
    std::shared_ptr<const GameConstants> _constants;
    World& _game;
    std::shared_ptr<const Tolvar::ITime> _time;
    std::shared_ptr<const IGameDatabase> _database;
};

class MineResourceFeature final : public IGameExecuteFeature {
public:
    // Dead entities stay this long (and the target frame rate's count of frames) before removal.
    static constexpr float DeadDuration = 3.0f;

    // particles, sound and analytics may be null (a scene without them drops loot silently).
    MineResourceFeature(std::shared_ptr<const IGameDatabase> database, Platform::Weak<ParticlesContext> particles,
                        std::shared_ptr<const Tolvar::ITime> time, std::shared_ptr<MiningHelper> mining,
                        std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                        std::shared_ptr<Analytics::ILocationAnalytics> analytics);

    void Execute(World& game) override;

    void DestroyBlockIfItIsNotAlive(World& game, Entity entity);
    void DestroyEntityIfItIsNotAlive(World& game, Entity entity);
    static void CreateIcon3DPrefab(World& game, Entity entity, const Icon3D& icon);

private:
    Dead MakeDead() const;
    void PlaySound(const SoundEventId& id);

    std::shared_ptr<const IGameDatabase> _database;
    Platform::Weak<ParticlesContext> _particles;
    std::shared_ptr<const Tolvar::ITime> _time;
    std::shared_ptr<MiningHelper> _mining;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Analytics::ILocationAnalytics> _analytics;
    QueryDescription _blocks;
    QueryDescription _entities;
    QueryDescription _icons;
};

}  // namespace Ecs::Game
