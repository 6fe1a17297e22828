/*
 * Carries loot pickups from their fall to the player's bag. Each frame, pickups that are old
 * enough, near enough and light enough start a tweened flight, the others fall or slide, and what
 * has landed in the meantime is stored. A landing only collects items in _pickedUpItems and their
 * weight in _arrivedWeight; the end of Execute, or LandFlying, moves them into the containers.
 * Flights use pooled BoxedEntity records that tween callbacks hold by pointer, so a record must
 * stay at its address until its flight ends.
 */
#include "game/player/PickUpMoveFeature.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/game/UiButtons.hpp"
#include "audio/SoundContext.hpp"
#include "game/player/Mining.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

namespace {

// Bags up to this weight are taken even when the player is over the limit, which lets weightless
// experience through.
constexpr float NeverRefusedWeight = 0.1f;
constexpr std::size_t ReservedCapacity = 16;
constexpr float Gravity = PickUpMoveFeature::Gravity;

// The free flight of one pickup.
inline void Fall(float deltaTime, Platform::Vector2 friction, PickUpPhysics& physics, Velocity& velocity,
                 Position& position) {
    // Moves with the speed left by the previous frame and changes the speed afterwards.
    position.Vector += velocity.Vector * deltaTime;
    if (!physics.OnFloor) {
        // Rests 0.1 above the floor. MiningHelper aims its drops at the same height, so the two
        // values must change together.
        const float floor = physics.MinimumHeight + 0.1f;
        if (position.Vector.y > floor) {
            velocity.Vector.y -= Gravity * deltaTime;
            return;
        }
        position.Vector.y = std::max(position.Vector.y, floor);
        physics.OnFloor = true;
    }
    // Applied once per call whatever the frame's length, from the landing frame on. With a
    // friction of 0.85 a flat speed of 2 becomes 1.7, then 1.445.
    velocity.Vector.x *= friction.x;
    velocity.Vector.z *= friction.x;
    // Turns the falling speed into a rise: -4 with a friction of 0.5 becomes 2. Gravity no longer
    // acts once OnFloor is set, so the pickup doesn't sink again.
    velocity.Vector.y = std::abs(velocity.Vector.y * friction.y);
}

}  // namespace

PickUpMoveFeature::PickUpMoveFeature(std::shared_ptr<const GameConstants> constants,
                                     std::shared_ptr<const IGameDatabase> database,
                                     std::shared_ptr<const Tolvar::ITime> time, std::shared_ptr<IPrefabPool> pool,
                                     std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                                     std::shared_ptr<const PlayerCharacteristics> characteristics,
                                     std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> analytics,
                                     std::shared_ptr<ILootDrawer> lootDrawer)
    : _constants(std::move(constants)),
      _database(std::move(database)),
      _time(std::move(time)),
      _pool(std::move(pool)),
      _stackManipulator(std::move(stackManipulator)),
      _characteristics(std::move(characteristics)),
      _analytics(std::move(analytics)),
      _lootDrawer(std::move(lootDrawer)) {
    _owned.reserve(ReservedCapacity);
    _reserved.reserve(ReservedCapacity);
    _flying.reserve(ReservedCapacity);
    _pickedUpItems.reserve(ReservedCapacity);
    _announcements.reserve(ReservedCapacity);
    // _owned keeps the records alive, while _reserved lists the free ones. Each record has its own
    // allocation, so growing _owned doesn't move those that callbacks point to.
    for (std::size_t i = 0; i < ReservedCapacity; ++i) {
        _owned.push_back(std::make_unique<BoxedEntity>());
        _reserved.push_back(_owned.back().get());
    }
    // Pickups in flight don't match, because starting a flight removes PickUpPhysics and Velocity;
    // otherwise the fall and the tween would both write Position.
    _free.WithAll<PickUpPhysics, Velocity, Position>().WithNone<Dead>();
    _waiting.WithAll<PickUpPhysics, Position, Bag, PickUpSpawnTime, Velocity>().WithNone<PickUpTween>();
}

PickUpMoveFeature::~PickUpMoveFeature() {
    // The flights' callbacks point at this feature: stop them before it goes.
    if (Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current())
        for (BoxedEntity* boxed : _flying) runner->Kill(boxed->Tween);
}

