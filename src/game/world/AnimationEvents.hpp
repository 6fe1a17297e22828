#pragma once
// Two small scene-object parts. The animation-event receiver collects the names of the animation
// events an agent's clips fire, for the state machines to read and clear each tick (more than 32
// unread names empty the list). The waypoint route turns the authored local path into world
// coordinates once, at its part's first spawn, and every later spawn shares that one array.

#include <memory>
#include <string>
#include <vector>

#include "game/world/ArchBehaviour.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/render/EngineComponents.hpp"

namespace Ecs::Game {

class AnimationEventsReceiverBehaviour final : public Platform::Behaviour,
                                               public Platform::Render::IAnimationEventReceiver {
public:
    static constexpr std::size_t MaximumEvents = 32;

    AnimationEventsReceiverBehaviour();
    std::string TypeName() const override { return "AnimationEventsReceiverBehaviour"; }

    void Spawn(CommandBuffer& buffer, Entity agent);
    void Despawn(World& world, Entity agent);
    void ExecuteEvent(const std::string& key) override;

    const std::vector<std::string>& Events() const { return *_animationEvents; }

private:
    std::shared_ptr<std::vector<std::string>> _animationEvents;
};

class AnimationEventsReceiverSub final : public ASub {
public:
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    Platform::Weak<AnimationEventsReceiverBehaviour> _behavior;
};

struct Waypoint {
    Platform::Vector3 Position{};
    float PauseTime = 0.0f;
    friend bool operator==(const Waypoint&, const Waypoint&) = default;
};

// The waypoint list component: a patrol path in world space.
struct Waypoints {
    std::shared_ptr<const std::vector<Waypoint>> Value;
};

class WaypointBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "WaypointBehaviour"; }
    // The path through the object's current local-to-world matrix.
    std::vector<Waypoint> GetPath() const;
    std::vector<Waypoint> Path;  // local space
};

class WaypointSub final : public ASub {
public:
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    Platform::Weak<WaypointBehaviour> _waypoint;

private:
    std::shared_ptr<const std::vector<Waypoint>> _cache;
};

}  // namespace Ecs::Game
