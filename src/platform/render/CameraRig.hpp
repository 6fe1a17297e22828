// The virtual-camera rig: virtual cameras propose poses, the rig on the output camera picks one and
// raises "camera updated".
//
// Selection: the highest priority among live (active and enabled) virtual cameras; on equal priority the
// one enabled most recently. A virtual camera with a follow target sits at
//   target + trackedObjectOffset + rotation × (0, 0, -cameraDistance) + followOffset
// with its own rotation (or looking at its look-at target); without a target it stays where it is.
// `ManualUpdate` (the rig's LateUpdate) moves the output camera to the chosen pose plus the impulse
// offset, copies the lens field of view, then calls every camera-updated listener in subscription order.
// The listener list is process-wide, like the engine's static event; listeners are removed by token.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Vector2.hpp"
#include "platform/render/Camera.hpp"

namespace Platform::Render {

class CameraRig;
class OrbitalFollow;

class VirtualCamera : public Behaviour {
public:
    std::string TypeName() const override { return "VirtualCamera"; }
    void OnEnable() override;
    void OnDisable() override;

    int priority = 10;
    Weak<Transform> follow;
    Weak<Transform> lookAt;
    bool followEnabled = true;
    float fieldOfView = 60.0f;
    float cameraDistance = 10.0f;
    Vector3 trackedObjectOffset;
    Vector3 followOffset;

    // The target jumped by `delta` (teleport): the camera jumps with it instead of easing.
    void OnTargetObjectWarped(Transform& target, Vector3 delta);
    int GetWarpCount() const { return _warpCount; }
    // Computes the pose from the targets and writes it to this object's transform.
    void UpdateState();
    void RemapClonedReferences(const CloneMap& map) override;

    // The lens: the vertical field of view in degrees.
    float GetFieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }

    // Live virtual cameras in the order they were enabled.
    static int GetCount();
    static VirtualCamera& Get(int index);
    // The live camera at `index` in the rig's order of preference (highest priority first, on equal
    // priority the most recently enabled), or nullptr when there is none: index 0 is the one the rig
    // shows. Sorts a copy of the live list: for tools, not for every frame of the game.
    static VirtualCamera* Find(int index);

private:
    friend class CameraRig;
    long long _activation = 0;
    int _warpCount = 0;
    KeptComponent<OrbitalFollow> _orbit;  // the object's, or none
};

// What turns an orbit: the value of an input axis (0 horizontal) this frame.
class IAxisInputProvider {
public:
    virtual ~IAxisInputProvider() = default;
    virtual float GetAxisValue(int axis) = 0;
};

// The orbit body of the virtual camera on the same object: with one enabled, the virtual camera sits
// at its follow target + (heading about the world's up) × followOffset and looks at the target. Each
// Update the heading turns by the input provider's axis 0 × headingSpeed degrees per second (a provider
// that is gone, or a component that is not one, turns nothing). `lookOffset` then moves the camera
// along its own right and up axes, so the target sits off the centre of the view (beside a panel).
class OrbitalFollow : public Behaviour {
public:
    std::string TypeName() const override { return "OrbitalFollow"; }
    void Update() override;

    Vector3 followOffset{0.0f, 1.0f, -3.0f};
    float heading = 0.0f;  // degrees
    float headingSpeed = 300.0f;
    Vector2 lookOffset;
    Weak<Component> inputProvider;

    Vector3 PositionAround(Vector3 target) const;
};

// The framing body of a virtual camera that follows a target: the camera sits `cameraDistance` behind the
// tracked point, which is the target moved by `trackedObjectOffset`. A handle: it reads and writes its
// camera while that lives, and reads zero once it is gone.
class FramingTransposer {
public:
    // The framing of a camera with a follow target; none without one.
    static std::optional<FramingTransposer> Of(VirtualCamera& camera);

    bool IsAlive() const { return _camera.Get() != nullptr; }
    float GetCameraDistance() const;
    void SetCameraDistance(float distance);
    Vector3 GetTrackedObjectOffset() const;
    void SetTrackedObjectOffset(Vector3 offset);

private:
    explicit FramingTransposer(VirtualCamera& camera) : _camera(Weak<VirtualCamera>::From(&camera)) {}
    Weak<VirtualCamera> _camera;
};

// A camera shake request: `velocity` at `position`, decaying linearly over `duration` seconds.
struct CameraImpulse {
    Vector3 position;
    Vector3 velocity;
    double time = 0;
    float duration = 0.2f;
};

class CameraRig : public Behaviour {
public:
    std::string TypeName() const override { return "CameraRig"; }
    void LateUpdate() override { ManualUpdate(); }

    // The camera on the rig's object (added when missing).
    Camera& GetOutputCamera();
    // The virtual camera the last update chose, or nullptr.
    VirtualCamera* GetActiveVirtualCamera() const { return _active.Get(); }
    // `now` is the real time in seconds used to age impulses.
    void ManualUpdate(double now = -1);

    void GenerateImpulse(Vector3 position, Vector3 velocity, float duration = 0.2f);
    // Impulses in the order they were made; a reference to the rig's own list.
    const std::vector<CameraImpulse>& GetImpulses() const { return _impulses; }

    using Listener = std::function<void(CameraRig&)>;
    static int SubscribeCameraUpdated(Listener listener);
    static void UnsubscribeCameraUpdated(int token);
    static int GetCameraUpdatedListenerCount();

private:
    Weak<VirtualCamera> _active;
    std::vector<CameraImpulse> _impulses;
    double _lastTime = 0;
    KeptComponent<Camera> _output;
};

}  // namespace Platform::Render
