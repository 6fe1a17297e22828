/*
 * Turns a projectile's position and velocity into hits, a launch velocity or a predicted landing.
 * Casts write into one static buffer and return a count, so a caller reads the hits before the
 * next cast overwrites them. Aiming reads the target's Velocity and Position from the game world
 * and leaves the solving to PredictiveAim. Landing prediction starts from a launch velocity: with
 * gravity it steps the fall, without gravity it crosses the two ground paths and divides distance
 * by speed. Apart from the hit buffer, nothing is kept between calls.
 */
#include "combat/ProjectileHelper.hpp"

#include <cmath>
#include <string>

#include "foundation/extensions/ProjectileUtilities.hpp"
#include "foundation/extensions/Vector3Extension.hpp"
#include "game/world/GameComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Ecs::Combat {

namespace {

using Platform::Vector3;

// The cast's own message, as the casts' callers log it.
class RaycastTypeException final : public Platform::ArgumentOutOfRangeException {
public:
    explicit RaycastTypeException(const std::string& value)
        : ArgumentOutOfRangeException("RaycastType", value, "RaycastType '" + value + "' not processed!") {}
};

// A multiplier within 0.01 of zero leaves the time as it is, which avoids dividing by almost
// nothing. Otherwise a faster shot arrives sooner: 3 seconds at multiplier 2 become 1.5.
float ByMultiplier(float time, float speedMultiplier) {
    return std::abs(speedMultiplier) < 0.01f ? time : time / speedMultiplier;
}

}  // namespace

// The array is built on the first call and lives until the program ends; casts fill it from the
// front and never clear it, so entries past the last cast's count are stale.
std::array<Platform::Physics::RaycastHit, 5>& ProjectileHelper::Collisions() {
    static std::array<Platform::Physics::RaycastHit, 5> hits;
    return hits;
}

int ProjectileHelper::Raycast(Vector3 position, Vector3 direction, const RaycastData& data,
                              const Platform::GameObject* ignore, float deltaTime,
                              const Platform::Physics::PhysicsWorld& physics) {
    const float length = direction.Magnitude();
    // A direction shorter than 1e-5 becomes the zero vector instead of being divided by its tiny
    // length.
    const Vector3 dir = length > 1e-5f ? direction / length : Vector3{};
    auto& hits = Collisions();
    int count = 0;
    switch (data.RaycastType) {
        case ERaycastType::LineCast:
            // The only cast whose reach depends on speed and frame time: a velocity of 20 units
            // per second over 0.02 seconds checks 0.4 units ahead.
            count =
                physics.Raycast(position, dir, hits, length * deltaTime, data.CollisionMask, data.TriggerInteraction);
            break;
        case ERaycastType::SphereCast:
            count = physics.SphereCast(position, data.RaycastRadius, dir, hits, data.RaycastRadius, data.CollisionMask,
                                       data.TriggerInteraction);
            break;
        case ERaycastType::BoxCast: {
            const float r = data.RaycastRadius;
            count =
                physics.BoxCast(position, Vector3{r, r, r}, dir, hits, r, data.CollisionMask, data.TriggerInteraction);
            break;
        }
        default: {
            const std::string value = std::to_string(static_cast<int>(data.RaycastType));
            throw RaycastTypeException(value);
        }
    }
    return GetCountExcludingIgnoredObject(count, hits, ignore);
}

int ProjectileHelper::Raycast(Vector3 position, Vector3 direction, const RaycastData& data,
                              const Platform::GameObject* ignore) {
    const Platform::Physics::PhysicsWorld* physics = Platform::Physics::PhysicsWorld::Current();
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    if (physics == nullptr) return 0;
    // Without a player loop the delta is zero, so a line cast gets no length; sphere and box casts
    // do not use the delta and keep their reach.
    return Raycast(position, direction, data, ignore, loop ? loop->Time().DeltaTime : 0.0f, *physics);
}

// Only counts: the ignored object's hits stay in the buffer between the others. With three hits of
// which the second is ignored the result is 2, yet the kept hits sit at indices 0 and 2, so the
// result is not an index limit.
int ProjectileHelper::GetCountExcludingIgnoredObject(int count,
                                                     const std::array<Platform::Physics::RaycastHit, 5>& hits,
                                                     const Platform::GameObject* ignore) {
    if (ignore == nullptr) return count;
    int kept = 0;
    // The second bound keeps a count larger than the buffer from reading past its five entries.
    for (int i = 0; i < count && i < static_cast<int>(hits.size()); ++i)
        if (hits[static_cast<std::size_t>(i)].GetGameObject() != ignore) ++kept;
    return kept;
}

