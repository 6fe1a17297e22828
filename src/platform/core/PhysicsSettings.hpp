// Process-wide physics settings read by code below the physics library (trajectory maths).
//
// Gravity defaults to (0, -9.81, 0); the physics library and tests may change it. Main thread only.
#pragma once

#include "platform/core/Vector3.hpp"

namespace Platform {

struct PhysicsSettings {
    static constexpr Vector3 DefaultGravity{0.0f, -9.81f, 0.0f};
    static Vector3 Gravity() { return _gravity; }
    static void SetGravity(Vector3 gravity) { _gravity = gravity; }

private:
    static inline Vector3 _gravity = DefaultGravity;
};

}  // namespace Platform
