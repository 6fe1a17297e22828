// A math camera on a scene object: projection, world/viewport/screen mapping, rays and frustum planes.
//
// The camera looks along its transform's +Z in the world; camera space looks along -Z. Viewport points
// run from (0, 0) lower-left to (1, 1) upper-right, their z the distance in front of the camera along its
// forward axis (world units). Screen points are viewport points times the pixel size. Frustum planes
// come in the order left, right, bottom, top, near, far, normals pointing inside. Every call computes
// from the current transform, except that the inverse of the view matrix is kept until the camera's
// position or rotation changes (rays are cast many times a frame); no allocation.
#pragma once

#include <array>
#include <memory>

#include "platform/core/Bounds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Plane.hpp"
#include "platform/core/Ray.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"

namespace Platform::Render {

class RenderTexture;

class Camera : public Behaviour {
public:
    std::string TypeName() const override { return "Camera"; }
    void Awake() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    Vector2 pixelSize{1920.0f, 1080.0f};
    // The camera `GetMain` answers: the first live one with this flag, in creation order.
    bool isMain = false;
    // Layers drawn, one bit per layer 0..31 (objects on other layers are always drawn).
    int cullingMask = -1;
    // What the frame shows where nothing is drawn: the sky.
    Color backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};
    // Drawn into this target on demand (RenderToTexture) instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    float GetAspect() const { return pixelSize.y > 0 ? pixelSize.x / pixelSize.y : 1.0f; }
    Matrix4x4 GetProjectionMatrix() const;
    Matrix4x4 GetWorldToCameraMatrix() const;
    Matrix4x4 GetCameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the near plane through the viewport point (z ignored), direction normalized.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    std::array<Plane, 6> CalculateFrustumPlanes() const;

    // The main camera, or nullptr.
    static Camera* GetMain();

private:
    mutable Matrix4x4 _cameraToWorld;
    mutable Vector3 _inverseOfPosition;
    mutable Quaternion _inverseOfRotation;
    mutable bool _inverseKept = false;
};

std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& viewProjection);
// False when the box lies wholly outside one plane (conservative: may answer true near corners).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace Platform::Render
