#pragma once
// Pickups fly to the player. A pickup first flies on its own (launch velocity, gravity, landing, floor
// friction); once it is PickUpDelay old, within 5 units of the player and the player can still carry
// it, a tween flies it on a curved path to a point behind the player's back. On arrival its items are
// announced (loot label, item sound), its instance goes back to the pool, the entity is destroyed, and
// at the next run the items are stored: in the player's bag, or in the base storage for items that
// cannot be dropped. A pickup that does not fit raises the HUD's "too much to handle" flag instead.
//
// The carry limit counts the bag, and the pickups already flying to it. What the bag cannot take goes
// to the base storage; what neither can take is logged (never dropped silently).
// Main thread only. A steady frame allocates nothing: the tween targets are reused from a stack and the
// collected items go through one reused list; starting a flight makes its tween and two callbacks.

#include <memory>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/player/ILootDrawer.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/PrefabPools.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Tolvar::Trade::Analytics {
class CurrencyBalanceAnalytics;
}

namespace Ecs::Game {

class InventoryContainer;

// The running flight of a pickup.
struct PickUpTween {
    Platform::Tweening::TweenHandle Handle;
};

// What a flight tween carries: the pickup and where its flight began.
class BoxedEntity {
public:
    EntityReference Reference;
    Platform::Vector3 Source{};
    float Weight = 0.0f;  // the bag's weight, counted against the carry limit while it flies
    Platform::Tweening::TweenHandle Tween;
};

class PickUpMoveFeature final : public IGameExecuteFeature {
public:
    static constexpr float DistanceSquared = 25.0f;
    static constexpr float Gravity = 9.8f;
    // The HUD shows one important item at a time: the next one this long after the previous.
    static constexpr float AnnouncementGap = 1.5f;

    // analytics may be null.
    PickUpMoveFeature(std::shared_ptr<const GameConstants> constants, std::shared_ptr<const IGameDatabase> database,
                      std::shared_ptr<const Tolvar::ITime> time, std::shared_ptr<IPrefabPool> pool,
                      std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                      std::shared_ptr<const PlayerCharacteristics> characteristics,
                      std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> analytics,
                      std::shared_ptr<ILootDrawer> lootDrawer);
    ~PickUpMoveFeature() override;
    PickUpMoveFeature(const PickUpMoveFeature&) = delete;
    PickUpMoveFeature& operator=(const PickUpMoveFeature&) = delete;

    void Execute(World& game) override;

    void ApplyVelocityAndGravity(float deltaTime, PickUpPhysics& physics, Velocity& velocity, Position& position) const;
    void CallMovePickUpItemsToPlayerQuery(World& game, Entity playerEntity);
    void OnValueChanged(World& game, BoxedEntity& boxed, float value);
    void OnPickedUp(World& game, BoxedEntity& boxed);
    void ProcessPickedUpItemsToPlayer();
    // Ends every flight at once and stores what arrived: a save then holds the pickups' items in the
    // bag or storage they were flying to, announced as any arrival is.
    void LandFlying(World& game);

    // Pickups flying to the player now.
    int Flying() const { return static_cast<int>(_flying.size()); }

private:
    void MovePickUpItemsToPlayer(World& game, Entity entity, const PickUpPhysics& physics, const Position& at,
                                 const Bag& bag, const PickUpSpawnTime& spawned, double now, double& availableWeight);
    BoxedEntity* Rent(EntityReference reference, Platform::Vector3 position);
    void Return(BoxedEntity* boxed);
    void Store(const BagItem& entry);
    void Announce();

    std::vector<std::unique_ptr<BoxedEntity>> _owned;
    std::vector<BoxedEntity*> _reserved;
    std::vector<BoxedEntity*> _flying;
    Platform::Vector3 _playerPosition{};
    Platform::Vector3 _backpackPosition{};
    std::shared_ptr<InventoryContainer> _container;
    std::vector<BagItem> _pickedUpItems;
    // The weight of bags that arrived and wait in _pickedUpItems to be stored at the next run.
    double _arrivedWeight = 0.0;
    // Important items that arrived and still wait for their turn on the HUD, first come first.
    std::vector<ItemId> _announcements;
    float _announceWait = 0.0f;  // until the next may show

    std::shared_ptr<const GameConstants> _constants;
    std::shared_ptr<const IGameDatabase> _database;
    std::shared_ptr<const Tolvar::ITime> _time;
    std::shared_ptr<IPrefabPool> _pool;
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stackManipulator;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> _analytics;
    std::shared_ptr<ILootDrawer> _lootDrawer;
    QueryDescription _free;
    QueryDescription _waiting;
};

}  // namespace Ecs::Game