void PickUpMoveFeature::Execute(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (player == Entity::Null) return;
    _playerPosition = game.Get<Position>(player).Vector;
    // The container is looked up until it is found and then kept. The run that finds it ends here,
    // so pickups begin to move one frame later.
    if (!_container) {
        if (const ContainerHandle* handle = game.TryGet<ContainerHandle>(player))
            if (const ContainerSlot* slot = GameResources::Containers().TryGet(*handle)) _container = slot->Value;
        return;
    }
    CallMovePickUpItemsToPlayerQuery(game, player);
    const float deltaTime = _time->Delta();
    const Platform::Vector2 friction = _constants->PickUpBlockPhysics.Friction;
    game.ForEach<PickUpPhysics, Velocity, Position>(
        _free, [deltaTime, friction](PickUpPhysics& physics, Velocity& velocity, Position& position) {
            Fall(deltaTime, friction, physics, velocity, position);
        });
    // Runs after the queries, so it also stores what landed during this run when there is no tween
    // runner.
    ProcessPickedUpItemsToPlayer();
    Announce();
}

void PickUpMoveFeature::Announce() {
    // Counted in frame time: a headless run's frames pass faster than the wall clock.
    if (_announceWait > 0.0f) _announceWait -= _time->Delta();
    if (_announcements.empty() || _announceWait > 0.0f) return;
    // One message is shown per gap, so three queued items take three turns. An item leaves the
    // queue even when there is no UI world to show it, which keeps the queue from growing.
    _announceWait = AnnouncementGap;
    const ItemId id = _announcements.front();
    _announcements.erase(_announcements.begin());
    if (World* ui = Ecs::Quendle::QuendleContext::Static())
        GameExtensions::ShowItem(*ui, GameExtensions::Localization(id), Convert<IconId>(id));
}

void PickUpMoveFeature::CallMovePickUpItemsToPlayerQuery(World& game, Entity playerEntity) {
    const Angle* angle = game.TryGet<Angle>(playerEntity);
    const Platform::Quaternion rotation = angle ? angle->ToQuaternion() : Platform::Quaternion::Identity();
    // A point 0.33 behind the player and 1 above their feet, turned with their heading. It is
    // refreshed every run, so flights already under way follow a moving player.
    _backpackPosition = _playerPosition + rotation * Platform::Vector3{0.0f, 0.0f, -0.33f} + Platform::Vector3::Up();
    // With a Weight of 50 and a multiplier of 1.2 the limit is 60. With 40 stored, 8 in flight and
    // 4 just arrived, 8 remain: a bag of 8 still fits and one of 10 is refused.
    double availableWeight = _characteristics->Get(ECharacteristic::Weight).Amount *
                                 _characteristics->Get(ECharacteristic::WeightMultiplier).Amount -
                             _stackManipulator->Weight(_container->View());
    // What is on its way to the bag counts too, and so does what arrived and is stored only at the end
    // of this run: otherwise a second bag would slip past the limit in the frame after a landing.
    for (const BoxedEntity* boxed : _flying) availableWeight -= boxed->Weight;
    availableWeight -= _arrivedWeight;
    const double now = _time->Timestamp();
    const double delay = _constants->PickUpDelay;
    const Platform::Vector3 player = _playerPosition;
    game.ForEach<PickUpPhysics, Position, Bag, PickUpSpawnTime>(
        _waiting, [&](Entity entity, PickUpPhysics& physics, Position& position, Bag& bag, PickUpSpawnTime& spawned) {
            // Most pickups wait: the cheap tests come first.
            if (now - spawned.Value < delay || (position.Vector - player).SqrMagnitude() > DistanceSquared) return;
            MovePickUpItemsToPlayer(game, entity, physics, position, bag, spawned, now, availableWeight);
        });
}

