/*
 * Creates, replaces and removes the pooled scene objects behind entities. Each tick refreshes the
 * player position, queues entities that still need an instance, handles upgrades and expired dead
 * entities, and starts a creation batch if none is running. The batch is a coroutine that may
 * suspend while the pool delivers an instance, so ticks continue around it and entity liveness is
 * checked again after a wait. The PrefabCreation marker ties the two sides together: while an
 * entity carries it, none of the three queries selects it. An upgrade destroys the old entity and
 * creates a new one, which then takes the ordinary creation path.
 */
#include "game/world/InstanceFactory.hpp"

#include <algorithm>

#include "app/ecs/Parent.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Pools.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game {

namespace {

// Built once and reused on later ticks. The three exclusions leave out entities that already have
// a view, are waiting for one, or have failed.
const QueryDescription& QueueingQuery() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<Prefab, Position>().WithNone<ArchBehaviourHandle, PrefabCreation, PrefabCreationFailed>();
        return q;
    }();
    return query;
}
const QueryDescription& UpgradingQuery() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<PrefabUpgrade>().WithNone<PrefabCreation>();
        return q;
    }();
    return query;
}
// Entities in the middle of creation are left out, so a dead one is removed only after its
// creation has finished or failed.
const QueryDescription& RemovingQuery() {
    static const QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<Dead, Prefab>().WithNone<PrefabCreation>();
        return q;
    }();
    return query;
}

int FrameCount() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().FrameCount : 0;
}

}  // namespace

InstanceFactoryFeature::InstanceFactoryFeature(IPrefabPool& pool,
                                               std::vector<std::shared_ptr<ISpawnerPostFactory>> postFactories,
                                               const IPrefabProvider& prefabs, const Tolvar::ITime& time,
                                               std::shared_ptr<IBrainRelease> brains)
    : _pool(pool),
      _postFactories(std::move(postFactories)),
      _prefabs(prefabs),
      _time(time),
      _brains(std::move(brains)) {
    _createList.reserve(32);
}

InstanceFactoryFeature::~InstanceFactoryFeature() = default;

// One buffer shared by its users. Commands recorded into it should be played back before control
// can pass to another user, as the creation step does by having no wait between recording and
// playback.
CommandBuffer& InstanceFactoryFeature::Buffer() {
    static CommandBuffer buffer(16);
    return buffer;
}

// When there is no player or it has no position, the last known position stays in use for
// priorities; it starts at the origin.
void InstanceFactoryFeature::Execute(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (!player.IsNull())
        if (const Position* position = game.TryGet<Position>(player)) _playerPosition = position->Vector;

    // Entities are gathered into a list before being touched, because the loops add components and
    // create or destroy entities, which must not happen while the world is being iterated. For the
    // same reason each one is checked again before use.
    _scratch.clear();
    game.GetEntities(QueueingQuery(), _scratch);
    for (const Entity entity : _scratch)
        if (game.IsAlive(entity)) EnqueueInstantiation(game, entity, game.Get<Prefab>(entity));

    _scratch.clear();
    game.GetEntities(UpgradingQuery(), _scratch);
    for (const Entity entity : _scratch)
        if (game.IsAlive(entity) && game.Has<PrefabUpgrade>(entity)) {
            // Copied, since Upgrade removes this component from the entity.
            const PrefabUpgrade upgrade = game.Get<PrefabUpgrade>(entity);
            Upgrade(game, entity, upgrade);
        }

    _scratch.clear();
    game.GetEntities(RemovingQuery(), _scratch);
    for (const Entity entity : _scratch)
        if (game.IsAlive(entity) && game.Has<Dead>(entity) && game.Has<Prefab>(entity)) {
            const Dead dead = game.Get<Dead>(entity);
            RemoveDead(game, entity, dead, game.Get<Prefab>(entity));
        }

    // Only one batch runs at a time. Replacing _batch is fine here because a cleared flag means
    // the previous batch has reached its end.
    if (!_isCreating && !_createList.empty()) {
        _batch = ProcessCreateInstances(game);
        _batch.Start();
    }
}

