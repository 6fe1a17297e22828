// Half-line with an origin and a unit direction (normalized on construction).
#pragma once

#include "platform/core/Vector3.hpp"

namespace Platform {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(Vector3 _origin, Vector3 _direction) : origin(_origin), direction(_direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
