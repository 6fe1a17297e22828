/*
 * Picks one enabled virtual camera per rig update, has it compute its pose, and copies that pose
 * and field of view onto the output camera. Enabling a virtual camera adds it to a process-wide
 * list and stamps it with a rising number, which breaks ties between equal priorities. The sum of
 * the running impulses is added after the copy, and listeners are called last, so they see the
 * final position. The live list, the listener list and both counters are shared by all rigs.
 */
#include "platform/render/CameraRig.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

namespace {

std::vector<Weak<VirtualCamera>>& Live() {
    static std::vector<Weak<VirtualCamera>> live;
    return live;
}

std::vector<std::pair<int, CameraRig::Listener>>& Listeners() {
    static std::vector<std::pair<int, CameraRig::Listener>> listeners;
    return listeners;
}

// Starts above the default `_activation` of 0, so a camera that was enabled ranks after one that
// never was.
long long nextActivation = 1;
int nextToken = 1;

double Now() {
    PlayerLoop* loop = PlayerLoop::Current();
    return loop != nullptr ? loop->Time().RealtimeSinceStartup : 0.0;
}

}  // namespace

void VirtualCamera::OnEnable() {
    _activation = nextActivation++;
    Live().push_back(Weak<VirtualCamera>::From(this));
}

// Removes this camera by identity and sweeps out entries whose camera is already gone.
void VirtualCamera::OnDisable() {
    std::erase_if(Live(), [this](const Weak<VirtualCamera>& c) { return !c || c.Get() == this; });
}

// Prunes dead entries before counting, so an index checked against the result fits the list as it
// stands right afterwards; `Get` and `Find` rely on this.
int VirtualCamera::GetCount() {
    std::erase_if(Live(), [](const Weak<VirtualCamera>& c) { return !c; });
    return static_cast<int>(Live().size());
}

VirtualCamera& VirtualCamera::Get(int index) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("Virtual camera index out of range.");
    return Live()[static_cast<size_t>(index)].Require();
}

VirtualCamera* VirtualCamera::Find(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    std::vector<VirtualCamera*> preferred;
    for (const Weak<VirtualCamera>& camera : Live())
        if (VirtualCamera* c = camera.Get()) preferred.push_back(c);
    // Priorities 10, 20, 10 enabled in that order sort to the second, third, first: 20 wins, then
    // the later of the two tens.
    std::stable_sort(preferred.begin(), preferred.end(), [](const VirtualCamera* a, const VirtualCamera* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->_activation > b->_activation;
    });
    return static_cast<std::size_t>(index) < preferred.size() ? preferred[static_cast<std::size_t>(index)] : nullptr;
}

std::optional<FramingTransposer> FramingTransposer::Of(VirtualCamera& camera) {
    if (camera.follow.Get() == nullptr) return std::nullopt;
    return FramingTransposer(camera);
}

float FramingTransposer::GetCameraDistance() const {
    const VirtualCamera* camera = _camera.Get();
    return camera != nullptr ? camera->cameraDistance : 0.0f;
}

void FramingTransposer::SetCameraDistance(float distance) {
    if (VirtualCamera* camera = _camera.Get()) camera->cameraDistance = distance;
}

Vector3 FramingTransposer::GetTrackedObjectOffset() const {
    const VirtualCamera* camera = _camera.Get();
    return camera != nullptr ? camera->trackedObjectOffset : Vector3{};
}

void FramingTransposer::SetTrackedObjectOffset(Vector3 offset) {
    if (VirtualCamera* camera = _camera.Get()) camera->trackedObjectOffset = offset;
}

// A target that is both followed and looked at still moves the camera and raises the count just
// once. Adding the same delta keeps the offset to the target as it was.
void VirtualCamera::OnTargetObjectWarped(Transform& target, Vector3 delta) {
    if (follow.Get() != &target && lookAt.Get() != &target) return;
    ++_warpCount;
    GetTransform().SetPosition(GetTransform().GetPosition() + delta);
}

void OrbitalFollow::Update() {
    auto* provider = dynamic_cast<IAxisInputProvider*>(inputProvider.Get());
    if (provider == nullptr) return;
    PlayerLoop* loop = PlayerLoop::Current();
    const float delta = loop != nullptr ? loop->Time().DeltaTime : 0.0f;
    // Wrapped into one turn: heading 350, axis 1, 300 degrees per second and a 0.1 s frame give
    // 380, kept as 20.
    heading = Mathf::Repeat(heading + provider->GetAxisValue(0) * headingSpeed * delta, 360.0f);
}