// The priority is the squared distance to the player at the moment of queueing and is not updated
// later. An offset of (3, 0, 4) gives 25 with a Parent and 200025 without one, so a parentless
// entity beside the player still waits behind parented ones up to about 447 units away.
void InstanceFactoryFeature::EnqueueInstantiation(World& game, Entity entity, const Prefab& prefab) {
    std::string id = prefab.Id;  // read before the add moves the entity's components
    const Platform::Vector3 d = game.Get<Position>(entity).Vector - _playerPosition;
    float priority = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!game.Has<Parent>(entity)) priority += NoParentPenalty;
    // The marker keeps the next tick from queueing the entity again. The queue stores a reference
    // instead of the bare entity so that its death in the meantime can be detected.
    game.Add(entity, PrefabCreation{});
    _createList.push_back({priority, std::move(id), game.Reference(entity)});
}

Platform::Task<> InstanceFactoryFeature::ProcessCreateInstances(World& game) {
    _isCreating = true;
    auto batch = Platform::ArrayPool<SpawnQueueElement>::Shared().Rent(BatchSize);
    // With 300 waiting, the queue is sorted, the nearest 256 are taken and 44 stay for a later
    // batch. With 100 waiting, all are taken in queue order, as sorting would not change who gets
    // in.
    const std::size_t size = std::min<std::size_t>(BatchSize, _createList.size());
    if (size == BatchSize)
        std::sort(_createList.begin(), _createList.end(),
                  [](const SpawnQueueElement& a, const SpawnQueueElement& b) { return a.Priority < b.Priority; });
    // The batch works on its own storage because ticks can append to _createList while the
    // coroutine is suspended, which may reallocate it.
    std::move(_createList.begin(), _createList.begin() + static_cast<std::ptrdiff_t>(size), batch.begin());
    _createList.erase(_createList.begin(), _createList.begin() + static_cast<std::ptrdiff_t>(size));

    for (std::size_t i = 0; i < size; ++i) {
        const EntityReference entity = batch[i].Entity;
        std::string templateId = std::move(batch[i].Prefab);
        std::string failure;
        // Exceptions are caught for each entity separately, so one broken template does not end
        // the batch for those after it.
        try {
            auto creation = FinishCreatingInstance(game, entity, templateId);
            co_await creation;
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (!failure.empty()) MarkFailed(game, entity, templateId, failure);
    }
    batch.Return();
    // Lets the next tick start another batch for whatever has queued up meanwhile.
    _isCreating = false;
}

// The error is logged even if the entity has died. For a living one, dropping the creation marker
// makes it eligible for upgrade and removal again, while the failure marker keeps it out of the
// creation queue.
void InstanceFactoryFeature::MarkFailed(World& game, const EntityReference& entity, const std::string& templateId,
                                        const std::string& reason) {
    Platform::Log::Error("Instance of \"" + templateId + "\" could not be created: " + reason);
    if (!game.IsAlive(entity)) return;
    if (game.Has<PrefabCreation>(entity.Entity)) game.Remove<PrefabCreation>(entity.Entity);
    game.Add(entity.Entity, PrefabCreationFailed{});
}

// The entity reference and the template id are taken by value so that they live in the coroutine's
// frame across its waits; the world is a reference and must outlive them.
Platform::Task<> InstanceFactoryFeature::FinishCreatingInstance(World& game, EntityReference entity,
                                                                std::string templateId) {
    if (!game.IsAlive(entity)) co_return;
    float yaw = 0.0f;
    if (const Angle* angle = game.TryGet<Angle>(entity.Entity)) yaw = angle->Value;
    const Platform::Quaternion rotation = Platform::Quaternion::Euler(Platform::Vector3{0.0f, yaw, 0.0f});
    const Platform::Vector3 position = game.Get<Position>(entity.Entity).Vector;

    InstanceRequest request = _pool.Spawn(templateId, position, rotation, true);
    Instance instance = co_await request;
    Platform::GameObject& object = instance.Require();
    // The entity may have been destroyed while the instance was being prepared; the unused object
    // then goes back to the pool.
    if (!game.IsAlive(entity)) {
        _pool.Despawn(templateId, object);
        co_return;
    }
    AArchBehaviour* behaviour = object.GetComponent<AArchBehaviour>();
    if (behaviour == nullptr) {
        // The instance cannot carry the entity; it stays where it was placed.
        throw std::runtime_error("the template has no scene behaviour on its root");
    }
    CommandBuffer& buffer = Buffer();
    behaviour->Spawn(buffer, entity.Entity);
    // Played back at once, so the post steps below see the recorded changes in the world.
    buffer.Playback(game);

    for (const auto& post : _postFactories) {
        // Checked before each step, because the previous one may have waited long enough for the
        // entity to die.
        if (!game.IsAlive(entity)) break;
        if (!post->Accepts(game, entity.Entity)) continue;
        auto step = post->Spawn(game, entity.Entity, *behaviour);
        co_await step;
    }
    if (game.IsAlive(entity) && game.Has<PrefabCreation>(entity.Entity)) game.Remove<PrefabCreation>(entity.Entity);
}

// Replaces the entity instead of changing its template in place: a new one is made at the same
// position, angle and parent, then the old one is removed. The queueing query has already run this
// tick, so the replacement is queued on a later one.
void InstanceFactoryFeature::Upgrade(World& game, Entity entity, const PrefabUpgrade& upgrade) {
    const std::string newId = upgrade.NewId;
    game.Remove<PrefabUpgrade>(entity);
    // The request is already removed at this point, so an unknown template id leaves the entity as
    // it was and is not tried again.
    if (!_prefabs.Has(newId)) return;
    const Angle* angle = game.TryGet<Angle>(entity);
    const Parent* held = game.TryGet<Parent>(entity);
    // Copied out because the pointer refers to component storage and the value is still needed
    // after Create.
    const Parent parent = held ? *held : Parent();
    const Entity created = game.Create(Prefab(newId), Position(game.Get<Position>(entity).Vector),
                                       Angle(angle ? angle->Value : 0.0f), parent);
    // A living parent that tracks its view is pointed at the replacement before the old entity
    // disappears.
    if (parent.Reference.IsAlive())
        if (ViewReference* view = game.TryGet<ViewReference>(parent.Reference.Entity))
            view->View = game.Reference(created);
    // Copied because RemoveInstance destroys the entity that holds the string.
    const std::string oldId = game.Get<Prefab>(entity).Id;
    RemoveInstance(game, entity, oldId);
}

void InstanceFactoryFeature::RemoveDead(World& game, Entity entity, const Dead& dead, const Prefab& prefab) {
    const double now = _time.Timestamp();
    const int frame = FrameCount();
    // Both limits must be exceeded, not just reached: death at time 10 and frame 100 with
    // durations 2 and 3 allows removal once the time is past 12 and the frame is at least 104. The
    // id is copied for the call since the component dies with the entity.
    if (now - dead.Timestamp > dead.Duration && frame - dead.Frame > dead.FrameDuration)
        RemoveInstance(game, entity, std::string(prefab.Id));
}

// The order matters: post steps unwind while the entity still has its components and behaviour,
// then the behaviour lets go and its object returns to the pool, and the entity is destroyed last.
// An entity that never got an instance skips the pool part.
void InstanceFactoryFeature::RemoveInstance(World& game, Entity entity, const std::string& templateId) {
    for (const auto& post : _postFactories)
        if (post->Accepts(game, entity)) post->Despawn(game, entity);
    AArchBehaviour* behaviour = nullptr;
    if (GameResources::TryGetArchBehaviour(game, entity, behaviour) && behaviour != nullptr) {
        Platform::GameObject& object = behaviour->GetGameObject();
        behaviour->Despawn(game, entity);
        _pool.Despawn(templateId, object);
    }
    // The brain release is optional; without one the brain reference is simply dropped with the
    // entity.
    if (const FsmReference* brain = game.TryGet<FsmReference>(entity); brain != nullptr && _brains)
        _brains->MarkDestroyed(brain->Value);
    game.Destroy(entity);
}

}  // namespace Ecs::Game
