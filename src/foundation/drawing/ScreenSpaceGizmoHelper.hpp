// A matrix for drawing in front of the camera: kept up to date from the virtual-camera rig's
// camera-updated event once subscribed. Process-wide, main thread only.
#pragma once

#include <stdexcept>

#include "platform/core/Matrix4x4.hpp"

namespace Platform::Render {
class CameraRig;
}

namespace Tolvar::Extensions::Graffen {

// The error (without message) of subscribing twice or unsubscribing while not subscribed.
class GizmoSubscriptionException : public std::logic_error {
public:
    GizmoSubscriptionException() : std::logic_error("") {}
};

class ScreenSpaceGizmoHelper {
public:
    static void SubscribeToCameraUpdate();
    static void UnsubscribeToCameraUpdate();
    static void RefreshCamera(Platform::Render::CameraRig& rig);
    // The camera-to-world matrix of the latest update, moved `offset` units in front of the camera
    // (zero until the first update). Subscribes first when needed.
    static Platform::Matrix4x4 GetCameraMatrix(float offset = 5.0f);
    static Platform::Matrix4x4 GetCameraMatrix(Platform::Vector3 offset);
    static bool IsSubscribed() { return _isSubscribed; }

private:
    static inline bool _isSubscribed = false;
    static inline int _token = 0;
    static inline Platform::Matrix4x4 _cameraMatrix{};
};

}  // namespace Tolvar::Extensions::Graffen
