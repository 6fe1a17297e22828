/*
 * Carries each camera rig update through to canvas positions, and separately measures the ground
 * the camera covers. A rig notification reaches RefreshCamera, which passes camera and canvas to
 * its listeners; RuntimeCameraUpdateHandler is one such listener, and loads its converter before
 * calling its own subscribers. The converter must be given a camera through Set before it can
 * convert or test points. The canvas root and the ground box live in the GameState rather than in
 * the objects here, so instances share them and they end with the game scope. CameraGeometry
 * stands apart from this path and computes only when GetBounds is called.
 */
#include "app/camera/CameraConversion.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/game/GameState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Canvas.hpp"

namespace Tolvar::Cameras {

using Platform::Vector2;
using Platform::Vector3;

// ---------------------------------------------------------------- converter

void CameraConverter::Set(Platform::Render::Camera& camera, Platform::Ui::RectTransform& canvas) {
    _canvas = Platform::Weak<Platform::Ui::RectTransform>::From(&canvas);
    Set(camera, canvas.GetSize());
}

void CameraConverter::Set(Platform::Render::Camera& camera, Vector2 canvasSize) {
    _camera = Platform::Weak<Platform::Render::Camera>::From(&camera);
    // The size is copied, so a canvas resized later counts only from the next Set.
    _size = canvasSize;
}

Platform::Render::Camera& CameraConverter::RequireCamera() const { return _camera.Require(); }

// Squaring dz shifts points on both sides of the line the same way, and the sign of Curvature
// picks the direction. With the camera at z = 10, CameraOffset 4 and Curvature -0.01, a point at z
// = 16 has dz = 10 and moves by -1 in y.
Vector3 CameraConverter::Convert(Vector3 p) const {
    const Vector3 c = RequireCamera().GetTransform().GetPosition();
    const float dz = p.z - (c.z - _constants->CameraOffset);
    return {p.x, p.y + dz * dz * _constants->Curvature, p.z};
}

// Viewport coordinates run from 0 to 1 across the screen, so they scale by the canvas size: (0.5,
// 0.25) on 1920 x 1080 with offset (10, 0) gives (970, 270). The curvature applies only when
// isFlat is false.
Vector2 CameraConverter::ToCanvasPosition(Vector3 p, Vector2 offset, bool isFlat) {
    if (!isFlat) p = Convert(p);
    const Vector3 v = RequireCamera().WorldToViewportPoint(p);
    return {offset.x + v.x * _size.x, offset.y + v.y * _size.y};
}

// Tests the point as given, without curvature. The margin of a tenth of the screen on each side
// keeps points just past the edge visible.
bool CameraConverter::IsVisible(Vector3 p) {
    const Vector3 v = RequireCamera().WorldToViewportPoint(p);
    return v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
}

// ---------------------------------------------------------------- dispatch

void RuntimeCameraUpdateHandler::Unsubscribe(IRuntimeCameraUpdatedListener* listener) {
    // Removes one entry and keeps the order of the rest; an unknown listener is ignored. A
    // listener subscribed twice is called twice per update and needs two calls here.
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) _listeners.erase(it);
}

void RuntimeCameraUpdateHandler::CameraUpdate(Platform::Render::Camera& camera, Platform::Ui::RectTransform& canvas) {
    _cameraConverter.Set(camera, canvas);
    for (IRuntimeCameraUpdatedListener* listener : _listeners) listener->CameraUpdate(_cameraConverter);
}

void VirtualCameraUpdateHandler::Initialize() {
    // A zero token means not subscribed, so a repeated call adds no second subscription. The
    // callback captures this, which is why the destructor goes through Dispose.
    if (_token == 0)
        _token = Platform::Render::CameraRig::SubscribeCameraUpdated(
            [this](Platform::Render::CameraRig& rig) { RefreshCamera(rig); });
}

namespace {
struct CanvasRoot {
    Platform::Weak<Platform::Ui::RectTransform> Transform;
};
struct GroundBox {
    Platform::Bounds Box;
};
}  // namespace

Platform::Weak<Platform::Ui::RectTransform>& VirtualCameraUpdateHandler::Root() {
    return Ecs::Game::GameState::Of<CanvasRoot>().Transform;
}

void VirtualCameraUpdateHandler::Dispose() {
    if (_token != 0) Platform::Render::CameraRig::UnsubscribeCameraUpdated(_token);
    _token = 0;
    // The game scope's state may have ended first, and the root with it.
    Ecs::Game::GameState* state = Ecs::Game::GameState::TryCurrent();
    if (CanvasRoot* root = state ? state->Find<CanvasRoot>() : nullptr) root->Transform = nullptr;
}

