/*
 * Moves a camera by a velocity that input feeds and damping drains. Update passes the frame time
 * to Step, which reads the keys and mouse only while the pointer is captured, but damps and moves
 * in either case, so a released camera glides to a halt.
 */
#include "voxels/tools/FlyCameraBehaviour.hpp"

#include <algorithm>

#include "platform/core/Input.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/scene/GameObject.hpp"

namespace Voxels {

using Platform::InputState;
using Platform::KeyCode;
using Platform::Vector3;

bool FlyCameraBehaviour::Focused() { return InputState::Current().CursorLocked(); }

void FlyCameraBehaviour::SetFocused(bool focused) { InputState::Current().SetCursorLocked(focused); }

void FlyCameraBehaviour::DoSpeedControl(bool pressed, bool up, bool down) {
    if (!pressed) return;
    _additionalMultiplier += _additionalMultiplierIncrement * (static_cast<float>(up) - static_cast<float>(down));
    // The factor never falls below 1: a step down from 1.0 gives 0.5 and is raised back.
    _additionalMultiplier = std::max(_additionalMultiplier, 1.0f);
}

void FlyCameraBehaviour::OnEnable() {
    if (_focusOnEnable) SetFocused(true);
}

// A disabled camera no longer gets the updates in which it listens for Escape, so the pointer is
// freed here.
void FlyCameraBehaviour::OnDisable() { SetFocused(false); }

void FlyCameraBehaviour::Update() {
    Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    Step(loop != nullptr ? loop->Time().DeltaTime : 0.0f);
}

void FlyCameraBehaviour::Step(float deltaTime) {
    // The capturing click takes the other branch, so steering starts with the next step.
    if (Focused())
        UpdateInput(deltaTime);
    else if (InputState::Current().GetMouseButtonDown(Platform::MouseButton::Left))
        SetFocused(true);
    // At damping 5, a 0.02 s frame removes a tenth of the velocity. A 0.5 s frame would give 2.5
    // and reverse the motion; the clamp makes it a full stop.
    const float t = std::clamp(_dampingCoefficient * deltaTime, 0.0f, 1.0f);
    _velocity = _velocity + (Vector3::Zero() - _velocity) * t;
    Platform::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + _velocity * deltaTime);
}

void FlyCameraBehaviour::UpdateInput(float deltaTime) {
    const InputState& input = InputState::Current();
    Platform::Transform& transform = GetTransform();
    Vector3 direction;
    if (input.GetKey(KeyCode::W)) direction = direction + Vector3::Forward();
    if (input.GetKey(KeyCode::S)) direction = direction + Vector3::Back();
    if (input.GetKey(KeyCode::D)) direction = direction + Vector3::Right();
    if (input.GetKey(KeyCode::A)) direction = direction + Vector3::Left();
    if (input.GetKey(KeyCode::Space)) direction = direction + Vector3::Up();
    if (input.GetKey(KeyCode::LeftControl)) direction = direction + Vector3::Down();
    // Diagonals accelerate no faster than a single key, and opposite keys cancel to zero, which
    // must not be normalized.
    direction = direction.Magnitude() > 1e-5f ? direction.Normalized() : Vector3::Zero();
    Vector3 acceleration = transform.GetLocalToWorldMatrix().MultiplyVector(direction);
    float a = _acceleration;
    if (input.GetKey(KeyCode::LeftShift)) a *= _accSprintMultiplier;
    a *= _additionalMultiplier;
    acceleration = acceleration * a;
    _velocity = _velocity + acceleration * deltaTime;

    const float mx = input.GetAxis("Mouse X"), my = input.GetAxis("Mouse Y");
    const Platform::Quaternion yaw = Platform::Quaternion::AngleAxis(_lookSensitivity * mx, Vector3::Up());
    const Platform::Quaternion pitch = Platform::Quaternion::AngleAxis(_lookSensitivity * -my, Vector3::Right());
    // The order matters: yaw on the left turns about the world's axis, pitch on the right about
    // the camera's own. Swapped, the horizon would tilt.
    transform.SetRotation(yaw * transform.GetRotation() * pitch);

    if (input.GetKeyDown(KeyCode::Escape)) SetFocused(false);
}

}  // namespace Voxels
