#pragma once
// From the camera rig's per-update notification to canvas positions of world points, the near-screen
// test and the box of ground the camera sees.
//
// VirtualCameraUpdateHandler: on the first update of a game scope it finds the one canvas named
// "GameCanvas" and forwards nothing; from then on every update goes to each ICameraUpdatedListener in
// order. RuntimeCameraUpdateHandler refreshes its one CameraConverter and hands it to its subscribers,
// which use it during the call or later in the same frame. Curvature lowers a point by
// dz² × Curvature, dz the distance along z from the line CameraOffset in front of the camera; IsVisible
// ignores depth (a point behind the camera may count), which the HUD markers rely on being cheap.
// CameraGeometry intersects the rays through the four viewport corners with the ground plane through
// the player (y = 0 without one); its box spans from height 0 up to the camera. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/game/GameConstants.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Plane.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::Render {
class CameraRig;
}

namespace Tolvar::Cameras {

class ICameraConverter {
public:
    virtual ~ICameraConverter() = default;
    virtual Platform::Vector2 ToCanvasPosition(Platform::Vector3 worldPosition, Platform::Vector2 offset = {},
                                               bool isFlat = true) = 0;
    virtual bool IsVisible(Platform::Vector3 worldPosition) = 0;
};

class ICameraUpdatedListener {
public:
    virtual ~ICameraUpdatedListener() = default;
    virtual void CameraUpdate(Platform::Render::Camera& camera, Platform::Ui::RectTransform& canvas) = 0;
};

class IRuntimeCameraUpdatedListener {
public:
    virtual ~IRuntimeCameraUpdatedListener() = default;
    virtual void CameraUpdate(ICameraConverter& cameraConverter) = 0;
};

class IRuntimeCameraUpdateHandler {
public:
    virtual ~IRuntimeCameraUpdateHandler() = default;
    virtual void Subscribe(IRuntimeCameraUpdatedListener* listener) = 0;
    virtual void Unsubscribe(IRuntimeCameraUpdatedListener* listener) = 0;
};

class CameraConverter : public ICameraConverter {
public:
    explicit CameraConverter(std::shared_ptr<const GameConstants> constants) : _constants(std::move(constants)) {}

    void Set(Platform::Render::Camera& camera, Platform::Ui::RectTransform& canvas);
    // The same, with the canvas size given directly.
    void Set(Platform::Render::Camera& camera, Platform::Vector2 canvasSize);
    Platform::Vector2 ToCanvasPosition(Platform::Vector3 worldPosition, Platform::Vector2 offset = {},
                                       bool isFlat = true) override;
    // The point lowered by the rendered world's curvature.
    Platform::Vector3 Convert(Platform::Vector3 worldPosition) const;
    bool IsVisible(Platform::Vector3 worldPosition) override;

private:
    Platform::Render::Camera& RequireCamera() const;

    Platform::Weak<Platform::Render::Camera> _camera;
    Platform::Weak<Platform::Ui::RectTransform> _canvas;
    std::shared_ptr<const GameConstants> _constants;
    Platform::Vector2 _size;
};

class RuntimeCameraUpdateHandler : public ICameraUpdatedListener, public IRuntimeCameraUpdateHandler {
public:
    explicit RuntimeCameraUpdateHandler(std::shared_ptr<const GameConstants> constants)
        : _cameraConverter(std::move(constants)) {}

    void Subscribe(IRuntimeCameraUpdatedListener* listener) override { _listeners.push_back(listener); }
    void Unsubscribe(IRuntimeCameraUpdatedListener* listener) override;
    void CameraUpdate(Platform::Render::Camera& camera, Platform::Ui::RectTransform& canvas) override;

private:
    std::vector<IRuntimeCameraUpdatedListener*> _listeners;
    CameraConverter _cameraConverter;
};

class VirtualCameraUpdateHandler : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    explicit VirtualCameraUpdateHandler(std::vector<std::shared_ptr<ICameraUpdatedListener>> listeners)
        : _listeners(std::move(listeners)) {}
    ~VirtualCameraUpdateHandler() override { Dispose(); }

    void Initialize() override;
    void Dispose() override;
    // One camera update; an error (no or several "GameCanvas") is logged and nothing is forwarded.
    void RefreshCamera(Platform::Render::CameraRig& rig);
    // The first canvas on `transform` or up to 19 of its ancestors.
    static Platform::Ui::RectTransform* GetRootCanvasTransform(Platform::Transform& transform);
    bool HasRoot() const { return static_cast<bool>(Root()); }

private:
    void FindRoot();
    // The game scope's canvas root, as last found.
    static Platform::Weak<Platform::Ui::RectTransform>& Root();

    std::vector<std::shared_ptr<ICameraUpdatedListener>> _listeners;
    int _token = 0;
};

class CameraGeometry {
public:
    using PlayerPosition = std::function<std::optional<Platform::Vector3>()>;

    // camera: the main camera when the game scope makes this; playerPosition: none means no player.
    CameraGeometry(Platform::Render::Camera* camera, PlayerPosition playerPosition = nullptr);

    Platform::Bounds GetBounds();
    static float Minimum(float a, float b, float c, float d);
    static float Maximum(float a, float b, float c, float d);

    // The game scope's ground box, as of the last GetBounds.
    static Platform::Bounds& Bounds();

private:
    std::array<Platform::Plane, 6> _cache{};
    Platform::Weak<Platform::Render::Camera> _camera;
    PlayerPosition _playerPosition;
};

}  // namespace Tolvar::Cameras
