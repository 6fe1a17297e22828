#pragma once
// Ballistics under constant gravity: one integration step, launch angles, time to fall, sampled paths.
//
// Gravity is the engine's (Platform::PhysicsSettings): the integrator reads it once, when it is made;
// CalculateAngleToHitTarget reads it at every call. Main thread only; CalculateTrajectory writes into the
// caller's arrays and allocates nothing.

#include <memory>
#include <optional>
#include <span>

#include "platform/core/Vector3.hpp"

namespace Tolvar::Extensions {

using Platform::Vector3;

class IIntegration {
public:
    virtual ~IIntegration() = default;
    virtual void Integrate(float delta, Vector3 currentPosition, Vector3 currentVelocity, Vector3& newPosition,
                           Vector3& newVelocity) const = 0;
};

// Heun's method: exact for constant acceleration.
class HeunsIntegration final : public IIntegration {
public:
    HeunsIntegration();
    void Integrate(float delta, Vector3 currentPosition, Vector3 currentVelocity, Vector3& newPosition,
                   Vector3& newVelocity) const override;

private:
    Vector3 _gravity;
    Vector3 _gravityDoubled;
};

struct TrajectoryMath {
    // Made on first use from the gravity of that moment.
    static const IIntegration& Integration();
    // Remakes the integrator from the current gravity (tests that change gravity).
    static void ResetIntegration();

    static void Integrate(float delta, Vector3 currentPosition, Vector3 currentVelocity, Vector3& newPosition,
                          Vector3& newVelocity) {
        Integration().Integrate(delta, currentPosition, currentVelocity, newPosition, newVelocity);
    }
    // Launch angles in degrees; both empty when the target is out of reach.
    static void CalculateAngleToHitTarget(float bulletSpeed, Vector3 origin, Vector3 target, std::optional<float>& high,
                                          std::optional<float>& low);
    // Seconds until the body, falling, is below height 0; 30 at most. Throws std::invalid_argument for a
    // delta that is not positive (the step loop would never end).
    static float CalculateTimeToHitTarget(Vector3 origin, Vector3 velocity, float delta);
    // Fills both arrays from index 0; returns the index of the last sample written. Throws std::out_of_range
    // for an empty array.
    static int CalculateTrajectory(std::span<Vector3> positions, std::span<Vector3> velocities, Vector3 origin,
                                   Vector3 velocity, float delta, float targetHeight = 0.0f);
};

}  // namespace Tolvar::Extensions
