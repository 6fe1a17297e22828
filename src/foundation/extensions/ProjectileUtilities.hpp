#pragma once
// Lead-target aiming: the launch velocity that meets a target moving at constant velocity.
//
// Random draws come from the engine's shared source (main thread). Nothing allocates.

#include "platform/core/Vector3.hpp"

namespace Tolvar::Extensions {

class ProjectileUtilities {
public:
    // True when a real intercept time was found; `projectileVelocity` is usable either way. `gravity` is the
    // strength of a downward acceleration (0: none); the shot is lifted by at most half the speed.
    static bool PredictiveAim(Platform::Vector3 muzzlePosition, float projectileSpeed, Platform::Vector3 targetPosition,
                              Platform::Vector3 targetVelocity, float gravity, Platform::Vector3& projectileVelocity);
    // 1, 2, 3 or 4 seconds, uniformly.
    static float PredictiveAimWildGuessAtImpactTime();
};

}  // namespace Tolvar::Extensions