void VirtualCameraUpdateHandler::FindRoot() {
    Platform::Ui::Canvas* found = nullptr;
    int count = 0;
    // Goes through all canvases instead of stopping at the first match, so duplicates are noticed
    // and the error can report their number.
    for (Platform::Ui::Canvas* canvas : Platform::Ui::FindAllCanvases())
        if (canvas->GetGameObject().GetName() == "GameCanvas") {
            found = canvas;
            ++count;
        }
    if (count != 1)
        throw std::logic_error("Expected one canvas named \"GameCanvas\", found " + std::to_string(count) + ".");
    Root() = Platform::Weak<Platform::Ui::RectTransform>::From(GetRootCanvasTransform(found->GetTransform()));
}

void VirtualCameraUpdateHandler::RefreshCamera(Platform::Render::CameraRig& rig) {
    Platform::Weak<Platform::Ui::RectTransform>& root = Root();
    if (!root) {
        // A failed search leaves the root empty, so it is repeated, and logged again, on each
        // update until exactly one canvas matches.
        try {
            FindRoot();
        } catch (const std::exception& e) {
            Platform::Log::Error(std::string("Camera update: ") + e.what());
        }
        return;
    }
    Platform::Render::Camera& camera = rig.GetOutputCamera();
    for (const auto& listener : _listeners) listener->CameraUpdate(camera, *root);
}

Platform::Ui::RectTransform* VirtualCameraUpdateHandler::GetRootCanvasTransform(Platform::Transform& transform) {
    Platform::Transform* t = &transform;
    // Starts at the transform itself, so the nearest canvas wins, not the topmost. Null means none
    // was found within the limit.
    for (int i = 0; i < 20 && t != nullptr; ++i) {
        if (auto* canvas = t->GetGameObject().GetComponent<Platform::Ui::Canvas>()) return &canvas->GetRectTransform();
        t = t->GetParent();
    }
    return nullptr;
}

// ---------------------------------------------------------------- ground box

CameraGeometry::CameraGeometry(Platform::Render::Camera* camera, PlayerPosition playerPosition)
    : _camera(Platform::Weak<Platform::Render::Camera>::From(camera)), _playerPosition(std::move(playerPosition)) {}

Platform::Bounds& CameraGeometry::Bounds() { return Ecs::Game::GameState::Of<GroundBox>().Box; }

float CameraGeometry::Minimum(float a, float b, float c, float d) { return std::min(std::min(a, b), std::min(c, d)); }
float CameraGeometry::Maximum(float a, float b, float c, float d) { return std::max(std::max(a, b), std::max(c, d)); }

Platform::Bounds CameraGeometry::GetBounds() {
    Platform::Render::Camera& camera = _camera.Require();
    _cache = camera.CalculateFrustumPlanes();
    const Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    Vector3 q;
    if (_playerPosition)
        if (std::optional<Vector3> p = _playerPosition()) q = *p;
    Vector3 hits[4];
    for (int i = 0; i < 4; ++i) {
        const Platform::Ray ray = camera.ViewportPointToRay(corners[i]);
        // The ray meets the player's height at t = (q.y - origin.y) / dy: from height 10 with dy =
        // -0.5 down to 0, t is 20. A nearly level ray would divide by almost zero, so it takes t =
        // 0 and its hit is the ray's origin.
        const float dy = ray.direction.y;
        // Hits behind the origin count too: the box stays defined when the camera looks up.
        const float t = std::fabs(dy) < Platform::Mathf::Epsilon * 8.0f ? 0.0f : (q.y - ray.origin.y) / dy;
        hits[i] = ray.origin + ray.direction * t;
    }
    const float minX = Minimum(hits[0].x, hits[1].x, hits[2].x, hits[3].x);
    const float maxX = Maximum(hits[0].x, hits[1].x, hits[2].x, hits[3].x);
    const float minZ = Minimum(hits[0].z, hits[1].z, hits[2].z, hits[3].z);
    const float maxZ = Maximum(hits[0].z, hits[1].z, hits[2].z, hits[3].z);
    const float height = camera.GetTransform().GetPosition().y;
    Platform::Bounds box;
    // Extents are half sizes: minX = -4 and maxX = 10 give centre 3 and extent 7.
    box.center = {minX + (maxX - minX) * 0.5f, height * 0.5f, minZ + (maxZ - minZ) * 0.5f};
    box.extents = {(maxX - minX) * 0.5f, height * 0.5f, (maxZ - minZ) * 0.5f};
    Bounds() = box;
    return box;
}

}  // namespace Tolvar::Cameras
