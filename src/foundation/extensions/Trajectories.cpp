/*
 * Steps projectile paths under gravity, solves launch angles and computes lead-target velocities.
 * The time and trajectory loops feed each step's position and velocity into the next through one
 * shared integrator, which is created on first use. Aiming solves for the meeting time directly
 * and falls back to a random time when there is no solution.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/extensions/ProjectileUtilities.hpp"
#include "foundation/extensions/TrajectoryMath.hpp"
#include "platform/core/PhysicsSettings.hpp"
#include "platform/core/Random.hpp"

namespace Tolvar::Extensions {

namespace Mathf = Platform::Mathf;

// Gravity is captured here, so a later change of the physics setting reaches the integrator only
// after ResetIntegration.
HeunsIntegration::HeunsIntegration()
    : _gravity(Platform::PhysicsSettings::Gravity()), _gravityDoubled(Platform::PhysicsSettings::Gravity() * 2.0f) {}

void HeunsIntegration::Integrate(float delta, Vector3 currentPosition, Vector3 currentVelocity, Vector3& newPosition,
                                 Vector3& newVelocity) const {
    float h = delta * 0.5f;
    // Averages the velocities at both ends of the step, which is exact for constant gravity. From
    // rest with gravity -10 and delta 0.1, y changes by 0.05 * -1 = -0.05.
    newPosition = currentPosition + h * (currentVelocity + (currentVelocity + _gravity * delta));
    newVelocity = currentVelocity + h * _gravityDoubled;
}

namespace {
std::unique_ptr<IIntegration>& IntegrationSlot() {
    static std::unique_ptr<IIntegration> integration;
    return integration;
}
}  // namespace

const IIntegration& TrajectoryMath::Integration() {
    auto& slot = IntegrationSlot();
    if (!slot) slot = std::make_unique<HeunsIntegration>();
    return *slot;
}

// Destroys the previous integrator, so references obtained earlier from Integration become
// invalid.
void TrajectoryMath::ResetIntegration() { IntegrationSlot() = std::make_unique<HeunsIntegration>(); }

void TrajectoryMath::CalculateAngleToHitTarget(float bulletSpeed, Vector3 origin, Vector3 target,
                                               std::optional<float>& high, std::optional<float>& low) {
    float g = Platform::PhysicsSettings::Gravity().y;
    float v2 = bulletSpeed * bulletSpeed;
    float dx = target.x - origin.x, dz = target.z - origin.z;
    float x = std::sqrt(dx * dx + dz * dz);
    float y = target.y - origin.y;
    float d = v2 * v2 - g * (g * x * x - 2.0f * y * v2);
    // A negative discriminant means the target is out of reach. With speed 10, gravity -10 and
    // equal heights, distance 10 gives exactly 0 and distance 11 gives a negative value.
    if (d < 0.0f) {
        high.reset();
        low.reset();
        return;
    }
    float root = std::sqrt(d);
    high = std::atan2(v2 + root, g * x) * Mathf::Rad2Deg;
    low = std::atan2(v2 - root, g * x) * Mathf::Rad2Deg;
}

float TrajectoryMath::CalculateTimeToHitTarget(Vector3 origin, Vector3 velocity, float delta) {
    // Written as a negation so that NaN is refused too.
    if (!(delta > 0.0f)) throw std::invalid_argument("CalculateTimeToHitTarget needs a positive delta.");
    float time = 0.0f;
    Vector3 p = origin, v = velocity;
    while (time < 30.0f) {
        Vector3 np, nv;
        Integrate(delta, p, v, np, nv);
        time += delta;
        // Requires both falling and being below height 0, so a shot rising from below 0 keeps
        // going. The time returned is the end of the crossing step.
        if (np.y < p.y && np.y < 0.0f) return time;
        p = np;
        v = nv;
    }
    return 30.0f;
}

// Returns the index of the last point stored, not a count. The step that falls below targetHeight
// is not stored, and the shorter span limits the path.
int TrajectoryMath::CalculateTrajectory(std::span<Vector3> positions, std::span<Vector3> velocities, Vector3 origin,
                                        Vector3 velocity, float delta, float targetHeight) {
    if (positions.empty() || velocities.empty()) throw std::out_of_range("Index was outside the bounds of the array.");
    positions[0] = origin;
    velocities[0] = velocity;
    int n = static_cast<int>(std::min(positions.size(), velocities.size()));
    if (n < 2) return 0;
    int i = 0;
    for (;;) {
        Vector3 np, nv;
        Integrate(delta, positions[std::size_t(i)], velocities[std::size_t(i)], np, nv);
        if (np.y < positions[std::size_t(i)].y && np.y < targetHeight) return i;
        positions[std::size_t(i) + 1] = np;
        velocities[std::size_t(i) + 1] = nv;
        ++i;
        if (i == n - 1) return n - 1;
    }
}

bool ProjectileUtilities::PredictiveAim(Vector3 muzzlePosition, float projectileSpeed, Vector3 targetPosition,
                                        Vector3 targetVelocity, float gravity, Vector3& projectileVelocity) {
    Vector3 d = muzzlePosition - targetPosition;
    if (d.SqrMagnitude() < 9.9999994e-11f) {
        // Nearly coincident points give no usable direction, so a random one is taken and gravity
        // is ignored.
        projectileVelocity = projectileSpeed * (Platform::Random::Shared().Rotation() * Vector3::Forward());
        return true;
    }
    float dist = d.Magnitude();
    Vector3 dir = d.Normalized();
    float vs2 = targetVelocity.SqrMagnitude();
    float vs = std::sqrt(vs2);
    float cosTheta = Vector3::Dot(dir, targetVelocity.Normalized());
    float ps2 = projectileSpeed * projectileSpeed;
    bool valid = true;
    float t;
    // With equal speeds the quadratic term vanishes, leaving a linear equation that has a positive
    // solution only if the target is closing in.
    if (Mathf::Approximately(ps2, vs2)) {
        if (cosTheta > 0.0f) {
            t = 0.5f * dist / (vs * cosTheta);
        } else {
            valid = false;
            t = PredictiveAimWildGuessAtImpactTime();
        }
    } else {
        // Law of cosines for a meeting at time t: a*t*t + b*t - dist*dist = 0. A still target at
        // distance 10 and speed 5 gives a = 25, b = 0 and roots 2 and -2.
        float a = ps2 - vs2;
        float b = 2.0f * dist * vs * cosTheta;
        float disc = b * b + 4.0f * a * dist * dist;
        if (disc < 0.0f) {
            valid = false;
            t = PredictiveAimWildGuessAtImpactTime();
        } else {
            float root = std::sqrt(disc);
            float t0 = 0.5f * (-b + root) / a;
            float t1 = 0.5f * (-b - root) / a;
            // Prefers the earlier meeting, and takes the later root when the earlier one is not
            // positive.
            t = std::min(t0, t1);
            if (t < Mathf::Epsilon) t = std::max(t0, t1);
            if (t < Mathf::Epsilon) {
                valid = false;
                t = PredictiveAimWildGuessAtImpactTime();
            }
        }
    }
    // Follows from muzzle + velocity * t = target + targetVelocity * t, where d points from target
    // to muzzle.
    projectileVelocity = targetVelocity - d / t;
    // A guessed time gives a usable direction but an arbitrary length, so the speed is restored.
    if (!valid) projectileVelocity = projectileSpeed * projectileVelocity.Normalized();
    if (!Mathf::Approximately(gravity, 0.0f)) {
        Vector3 compensation{0.0f, -0.5f * gravity * t, 0.0f};
        if (compensation.Magnitude() > 0.5f * projectileSpeed)
            compensation = 0.5f * projectileSpeed * compensation.Normalized();
        // The compensation points down for positive gravity, so subtracting it raises the shot.
        projectileVelocity = projectileVelocity - compensation;
    }
    return valid;
}

float ProjectileUtilities::PredictiveAimWildGuessAtImpactTime() {
    return static_cast<float>(Platform::Random::Shared().Range(1, 5));
}

}  // namespace Tolvar::Extensions
