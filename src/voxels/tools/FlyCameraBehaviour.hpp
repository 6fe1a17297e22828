// The free-flying camera of the voxel editing scenes: W A S D, Space and Left Control accelerate along
// the camera's own axes (Left Shift sprints), the mouse turns it (yaw about the world's up, pitch about
// its own right axis) while the pointer is captured, and damping slows it down. A press of the primary
// mouse button captures the pointer, Escape frees it. Main thread only.
#pragma once

#include <string>

#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace Voxels {

class FlyCameraBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "FlyCameraBehaviour"; }

    float _acceleration = 50.0f;
    float _accSprintMultiplier = 4.0f;
    float _lookSensitivity = 1.0f;
    float _dampingCoefficient = 5.0f;
    float _additionalMultiplier = 1.0f;
    float _additionalMultiplierIncrement = 0.5f;
    bool _focusOnEnable = false;
    Platform::Vector3 _velocity;

    float Speed() const { return _additionalMultiplier; }
    // The pointer captured (locked and hidden) or free.
    static bool Focused();
    static void SetFocused(bool focused);

    void DoSpeedControl(bool pressed, bool up, bool down);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One frame of `deltaTime` seconds (Update passes the frame's delta).
    void Step(float deltaTime);

private:
    void UpdateInput(float deltaTime);
};

}  // namespace Voxels