Vector3 ProjectileHelper::GetAgentVelocity(World& game, Entity target) {
    return game.Get<Game::Velocity>(target).Vector;
}

Vector3 ProjectileHelper::GetProjectileVelocity(World& game, Entity target, Vector3 projectilePosition, float speed,
                                                bool hasGravity) {
    const Vector3 targetVelocity = GetAgentVelocity(game, target);
    Vector3 aim = game.Get<Game::Position>(target).Vector;
    // A straight shot aims two units above the target's Position; an arcing one aims at the
    // Position itself.
    if (!hasGravity) aim += Vector3{0, 2, 0};
    Vector3 velocity{};
    Tolvar::Extensions::ProjectileUtilities::PredictiveAim(projectilePosition, speed, aim, targetVelocity,
                                                           hasGravity ? Gravity : 0.0f, velocity);
    return velocity;
}

// The fixed-point form: zero target velocity means no lead, and the destination is used exactly as
// given, without the two-unit lift of the entity form.
Vector3 ProjectileHelper::GetProjectileVelocity(Vector3 destination, Vector3 projectilePosition, float speed,
                                                bool hasGravity) {
    Vector3 velocity{};
    Tolvar::Extensions::ProjectileUtilities::PredictiveAim(projectilePosition, speed, destination, Vector3{},
                                                           hasGravity ? Gravity : 0.0f, velocity);
    return velocity;
}

ProjectileMovement ProjectileHelper::SimulateProjectileWithGravityMovement(Vector3 initialPosition,
                                                                           Vector3 targetPosition,
                                                                           Vector3 projectileVelocity,
                                                                           float speedMultiplier, int targetFrameRate) {
    // A start at or below the target's height has nothing to fall through, so it lands at once
    // under its own x and z with time 0. The negated test also sends a NaN height here.
    if (!(initialPosition.y > targetPosition.y))
        return {Vector3{initialPosition.x, targetPosition.y, initialPosition.z}, 0.0f};
    const float dt = 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60);
    Vector3 position = initialPosition;
    Vector3 fall{};
    float time = 0.0f;
    // A rising shot that never comes down would loop for ever: a minute of flight is the most.
    for (int steps = 0; position.y > targetPosition.y && steps < 60 * 60 * 10; ++steps) {
        // Fall speed is updated before the position, so the first step already drops. With no
        // launch velocity, a 1 unit drop at 60 steps per second takes 27 steps, or 0.45 seconds;
        // the small overshoot in height is removed by returning the target's y.
        fall += GravityVector * dt;
        position += (fall + projectileVelocity) * dt;
        time += dt;
    }
    return {Vector3{position.x, targetPosition.y, position.z}, ByMultiplier(time, speedMultiplier)};
}

ProjectileMovement ProjectileHelper::CalculateProjectileMovementData(World& game, Vector3 initialPosition,
                                                                     Vector3 projectileVelocity, Entity target,
                                                                     Vector3 targetPosition, float speedMultiplier,
                                                                     bool hasGravity) {
    // The simulation reads neither the target entity nor its velocity, so a moving target changes
    // the landing only in the branch below.
    if (hasGravity)
        return SimulateProjectileWithGravityMovement(initialPosition, targetPosition, projectileVelocity,
                                                     speedMultiplier);
    Vector3 destination = targetPosition;
    const Vector3 v = GetAgentVelocity(game, target);
    // Compares the squared speed, so a target slower than about 0.32 units per second counts as
    // standing and the given target position is kept.
    if (v.SqrMagnitude() > 0.1f) {
        const Vector3 a1{initialPosition.x, 0, initialPosition.z};
        const Vector3 a2{initialPosition.x + projectileVelocity.x, 0, initialPosition.z + projectileVelocity.z};
        const Vector3 b1{targetPosition.x, 0, targetPosition.z};
        Vector3 meet;
        // Both paths are flattened to y = 0 before crossing. When no crossing is found, the
        // destination stays at the target position.
        if (Tolvar::Extensions::Vector3Extension::LineLineIntersection(a1, a2, b1, b1 + v, meet)) {
            destination.x = meet.x;
            destination.z = meet.z;
        }
    }
    const float speed = projectileVelocity.Magnitude();
    // The distance includes the height difference. From (0, 3, 0) to a meeting point at (4, 0, 0)
    // it is 5, so speed 10 gives 0.5 seconds, and a multiplier of 2 then makes it 0.25. A shot
    // with no speed reports 0 instead of dividing by zero.
    const float time = speed > 0.0f ? (destination - initialPosition).Magnitude() / speed : 0.0f;
    return {Vector3{destination.x, targetPosition.y, destination.z}, ByMultiplier(time, speedMultiplier)};
}

}  // namespace Ecs::Combat