void PickUpMoveFeature::MovePickUpItemsToPlayer(World& game, Entity entity, const PickUpPhysics& physics,
                                                const Position& at, const Bag& bag, const PickUpSpawnTime& spawned,
                                                double now, double& availableWeight) {
    // Repeats the query's tests of age and distance, so the method keeps the same rules when
    // called directly.
    if (now - spawned.Value < _constants->PickUpDelay) return;
    const Platform::Vector3 position = at.Vector;
    if ((position - _playerPosition).SqrMagnitude() > DistanceSquared) return;
    // A refused bag keeps its components and goes on lying there, so it is tried again each frame
    // until there is room or the player walks away.
    if (bag.Weight > NeverRefusedWeight && availableWeight - bag.Weight < 0.0) {
        Tolvar::UiButtons::TooMuchToHandle(true);
        return;
    }
    // Lowers the caller's running total, so several bags that start in one frame share the same
    // free weight.
    availableWeight -= bag.Weight;
    BoxedEntity* boxed = Rent(game.Reference(entity), position);
    boxed->Weight = bag.Weight;
    // PickUpSpeed is used as a time: 0.5 with a physics weight of 0.1 gives 0.52 s. This must be
    // read before Remove, which deletes the physics component and moves the entity, leaving the
    // references passed in stale.
    const float duration = _constants->PickUpSpeed + physics.Weight * 0.2f;
    // Takes the entity out of both queries. Bag and Prefab stay, because the landing needs them to
    // hand over the items and return the instance to the pool.
    game.Remove<PickUpPhysics, Icon3D, Velocity, PickUpSpawnTime>(entity);
    Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
    if (runner == nullptr) {
        // Without a tween runner nothing would ever finish the flight: it lands at once.
        game.Add(entity, PickUpTween{});
        OnValueChanged(game, *boxed, 1.0f);
        OnPickedUp(game, *boxed);
        return;
    }
    World* world = &game;
    // The callbacks keep raw pointers to this feature, the world and the record. The world must
    // therefore outlive the flight, and whoever ends a flight early has to kill its tween first.
    Platform::Tweening::TweenRef tween =
        runner->To(0.0f, 1.0f, duration, [this, world, boxed](float value) { OnValueChanged(*world, *boxed, value); });
    tween.OnComplete([this, world, boxed] { OnPickedUp(*world, *boxed); });
    boxed->Tween = tween.Handle();
    _flying.push_back(boxed);
    game.Add(entity, PickUpTween{tween.Handle()});
}

void PickUpMoveFeature::OnValueChanged(World& game, BoxedEntity& boxed, float value) {
    // The entity may have been destroyed during the flight; the tween then runs on without
    // touching anything.
    if (!game.IsAlive(boxed.Reference)) return;
    const float c = std::clamp(value, 0.0f, 1.0f);
    const Platform::Vector3 s = boxed.Source;
    const Platform::Vector3 b = _backpackPosition;
    // The flat position blends linearly and reaches the backpack at 1, while the height follows
    // its own formula. From a start height of 0 to a backpack at 1 with a curve value of 1,
    // progress 0.5 gives 0.5 * (1 - 0.5 + 0.5) = 0.5, and progress 1 gives 1 * (0 + 0.5) = 0.5.
    const float k = _constants->PickUpVerticalCurve.Evaluate(value);
    // The arc rides on the start height, as the flight always has.
    const float y = s.y + c * ((b.y - (s.y + c * (b.y - s.y))) + 0.5f) * k;
    game.Get<Position>(boxed.Reference.Entity).Vector = {s.x + c * (b.x - s.x), y, s.z + c * (b.z - s.z)};
}

void PickUpMoveFeature::OnPickedUp(World& game, BoxedEntity& boxed) {
    // Copied out because Return frees the record for the next flight. Returning it before the
    // alive test also frees the record of an entity that died on the way.
    const EntityReference reference = boxed.Reference;
    const float weight = boxed.Weight;
    Return(&boxed);
    if (!game.IsAlive(reference)) return;
    // The weight has just left _flying with the record, so it is counted here until the items are
    // stored.
    _arrivedWeight += weight;
    const Entity entity = reference.Entity;
    Bag& bag = game.Get<Bag>(entity);
    Ecs::Sounds::SoundContext* sound = Ecs::Sounds::SoundContext::Current();
    for (const BagItem& entry : bag.Items()) {
        _pickedUpItems.push_back(entry);
        const Item& item = _database->GetItem(entry.Id);
        _lootDrawer->Draw(entry);
        if (sound) sound->Play(item.SoundId);
        // One message widget: a second important item of the same pickup waits for its turn.
        if (item.IsImportant) _announcements.push_back(entry.Id);
    }
    // The entries were copied into _pickedUpItems above, so the bag can now give up its array.
    bag.Dispose();
    AArchBehaviour* behaviour = nullptr;
    if (const Prefab* prefab = game.TryGet<Prefab>(entity);
        prefab && GameResources::TryGetArchBehaviour(game, entity, behaviour) && behaviour) {
        // A copy, because the pool needs the name after the behaviour's Despawn has worked on the
        // entity that holds the component.
        const std::string templateId = prefab->Id;
        Platform::GameObject& object = behaviour->GetGameObject();
        behaviour->Despawn(game, entity);
        _pool->Despawn(templateId, object);
    }
    game.Destroy(entity);
}

