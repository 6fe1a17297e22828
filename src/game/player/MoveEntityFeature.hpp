#pragma once
// The simple kinematics of the game world, once a frame: countdowns count down, entities move by
// their velocity and turn towards where they move, and position and heading go to their transforms.
// Entities with a navigation agent (the player) are moved by the agent instead: they are neither
// integrated nor turned here, but their transform still follows their Position and Angle.
//
// A countdown completes in the frame in which less than one frame's time is left, not when it reaches
// zero: the saved countdowns and the state machines that wait for CountdownComplete rely on that
// timing. Main thread only; nothing allocates once the world's archetypes exist.

#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

class MoveEntityFeature final : public IGameExecuteFeature {
public:
    // Squared speeds below this keep the heading.
    static constexpr float HeadingThreshold = 0.025f;

    explicit MoveEntityFeature(std::shared_ptr<const Tolvar::ITime> time);

    // The five passes, in this order.
    void Execute(World& game) override;

    void DecreaseCountdownQuery(World& game);
    void ApplyVelocityToPositionQuery(World& game, float deltaTime);
    void VelocityToAngleQuery(World& game);
    void SynchronizeTransformPositionQuery(World& game);
    void SynchronizeTransformRotationQuery(World& game);

    void DecreaseCountdown(World& game, Entity entity, Countdown& countdown);
    static void ApplyVelocityToPosition(float deltaTime, Position& position, const Velocity& velocity);
    static void VelocityToAngle(const Velocity& velocity, Angle& angle);
    static void SynchronizeTransformPosition(const TransformHandle& transform, const Position& position);
    static void SynchronizeTransformRotation(const TransformHandle& transform, const Angle& angle);

private:
    std::shared_ptr<const Tolvar::ITime> _time;
    QueryDescription _countdown;
    QueryDescription _integration;
    QueryDescription _heading;
    QueryDescription _transformPosition;
    QueryDescription _transformRotation;
};

}  // namespace Ecs::Game
