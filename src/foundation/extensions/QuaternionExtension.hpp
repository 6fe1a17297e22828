/*
 * Composes a rotation with a turn about one axis, or rotates an offset lying along one axis.
 * Right, Up and Forward serve as X, Y and Z.
 */
#pragma once
// Turns about a rotation's own axes and offsets along them. Pure; nothing allocates.

#include "platform/core/Quaternion.hpp"

namespace Tolvar::Extensions {

using Platform::Quaternion;
using Platform::Vector3;

struct QuaternionExtension {
    // The turn stands on the right of the product, so it acts in the rotation's own frame;
    // swapping the operands would turn about the outer axes.
    static Quaternion RotateX(Quaternion self, float angle) {
        return self * Quaternion::AngleAxis(angle, Vector3::Right());
    }
    static Quaternion RotateY(Quaternion self, float angle) {
        return self * Quaternion::AngleAxis(angle, Vector3::Up());
    }
    static Quaternion RotateZ(Quaternion self, float angle) {
        return self * Quaternion::AngleAxis(angle, Vector3::Forward());
    }
    static Vector3 OffsetX(Quaternion self, float value) { return self * Vector3(value, 0.0f, 0.0f); }
    static Vector3 OffsetY(Quaternion self, float value) { return self * Vector3(0.0f, value, 0.0f); }
    static Vector3 OffsetZ(Quaternion self, float value) { return self * Vector3(0.0f, 0.0f, value); }
};

}  // namespace Tolvar::Extensions
