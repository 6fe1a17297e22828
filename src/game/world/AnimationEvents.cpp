/*
 * Links scene objects to entities on spawn and undoes it on despawn. The receiver registers its
 * event list and animator in shared pools and gives the agent the handles; clips then append names
 * through ExecuteEvent. The waypoint part attaches a world-space route instead.
 */
#include "game/world/AnimationEvents.hpp"

#include "game/world/GameResources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

AnimationEventsReceiverBehaviour::AnimationEventsReceiverBehaviour()
    : _animationEvents(std::make_shared<std::vector<std::string>>()) {
    _animationEvents->reserve(8);
}

void AnimationEventsReceiverBehaviour::Spawn(CommandBuffer& buffer, Entity agent) {
    // The pool entry shares ownership of this very list, so names pushed later by ExecuteEvent
    // show up through the agent's handle.
    buffer.Add(agent, GameResources::AnimationEvents().Add({_animationEvents}));
    auto* animator = GetGameObject().GetComponent<Platform::Render::Animator>();
    buffer.Add(agent, GameResources::Animators().Add({Platform::Weak<Platform::Render::Animator>::From(animator)}));
}

void AnimationEventsReceiverBehaviour::Despawn(World& world, Entity agent) {
    // Pool entries go first, because the handles that locate them are read from the components
    // removed below.
    GameResources::AnimationEvents().Remove(world.Get<AnimationEventsHandle>(agent));
    GameResources::Animators().Remove(world.Get<AnimatorHandle>(agent));
    world.Remove<AnimationEventsHandle, AnimatorHandle>(agent);
    _animationEvents->clear();
}

void AnimationEventsReceiverBehaviour::ExecuteEvent(const std::string& key) {
    // Adding precedes the size check, so a 33rd unread name is dropped along with the 32 before
    // it.
    _animationEvents->push_back(key);
    // Names nobody read for this long are stale: the list starts over.
    if (_animationEvents->size() > MaximumEvents) _animationEvents->clear();
}

void AnimationEventsReceiverSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    _behavior->Spawn(buffer, entity);
}

void AnimationEventsReceiverSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    _behavior->Despawn(world, entity);
}

std::vector<Waypoint> WaypointBehaviour::GetPath() const {
    const Platform::Matrix4x4 matrix = GetTransform().GetLocalToWorldMatrix();
    std::vector<Waypoint> path;
    path.reserve(Path.size());
    for (const Waypoint& point : Path) path.push_back({matrix.MultiplyPoint3x4(point.Position), point.PauseTime});
    return path;
}

void WaypointSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    // An empty path still yields a non-null pointer. Moving the object after this leaves the route
    // where it was.
    if (!_cache) _cache = std::make_shared<const std::vector<Waypoint>>(_waypoint->GetPath());
    buffer.Add(entity, Waypoints{_cache});
}

void WaypointSub::Despawn(World& world, Entity entity, AArchBehaviour&) { world.Remove<Waypoints>(entity); }

}  // namespace Ecs::Game
