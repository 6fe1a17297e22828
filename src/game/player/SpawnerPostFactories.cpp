/*
 * Completes the entities a spawner has produced and unwinds them at removal. Both factories accept
 * an entity with AgentId, so an agent passes through both: the first gives it its stats and
 * transform handle, the second takes care of its respawn. At removal the second factory follows
 * the entity's reference back to its spawner, finds the record by template, and puts a new entry
 * into the pending-spawn queue shared with SpawnerFeature. That queue must stay in ascending time
 * order, so each insertion sorts it again.
 */
#include "game/player/SpawnerPostFactories.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/player/ResourceStages.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

// The template a spent resource leaves behind, by the resource's template.
std::string_view RemainsOf(std::string_view resource) {
    // An empty view means that nothing is left behind. The results view string literals, so they
    // outlive any change to the entity.
    if (resource == "Resource.Oak") return "Remains.Stump";
    if (resource == "Resource.Rock" || resource == "Resource.Iron") return "Remains.Rubble";
    return {};
}

}  // namespace

bool AgentSpawnerPostFactory::Accepts(World& world, Entity entity) { return world.Has<AgentId>(entity); }

Platform::Task<> AgentSpawnerPostFactory::Spawn(World& world, Entity entity, AArchBehaviour& behaviour) {
    const Agent& agent = _database.GetAgent(world.Get<AgentId>(entity));
    // The slot holds the transform weakly, so it does not keep the object alive; the slot itself
    // stays until Despawn frees it.
    const TransformHandle transform = GameResources::Transforms().Add(
        TransformSlot{Platform::Weak<Platform::Transform>::From(&behaviour.GetTransform())});
    world.Add(entity, Health{agent.Health, agent.Health});
    world.Add(entity, Alive{true});
    world.Add(entity, DamageApplied{0.0, 0.0f});
    world.Add(entity, LifestealApplied{0.0});
    world.Add(entity, Catchable{});
    world.Add(entity, SpeedParamters{agent.Speed, agent.SpeedVigilant, agent.SpeedPursuit});
    world.Add(entity, AttackParameters{agent.AttackPower, agent.AttackDuration, agent.AttackRadius});
    // Tag and zero countdown go together: the agent starts with no wait pending.
    world.Add(entity, CountdownComplete{});
    world.Add(entity, Countdown{0.0f, 0.0f});
    world.Add(entity, transform);
    co_return;
}

void AgentSpawnerPostFactory::Despawn(World& world, Entity entity) {
    const TransformHandle* transform = world.TryGet<TransformHandle>(entity);
    if (!transform) return;
    // The slot goes first, because the pointer reads the component that the next line removes. A
    // second call finds no handle and does nothing.
    GameResources::Transforms().Remove(*transform);
    world.Remove<TransformHandle>(entity);
}

bool ResourceSpawnerPostFactory::Accepts(World& world, Entity entity) {
    return world.Has<AgentId>(entity) || world.Has<StaticResource>(entity);
}

Platform::Task<> ResourceSpawnerPostFactory::Spawn(World& world, Entity entity, AArchBehaviour&) {
    const BlockAnimationHandle* handle = world.TryGet<BlockAnimationHandle>(entity);
    if (!handle) co_return;
    const BlockAnimationSlot* slot = GameResources::BlockAnimations().TryGet(*handle);
    auto* animation = slot ? dynamic_cast<BlockAnimationBehaviour*>(slot->Value.Get()) : nullptr;
    if (!animation) co_return;
    // The reset comes before the BlockId test, so an instance whose entity already has its block
    // is still rewound.
    animation->Clear();
    if (auto* tree = animation->GetGameObject().GetComponent<TreeBehaviour>()) tree->Rewind();
    if (world.Has<BlockId>(entity)) co_return;
    if (animation->Animations.empty()) throw std::out_of_range("The resource's block animation has no animations");
    const BlockId block = animation->Animations.front().Block;
    const Block& record = _database.GetBlock(block);
    if (record.Resources.empty()) throw std::out_of_range("The block " + block.ToString() + " has no resources");
    world.Add(entity, block);
    world.Add(entity, ItemId(record.Resources.front().Id));
}

void ResourceSpawnerPostFactory::Despawn(World& world, Entity entity) {
    const EntityReference* parent = world.TryGet<EntityReference>(entity);
    // With its spawner gone, the entity leaves neither remains nor a respawn.
    if (!parent || !world.IsAlive(*parent)) return;
    const Entity spawner = parent->Entity;
    const SpawnRecord& record = world.Get<Spawner>(spawner).Get(world.Get<Prefab>(entity));
    // Only a spent resource leaves remains: an agent's body just goes. Its own angle, so no draw
    // from the shared random source moves the recorded runs.
    const std::string_view remains = RemainsOf(record.Prefab.Id);
    if (world.Has<StaticResource>(entity) && !remains.empty()) {
        const Position position = world.Get<Position>(entity);
        const Angle* angle = world.TryGet<Angle>(entity);
        world.Create(position, angle ? *angle : Angle(), Prefab(std::string(remains)),
                     Remains{world.Reference(spawner), world.Get<SceneUid>(entity)});
    }
    // A cooldown of 30 at clock 100 gives 130, and 0 is due at once. A negative cooldown gives
    // Never, the lowest float, which sorts to the front of the queue.
    const float timestamp =
        record.Cooldown < 0.0f ? SpawnEntry::Never : _time->RealtimeSinceStartup() + record.Cooldown;
    std::vector<SpawnEntry>& queue = *world.Get<SpawnQueue>(spawner).Reference;
    queue.push_back(SpawnEntry{record.Prefab, world.Get<SceneUid>(entity), timestamp});
    // Adding 120 to 90, 130 gives 90, 120, 130; entries with equal times keep the order in which
    // they were queued.
    if (queue.size() > 1)
        std::stable_sort(queue.begin(), queue.end(),
                         [](const SpawnEntry& a, const SpawnEntry& b) { return a.Timestamp < b.Timestamp; });
    if (world.Has<CountdownComplete>(spawner)) world.Remove<CountdownComplete>(spawner);
}

}  // namespace Ecs::Game
