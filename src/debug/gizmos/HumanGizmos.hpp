// Stick figures of a person in five fixed poses, drawn as gizmo lines with a head sphere, so developers
// see where and how a character would stand, sleep, act or pick something up.
#pragma once

#include <vector>

#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Transform.hpp"

namespace Tolvar::Extensions::HumanGizmos {

// Points in the figure's own space (metres, y up, standing on y = 0), read in pairs: one bone each.
struct HumanSnapshot {
    HumanSnapshot(std::vector<Platform::Vector3> pose, Platform::Vector3 head) : Pose(std::move(pose)), Head(head) {}
    std::vector<Platform::Vector3> Pose;
    Platform::Vector3 Head;
};

// 21 bones each: the legs of side A (negative x when standing) and side B from the hips centre, the
// spine to the upper chest, the side-A arm, the neck and head chain, the side-B arm.
struct HumanSnapshots {
    static const HumanSnapshot& Sleeping();
    static const HumanSnapshot& PickingUpFromFloor();
    static const HumanSnapshot& Act();
    static const HumanSnapshot& Staying();
    static const HumanSnapshot& Pose();
};

inline constexpr float HeadRadius = 0.175f;

struct HumanGizmo {
    // The bones through the matrix, then the head sphere (its radius not scaled), in the current colour.
    static void DrawPose(const Platform::Matrix4x4& localToWorldMatrix, const HumanSnapshot& snapshot);
    static void DrawTPoseAt(const Platform::Transform& target);
    static void DrawStayAt(const Platform::Transform& target);
    static void DrawSleeping(const Platform::Transform& target);
    static void DrawAct(const Platform::Transform& target);
    static void DrawPickUpFromFloor(const Platform::Transform& target);
};

// The handle-drawing twin: it has no drawing of its own yet, so every form draws nothing.
struct HumanHandles {
    static Platform::Matrix4x4 GetMatrix(Platform::Vector3 position, Platform::Quaternion orientation);
    static void DrawPose(const Platform::Matrix4x4& localToWorldMatrix, const HumanSnapshot& snapshot);
    static void DrawTPoseAt(const Platform::Transform& target);
    static void DrawTPoseAt(Platform::Vector3 position, Platform::Quaternion orientation);
    static void DrawStayAt(const Platform::Transform& target);
    static void DrawStayAt(Platform::Vector3 position, Platform::Quaternion orientation);
    static void DrawSleeping(const Platform::Transform& target);
    static void DrawSleeping(Platform::Vector3 position, Platform::Quaternion orientation);
    static void DrawAct(const Platform::Transform& target);
    static void DrawAct(Platform::Vector3 position, Platform::Quaternion orientation);
    static void DrawPickUpFromFloor(const Platform::Transform& target);
    static void DrawPickUpFromFloor(Platform::Vector3 position, Platform::Quaternion orientation);
};

}  // namespace Tolvar::Extensions::HumanGizmos
