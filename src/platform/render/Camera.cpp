/*
 * Lists the awakened cameras to find the main one, and converts points between world, viewport and
 * screen space. Viewport coordinates, 0..1 across the picture, are the hub: screen conversions
 * scale them by `pixelSize`, and rays are drawn through two viewport points. In viewport and
 * screen points z is the distance in front of the camera, not a depth-buffer value. The frustum
 * planes come from the combined projection and view matrix.
 */
#include "platform/render/Camera.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

namespace {
std::vector<Weak<Camera>>& Cameras() {
    static std::vector<Weak<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::Awake() {
    // The list holds weak references, so each new camera first clears out those whose camera is
    // gone.
    std::erase_if(Cameras(), [](const Weak<Camera>& c) { return !c; });
    Cameras().push_back(Weak<Camera>::From(this));
}

// When several active cameras are marked main, the one awakened first wins.
Camera* Camera::GetMain() {
    for (const auto& c : Cameras())
        if (Camera* camera = c.Get(); camera != nullptr && camera->isMain && camera->IsActiveAndEnabled())
            return camera;
    return nullptr;
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, GetAspect(), nearClipPlane, farClipPlane);
    // The orthographic size is half the height: 5 at aspect 2 shows x from -10 to 10 and y from -5
    // to 5.
    const float h = orthographicSize;
    const float w = h * GetAspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::WorldToCamera(t.GetPosition(), t.GetRotation());
}

// Keeps the last inverse until the position or rotation changes. Projection settings play no part
// in it, so changing them needs no reset.
Matrix4x4 Camera::GetCameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    const Vector3 position = t.GetPosition();
    const Quaternion rotation = t.GetRotation();
    // Compared bit for bit: the kept matrix is the one this pose computes.
    if (_inverseKept && std::memcmp(&position, &_inverseOfPosition, sizeof position) == 0 &&
        std::memcmp(&rotation, &_inverseOfRotation, sizeof rotation) == 0)
        return _cameraToWorld;
    _cameraToWorld = Matrix4x4::WorldToCamera(position, rotation).Inverse();
    _inverseOfPosition = position;
    _inverseOfRotation = rotation;
    _inverseKept = true;
    return _cameraToWorld;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = GetWorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = GetProjectionMatrix() * Vector4{view, 1.0f};
    // A point in the plane of a perspective camera has w = 0; the tiny divisor avoids dividing by
    // zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float depth = viewport.z;
    float halfHeight = orthographicSize;
    // Half the height visible at that depth: a 90 degree field at depth 10 gives 10, so viewport y
    // 0.75 lies 5 above the centre. An orthographic view keeps its size at every depth.
    if (!orthographic) halfHeight = depth * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * GetAspect();
    const Vector3 view{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, -depth};
    return GetCameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const { return {v.x * pixelSize.x, v.y * pixelSize.y, v.z}; }

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {pixelSize.x != 0 ? s.x / pixelSize.x : 0.0f, pixelSize.y != 0 ? s.y / pixelSize.y : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Joining a near and a far point suits both projections, fanning out in perspective and parallel
// in orthographic. The ray starts on the near plane, not at the camera.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    return Render::CalculateFrustumPlanes(GetProjectionMatrix() * GetWorldToCameraMatrix());
}

// A visible point has x, y and z within -w..w in clip space, and each limit is a sum or difference
// of rows: x >= -w becomes r3 + r0. Normals therefore point inward, in the order left, right,
// bottom, top, near, far.
std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0);
    const Vector4 r1 = m.GetRow(1);
    const Vector4 r2 = m.GetRow(2);
    const Vector4 r3 = m.GetRow(3);
    auto plane = [](Vector4 p) {
        const Vector3 n{p.x, p.y, p.z};
        const float length = n.Magnitude();
        return length > 0 ? Plane(n, p.w / length) : Plane();
    };
    return {plane(r3 + r0), plane(r3 - r0), plane(r3 + r1), plane(r3 - r1), plane(r3 + r2), plane(r3 - r2)};
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // How far the box extends along the plane's normal. For normal (1, 0, 0) and extents (2,
        // 1, 1) it is 2, so a centre 3 behind the plane is out and one 1 behind is still partly
        // in.
        const float reach = bounds.extents.x * std::fabs(p.normal.x) + bounds.extents.y * std::fabs(p.normal.y) +
                            bounds.extents.z * std::fabs(p.normal.z);
        if (p.GetDistanceToPoint(bounds.center) < -reach) return false;
    }
    // A box near a frustum corner can pass while outside, when no single plane excludes it.
    return true;
}

}  // namespace Platform::Render
