/*
 * Runs five queries one after another each frame, each handing its entities to a small per-entity
 * step. Positions and headings are updated before the two transform passes, so the scene shows
 * this frame's movement and not the last one's. The steps share no state besides the components
 * and the clock.
 */
#include "game/player/MoveEntityFeature.hpp"

#include <algorithm>

#include "game/world/GameExtensions.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

MoveEntityFeature::MoveEntityFeature(std::shared_ptr<const Tolvar::ITime> time) : _time(std::move(time)) {
    // Leaving out CountdownComplete keeps a finished countdown from being processed, and marked, a
    // second time.
    _countdown.WithAll<Countdown>().WithNone<CountdownComplete>();
    _integration.WithAll<Position, Velocity>().WithNone<NavAgent>();
    _heading.WithAll<Velocity, Angle>().WithNone<NavAgent>();
    _transformPosition.WithAll<TransformHandle, Position>();
    _transformRotation.WithAll<TransformHandle, Angle>();
}

void MoveEntityFeature::Execute(World& game) {
    DecreaseCountdownQuery(game);
    ApplyVelocityToPositionQuery(game, _time->Delta());
    VelocityToAngleQuery(game);
    SynchronizeTransformPositionQuery(game);
    SynchronizeTransformRotationQuery(game);
}

void MoveEntityFeature::DecreaseCountdownQuery(World& game) {
    // Adding CountdownComplete moves the entity mid-pass; the world visits each entity once regardless.
    game.ForEach<Countdown>(_countdown,
                            [&](Entity entity, Countdown& countdown) { DecreaseCountdown(game, entity, countdown); });
}

void MoveEntityFeature::ApplyVelocityToPositionQuery(World& game, float deltaTime) {
    game.ForEach<Position, Velocity>(_integration, [deltaTime](Position& position, Velocity& velocity) {
        ApplyVelocityToPosition(deltaTime, position, velocity);
    });
}

void MoveEntityFeature::VelocityToAngleQuery(World& game) {
    game.ForEach<Velocity, Angle>(_heading, [](Velocity& velocity, Angle& angle) { VelocityToAngle(velocity, angle); });
}

void MoveEntityFeature::SynchronizeTransformPositionQuery(World& game) {
    game.ForEach<TransformHandle, Position>(_transformPosition, [](TransformHandle& transform, Position& position) {
        SynchronizeTransformPosition(transform, position);
    });
}

void MoveEntityFeature::SynchronizeTransformRotationQuery(World& game) {
    game.ForEach<TransformHandle, Angle>(_transformRotation, [](TransformHandle& transform, Angle& angle) {
        SynchronizeTransformRotation(transform, angle);
    });
}

void MoveEntityFeature::DecreaseCountdown(World& game, Entity entity, Countdown& countdown) {
    const float deltaTime = _time->Delta();
    countdown.Duration = std::max(countdown.Duration - deltaTime, 0.0f);
    // With frames of 0.02 s, a Duration of 0.05 goes to 0.03 and then to 0.01, which is below
    // 0.02, so it completes in the second frame. A frame of zero length completes nothing, since 0
    // is not below 0. Duration is written before Add, which moves the entity and its components.
    if (countdown.Duration < _time->Delta()) game.Add(entity, CountdownComplete{});
}

void MoveEntityFeature::ApplyVelocityToPosition(float deltaTime, Position& position, const Velocity& velocity) {
    position.Vector += velocity.Vector * deltaTime;
}

void MoveEntityFeature::VelocityToAngle(const Velocity& velocity, Angle& angle) {
    // The limit applies to the squared length, so it is a speed of about 0.16. Below it the
    // direction is mostly noise, and an entity at rest keeps its last heading.
    if (velocity.Vector.SqrMagnitude() < HeadingThreshold) return;
    angle.Value = Platform::Quaternion::LookRotation(velocity.Vector).EulerAngles().y;
}

void MoveEntityFeature::SynchronizeTransformPosition(const TransformHandle& transform, const Position& position) {
    // A handle without a slot, or a slot whose transform is gone, is skipped; the entity itself
    // stays as it is.
    const TransformSlot* slot = GameResources::Transforms().TryGet(transform);
    Platform::Transform* target = slot ? slot->Value.Get() : nullptr;
    if (target) target->SetPosition(position.Vector);
}

void MoveEntityFeature::SynchronizeTransformRotation(const TransformHandle& transform, const Angle& angle) {
    const TransformSlot* slot = GameResources::Transforms().TryGet(transform);
    Platform::Transform* target = slot ? slot->Value.Get() : nullptr;
    // Replaces the whole local rotation, so any tilt about x or z is cleared. Unlike the position,
    // the heading is relative to the parent.
    if (target) target->SetLocalRotation(Platform::Quaternion::Euler(0.0f, angle.Value, 0.0f));
}

}  // namespace Ecs::Game
