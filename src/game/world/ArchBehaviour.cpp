/*
 * Ties scene behaviours to entities and back. The loading handler finds the root object, whose
 * Initialize records one entity per listed behaviour into a single buffer, plays the buffer back
 * and then rewrites each behaviour's agent. Spawn may therefore see a provisional entity id, while
 * Despawn reads the world and needs the real one.
 */
#include "game/world/ArchBehaviour.hpp"

#include <stdexcept>

#include "game/world/GameResources.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game {

void AArchBehaviour::Spawn(CommandBuffer& buffer, Entity entity) {
    auto self = Platform::Weak<AArchBehaviour>::From(this);
    buffer.Add(entity, GameResources::ArchBehaviours().Add(ArchBehaviourSlot{self}));
    // Only scene objects (entities made in this buffer) carry the id the saves find them by.
    if (entity.Id < 0) buffer.Add(entity, SceneUid{_sceneUid, 0});
    for (const auto& sub : _subs) sub->Spawn(buffer, entity, *this);
    // For an entity made in this buffer the id is still negative here; Initialize replaces it
    // after playback.
    _agent = entity;
}

void AArchBehaviour::Despawn(World& world, Entity entity) {
    for (const auto& sub : _subs) sub->Despawn(world, entity, *this);
    _agent = Entity::Null;
    // The slot is freed through the handle stored on the entity, so this read must come before the
    // component is removed.
    GameResources::ArchBehaviours().Remove(world.Get<ArchBehaviourHandle>(entity));
    world.Remove<ArchBehaviourHandle>(entity);
}

Platform::Task<> RootBehaviour::Initialize(World& game) {
    CommandBuffer buffer(64);
    std::vector<std::pair<AArchBehaviour*, Entity>> spawned;
    spawned.reserve(_behaviours.size());
    for (const auto& weak : _behaviours) {
        AArchBehaviour* behaviour = weak.Get();
        // Thrown before Playback, so none of the buffered entities reaches the world.
        if (!behaviour) throw Platform::MissingReferenceError("A behaviour listed by the scene root is missing");
        const Entity entity = buffer.Create();
        behaviour->Spawn(buffer, entity);
        spawned.emplace_back(behaviour, entity);
    }
    buffer.Playback(game);
    // The buffered ids mean nothing after playback: the behaviours name their real entities.
    for (auto& [behaviour, entity] : spawned) behaviour->_agent = buffer.Resolve(entity);
    co_await Platform::NextFrame();
}

RootBehaviour& GameSceneHandler::GetRoot(LoadSceneProgress& progress, std::span<Platform::GameObject* const> roots) {
    // Four roots give steps of 0.25, so progress reads 0, 0.25, 0.5 and 0.75 during the search; an
    // empty list skips the division and ends in the throw below.
    const float step = roots.empty() ? 0.0f : 1.0f / static_cast<float>(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        progress.SetProgress(static_cast<float>(i) * step);
        if (roots[i] && roots[i]->GetName() == "Root") {
            RootBehaviour* root = roots[i]->GetComponent<RootBehaviour>();
            if (!root) throw std::runtime_error("The root object 'Root' has no RootBehaviour!");
            return *root;
        }
    }
    throw std::runtime_error("There are should be element with name 'Root'!");
}

Platform::Task<> GameSceneHandler::OnGameSceneLoaded(LoadSceneProgress& progress,
                                                     std::span<Platform::GameObject* const> roots) {
    RootBehaviour& root = GetRoot(progress, roots);
    progress.SetProgress(1.0f);
    auto initialize = root.Initialize(_game);
    co_await initialize;
}

}  // namespace Ecs::Game