// Turning about the world's up keeps height and horizontal distance: (0, 1, -3) stays one unit
// above and three away at any heading.
Vector3 OrbitalFollow::PositionAround(Vector3 target) const {
    return target + Quaternion::AngleAxis(heading, Vector3::Up()) * followOffset;
}

void VirtualCamera::UpdateState() {
    Transform& self = GetTransform();
    if (auto* orbit = _orbit.Get([this] { return GetComponent<OrbitalFollow>(); });
        orbit != nullptr && orbit->IsEnabled()) {
        if (Transform* target = follow.Get(); target != nullptr && followEnabled) {
            self.SetPosition(orbit->PositionAround(target->GetPosition()));
            self.LookAt(target->GetPosition());
            // Must follow `LookAt`, since it uses the axes just set; moved earlier, the aim would
            // swing back and centre the target again.
            self.SetPosition(self.GetPosition() + self.Right() * orbit->lookOffset.x + self.Up() * orbit->lookOffset.y);
        }
        // An enabled orbit replaces the framing below entirely, including `lookAt` and
        // `cameraDistance`, even when it has no target to follow.
        return;
    }
    if (Transform* target = follow.Get(); target != nullptr && followEnabled) {
        // Uses the rotation from before the `LookAt` below. With no rotation and distance 10 the
        // camera sits 10 units behind the target on Z.
        const Vector3 back = self.GetRotation() * Vector3{0.0f, 0.0f, -cameraDistance};
        self.SetPosition(target->GetPosition() + trackedObjectOffset + back + followOffset);
    }
    if (Transform* look = lookAt.Get()) self.LookAt(look->GetPosition());
}

void VirtualCamera::RemapClonedReferences(const CloneMap& map) {
    RemapReference(follow, map);
    RemapReference(lookAt, map);
}

Camera& CameraRig::GetOutputCamera() {
    // Asked every frame: kept between changes of the hierarchy.
    Camera* camera = _output.Get([this] { return GetGameObject().GetComponent<Camera>(); });
    return camera != nullptr ? *camera : GetGameObject().AddComponent<Camera>();
}

void CameraRig::ManualUpdate(double now) {
    // A negative time, the default, means the player loop's clock. A caller passing its own time
    // must use that same clock, because `GenerateImpulse` stamps impulses with it.
    if (now < 0) now = Now();
    _lastTime = now;
    VirtualCamera* best = nullptr;
    for (int i = 0; i < VirtualCamera::GetCount(); ++i) {
        VirtualCamera& candidate = VirtualCamera::Get(i);
        // Same order as `Find`, so the choice here matches its index 0; change both together.
        if (best == nullptr || candidate.priority > best->priority ||
            (candidate.priority == best->priority && candidate._activation > best->_activation))
            best = &candidate;
    }
    _active = Weak<VirtualCamera>::From(best);
    Camera& camera = GetOutputCamera();
    Transform& output = camera.GetTransform();
    if (best != nullptr) {
        best->UpdateState();
        output.SetPositionAndRotation(best->GetTransform().GetPosition(), best->GetTransform().GetRotation());
        camera.fieldOfView = best->fieldOfView;
    }
    Vector3 shake;
    std::erase_if(_impulses, [now](const CameraImpulse& i) { return now - i.time > i.duration; });
    for (const auto& i : _impulses) {
        // Weight falls from 1 to 0: an impulse of 0.2 s that is 0.05 s old counts 0.75. The check
        // avoids dividing by a zero duration.
        const float left = i.duration > 0 ? 1.0f - static_cast<float>((now - i.time) / i.duration) : 0.0f;
        shake = shake + i.velocity * left;
    }
    output.SetPosition(output.GetPosition() + shake);
    // Iterates over a copy, so a listener may subscribe or unsubscribe during the round; one
    // removed midway is still called this time.
    for (auto listeners = Listeners(); auto& [token, listener] : listeners) listener(*this);
}

void CameraRig::GenerateImpulse(Vector3 position, Vector3 velocity, float duration) {
    _impulses.push_back({position, velocity, Now(), duration});
}

int CameraRig::SubscribeCameraUpdated(Listener listener) {
    Listeners().emplace_back(nextToken, std::move(listener));
    return nextToken++;
}

void CameraRig::UnsubscribeCameraUpdated(int token) {
    std::erase_if(Listeners(), [token](const auto& entry) { return entry.first == token; });
}

int CameraRig::GetCameraUpdatedListenerCount() { return static_cast<int>(Listeners().size()); }

}  // namespace Platform::Render