// Ends every flight at once instead of waiting for the tweens. OnPickedUp takes the record out of
// _flying, which is what ends the loop. Each tween is killed first, so it can't call back later
// with a record that serves another pickup.
void PickUpMoveFeature::LandFlying(World& game) {
    Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
    while (!_flying.empty()) {
        BoxedEntity* boxed = _flying.back();
        if (runner) runner->Kill(boxed->Tween);
        OnPickedUp(game, *boxed);
    }
    // Without a known container the items stay in _pickedUpItems, and the next run that has one
    // stores them.
    if (_container) ProcessPickedUpItemsToPlayer();
}

void PickUpMoveFeature::ProcessPickedUpItemsToPlayer() {
    if (_pickedUpItems.empty()) return;
    for (const BagItem& entry : _pickedUpItems) Store(entry);
    _pickedUpItems.clear();
    // Cleared together with the list: what went into the bag is now part of the container's own
    // weight and would otherwise count twice.
    _arrivedWeight = 0.0;
}

void PickUpMoveFeature::Store(const BagItem& entry) {
    const Item& item = _database->GetItem(entry.Id);
    // Containers take whole units, so 3.7 stores 3. Quantities too large for an int are capped
    // instead of overflowing.
    const int quantity = Platform::Mathf::SaturateToInt(std::trunc(entry.Quantity));
    if (_analytics) _analytics->TryAddFreeCurrency(entry.Id, quantity);
    if (quantity <= 0) return;
    int left = quantity;
    // Items that can't be dropped skip the bag and go straight to the base storage. Of 10
    // droppable units with room for 6 in the bag, the other 4 go on to the storage, and what
    // neither takes is logged.
    if (item.CanBeDropped) left = _container->PutAny(*_stackManipulator, entry.Id, left).NotPlaced;
    // A full bag hands the rest to the storage rather than lose it.
    if (left > 0 && GameResources::BaseContainer())
        left = GameResources::BaseContainer()->PutAny(*_stackManipulator, entry.Id, left).NotPlaced;
    if (left > 0) Platform::Log::Warning(fmt::format("No room for {} of {} picked up", left, entry.Id.ToString()));
}

void PickUpMoveFeature::ApplyVelocityAndGravity(float deltaTime, PickUpPhysics& physics, Velocity& velocity,
                                                Position& position) const {
    // The same step Execute applies to falling pickups, for a single one.
    Fall(deltaTime, _constants->PickUpBlockPhysics.Friction, physics, velocity, position);
}

BoxedEntity* PickUpMoveFeature::Rent(EntityReference reference, Platform::Vector3 position) {
    // More flights than the reserved 16 are allowed: the pool grows by one record and keeps it for
    // later.
    if (_reserved.empty()) {
        _owned.push_back(std::make_unique<BoxedEntity>());
        _reserved.push_back(_owned.back().get());
    }
    BoxedEntity* boxed = _reserved.back();
    _reserved.pop_back();
    boxed->Reference = reference;
    boxed->Source = position;
    // Records are reused, so the weight and tween of the previous flight are cleared here.
    boxed->Weight = 0.0f;
    boxed->Tween = {};
    return boxed;
}

void PickUpMoveFeature::Return(BoxedEntity* boxed) {
    // A pickup that landed at once without a tween runner was never in _flying, so not finding it
    // is normal.
    if (auto it = std::find(_flying.begin(), _flying.end(), boxed); it != _flying.end()) _flying.erase(it);
    _reserved.push_back(boxed);
}

}  // namespace Ecs::Game
