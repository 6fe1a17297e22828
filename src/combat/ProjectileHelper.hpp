#pragma once
// Aiming and casts for projectiles that fly freely instead of homing: a line, sphere or box cast
// along a step into one shared buffer of five hits, the launch velocity that meets a moving or still
// target, and the landing point and flight time with or without gravity. Main thread only (the
// buffer is shared).

#include <array>
#include <cstdint>
#include <utility>

#include "app/ecs/EcsTypes.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace Ecs::Combat {

enum class ERaycastType : std::int32_t { LineCast = 0, BoxCast = 1, SphereCast = 2 };

struct RaycastData {
    ERaycastType RaycastType = ERaycastType::LineCast;
    Platform::Physics::QueryTriggerInteraction TriggerInteraction = Platform::Physics::QueryTriggerInteraction::Ignore;
    // The sphere's radius, the box's half size, and the cast distance of those two.
    float RaycastRadius = 0.0f;
    std::int32_t CollisionMask = Platform::Physics::PhysicsWorld::AllLayers;
};

struct ProjectileMovement {
    Platform::Vector3 Point{};
    float Time = 0.0f;
};

class ProjectileHelper {
public:
    ProjectileHelper() = delete;

    static constexpr float Gravity = 9.8f;
    static constexpr Platform::Vector3 GravityVector{0.0f, -9.8f, 0.0f};
    static std::array<Platform::Physics::RaycastHit, 5>& Collisions();

    // The hits that do not belong to `ignore` (null: every hit). A line cast takes `direction` as a
    // velocity per second over the frame's delta; ArgumentOutOfRangeException for another type.
    static int Raycast(Platform::Vector3 position, Platform::Vector3 direction, const RaycastData& data,
                       const Platform::GameObject* ignore, float deltaTime,
                       const Platform::Physics::PhysicsWorld& physics);
    // On the current physics world over the current frame's delta (no world: no hits).
    static int Raycast(Platform::Vector3 position, Platform::Vector3 direction, const RaycastData& data,
                       const Platform::GameObject* ignore);
    static int GetCountExcludingIgnoredObject(int count, const std::array<Platform::Physics::RaycastHit, 5>& hits,
                                              const Platform::GameObject* ignore);

    static Platform::Vector3 GetProjectileVelocity(World& game, Entity target, Platform::Vector3 projectilePosition,
                                                   float speed, bool hasGravity);
    static Platform::Vector3 GetProjectileVelocity(Platform::Vector3 destination, Platform::Vector3 projectilePosition,
                                                   float speed, bool hasGravity);
    static Platform::Vector3 GetAgentVelocity(World& game, Entity target);

    static ProjectileMovement CalculateProjectileMovementData(World& game, Platform::Vector3 initialPosition,
                                                              Platform::Vector3 projectileVelocity, Entity target,
                                                              Platform::Vector3 targetPosition, float speedMultiplier,
                                                              bool hasGravity);
    // Steps of 1 / the target frame rate until the fall reaches the target's height.
    static ProjectileMovement SimulateProjectileWithGravityMovement(Platform::Vector3 initialPosition,
                                                                    Platform::Vector3 targetPosition,
                                                                    Platform::Vector3 projectileVelocity,
                                                                    float speedMultiplier, int targetFrameRate = 60);
};

}  // namespace Ecs::Combat
