/*
 * Keeps a copy of the camera's matrix, refreshed by a camera event, and returns it shifted by an
 * offset. The first matrix request subscribes by itself, so an explicit subscribe after it throws.
 */
#include "foundation/drawing/ScreenSpaceGizmoHelper.hpp"

#include "platform/render/CameraRig.hpp"

namespace Tolvar::Extensions::Graffen {

void ScreenSpaceGizmoHelper::SubscribeToCameraUpdate() {
    if (_isSubscribed) throw GizmoSubscriptionException();
    _token = Platform::Render::CameraRig::SubscribeCameraUpdated(&ScreenSpaceGizmoHelper::RefreshCamera);
    _isSubscribed = true;
}

void ScreenSpaceGizmoHelper::UnsubscribeToCameraUpdate() {
    if (!_isSubscribed) throw GizmoSubscriptionException();
    Platform::Render::CameraRig::UnsubscribeCameraUpdated(_token);
    _isSubscribed = false;
}

void ScreenSpaceGizmoHelper::RefreshCamera(Platform::Render::CameraRig& rig) {
    _cameraMatrix = rig.GetOutputCamera().GetCameraToWorldMatrix();
}

Platform::Matrix4x4 ScreenSpaceGizmoHelper::GetCameraMatrix(float offset) {
    // The camera looks along its own negative Z, so an offset of 5 becomes (0, 0, -5).
    return GetCameraMatrix(Platform::Vector3{0.0f, 0.0f, -offset});
}

Platform::Matrix4x4 ScreenSpaceGizmoHelper::GetCameraMatrix(Platform::Vector3 offset) {
    if (!_isSubscribed) SubscribeToCameraUpdate();
    // Multiplying on the right applies the offset in camera space.
    return _cameraMatrix * Platform::Matrix4x4::Translate(offset);
}

}  // namespace Tolvar::Extensions::Graffen
