/*
 * Turns touches, or axes pushed by code, into the Joystick component of a widget entity and moves
 * the on-screen stick to match. The behaviour tracks the pointer and passes its events through
 * hooks to the aim part, which calls back to place the stick and writes value, distance and press
 * times to the component. After a release, the behaviour's per-frame update eases the stick and
 * its anchor home. QuendleJoystickWidgets finds the same component by path for input code.
 */
#include "ui/framework/widgets/TouchJoystick.hpp"

#include <algorithm>
#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Quendle {

using Platform::Vector2;
using Platform::Vector3;

namespace {
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
Vector3 Raised(Vector2 v) { return {v.x, v.y, 0.0f}; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float RealtimeNow() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}

void TouchAnchoredJoystickBehaviour::Awake() {
    if (auto* anchor = TouchTransform.Get()) _defaultTouchPosition = Flat(anchor->GetTransform().GetLocalPosition());
    if (auto* stick = StickTransform.Get()) stick->SetLocalPosition(Vector3{});
    // Backdates the release by the shortest duration, so start-up does not count as a fresh
    // release.
    _releasedAt = -ReleaseDurationRange.x;
    if (auto* group = TouchObject.Get()) group->alpha = AlphaOnRelease;
}

void TouchAnchoredJoystickBehaviour::Update() {
    if (_onUpdate) _onUpdate();
}

void TouchAnchoredJoystickBehaviour::OnPointerDown(const Platform::Ui::PointerEventData& event) {
    _previousTouchPosition = ConvertPositionToLocal(event.position);
    TouchDistance = 0.0f;
    if (_onDownEvent) _onDownEvent(event);
}

void TouchAnchoredJoystickBehaviour::OnDrag(const Platform::Ui::PointerEventData& event) {
    const Vector2 local = ConvertPositionToLocal(event.position);
    // Adds up the path travelled, in radii, not the offset from the centre: with a radius of 100,
    // 30 units out and 30 back give 0.6.
    TouchDistance += (local - _previousTouchPosition).Magnitude() / RadiusValue;
    _previousTouchPosition = local;
    if (_onDragEvent) _onDragEvent(event);
}

void TouchAnchoredJoystickBehaviour::OnPointerUp(const Platform::Ui::PointerEventData& event) {
    // The hook runs first because the aim part's Up calls ReleaseStick, which records the anchor
    // position that TimeTheRelease measures.
    if (_onUpEvent) _onUpEvent(event);
    TimeTheRelease();
    _previousTouchPosition = Vector2::Zero();
}

void TouchAnchoredJoystickBehaviour::TimeTheRelease() {
    const float shortest = ReleaseDurationRange.x;
    const float longest = ReleaseDurationRange.y;
    // The further the anchor was dragged from home, the longer the return. With a range of 0.1 to
    // 0.5 and a drift of half ReleaseRadius: 0.1 + 0.4 * 0.5 + 0.06 = 0.36 seconds. Drift beyond
    // ReleaseRadius adds nothing more.
    _releaseDuration =
        shortest +
        (longest - shortest) * Clamp01((_releasedAnchorPosition - _defaultTouchPosition).Magnitude() / ReleaseRadius) +
        0.06f;
}

// Stands in for a pointer-up when no finger was involved, with the same order: record the
// positions, then time the return.
void TouchAnchoredJoystickBehaviour::ReleaseKeys() {
    ReleaseStick();
    TimeTheRelease();
}

void TouchAnchoredJoystickBehaviour::Subscribe(EventHook onUp, EventHook onDown, EventHook onDrag,
                                               std::function<void()> onUpdate) {
    _onUpEvent = std::move(onUp);
    _onDownEvent = std::move(onDown);
    _onDragEvent = std::move(onDrag);
    _onUpdate = std::move(onUpdate);
}

void TouchAnchoredJoystickBehaviour::Unsubscribe() {
    if (auto* stick = StickTransform.Get()) stick->SetLocalPosition(Vector3{});
    _onUpEvent = nullptr;
    _onDownEvent = nullptr;
    _onDragEvent = nullptr;
    _onUpdate = nullptr;
}

Vector2 TouchAnchoredJoystickBehaviour::ConvertPositionToLocal(Vector2 screenPoint) const {
    const Platform::Ui::RectTransform* anchor = TouchTransform.Get();
    if (!anchor) return screenPoint;
    return Flat(anchor->GetTransform().InverseTransformPoint(Raised(screenPoint)));
}

Vector2 TouchAnchoredJoystickBehaviour::Move(const Platform::Ui::PointerEventData& event) {
    const Vector2 local = ConvertPositionToLocal(event.position);
    const float length = local.Magnitude();
    // Only the knob is held inside the circle; the returned value is not. With a radius of 100, a
    // finger 150 to the right puts the knob at 100 and returns 1.5. A zero length takes the first
    // branch, so nothing is divided by it.
    SetStickPosition(length < RadiusValue ? local : local * (RadiusValue / length));
    return local / RadiusValue;
}

void TouchAnchoredJoystickBehaviour::SetStickPosition(Vector2 point) {
    // Backdating the release makes Animate see it as over once the clock is above zero, so a
    // return still under way does not pull the knob from the finger.
    _releasedAt = -_releaseDuration;
    if (auto* stick = StickTransform.Get()) stick->SetLocalPosition(Raised(point));
}

void TouchAnchoredJoystickBehaviour::SetAnchorPosition(Vector2 screenPoint) {
    if (Fixed) return;
    if (auto* anchor = TouchTransform.Get()) anchor->GetTransform().SetPosition(Raised(screenPoint));
}

void TouchAnchoredJoystickBehaviour::ReleaseStick() {
    _releasedAt = RealtimeNow();
    if (auto* anchor = TouchTransform.Get()) _releasedAnchorPosition = Flat(anchor->GetTransform().GetLocalPosition());
    if (auto* stick = StickTransform.Get()) _releasedPosition = Flat(stick->GetLocalPosition());
}

void TouchAnchoredJoystickBehaviour::Animate() {
    const float elapsed = RealtimeNow() - _releasedAt;
    // Also keeps a zero duration out of the divisions below.
    if (elapsed > _releaseDuration || _releaseDuration <= 0.0f) return;
    const float t = ReleaseCurve.Evaluate(elapsed / _releaseDuration);
    if (auto* stick = StickTransform.Get())
        stick->SetLocalPosition(Raised(_releasedPosition + t * (Vector2::Zero() - _releasedPosition)));
    // The anchor and the fade run at double speed and finish at half the duration, while the knob
    // takes all of it.
    const float t2 = ReleaseCurve.Evaluate(Clamp01(2.0f * elapsed / _releaseDuration));
    if (auto* anchor = TouchTransform.Get())
        anchor->GetTransform().SetLocalPosition(
            Raised(_releasedAnchorPosition + t2 * (_defaultTouchPosition - _releasedAnchorPosition)));
    // Fades from 1 to AlphaOnRelease: with 0.4 and t2 at 0.5 the alpha is 0.7. The clamp stops a
    // curve that overshoots from passing the target.
    if (auto* group = TouchObject.Get()) group->alpha = 1.0f + (AlphaOnRelease - 1.0f) * Clamp01(t2);
}

void TouchAnchoredJoystickBehaviour::StickPressed() {
    // Halves the gap to full opacity on each call, so 0.4 becomes 0.7, then 0.85.
    if (auto* group = TouchObject.Get()) group->alpha = (group->alpha + 1.0f) * 0.5f;
}

// Fetched anew for each use and not stored, since the pointer leads into the world's component
// storage; null once the entity is dead.
Joystick* AimActionArchWidgetPart::State() {
    if (!_widget || !_widget->IsAlive()) return nullptr;
    return ArchExtensions::GetWorld(_widget->Entity).TryGet<Joystick>(_widget->Entity);
}

void AimActionArchWidgetPart::Spawn(Entity entity, ArchWidget&) {
    World& world = ArchExtensions::GetWorld(entity);
    _widget = world.Reference(entity);
    // Pressed starts below Released, so IsHeld is false until the first press. A press at 5.0
    // makes it true, and a release at 5.3 makes it false again.
    world.Add(entity, Joystick{Vector2::Zero(), 0.0f, -100.0f, -1.0f});
    // The hooks capture this; Despawn drops them, so it must run before the part is destroyed.
    if (auto* view = _view.Get())
        view->Subscribe([this](const auto& e) { Up(e); }, [this](const auto& e) { Down(e); },
                        [this](const auto& e) { Drag(e); }, [this] { OnUpdate(); });
}

void AimActionArchWidgetPart::Despawn(Entity, ArchWidget&) {
    if (auto* view = _view.Get()) view->Unsubscribe();
}

void AimActionArchWidgetPart::RemapClonedReferences(const Platform::Component::CloneMap& map) {
    // Points a cloned part at the view cloned with it, not at the source's view.
    Platform::RemapReference(_view, map);
}

void AimActionArchWidgetPart::Down(const Platform::Ui::PointerEventData& event) {
    auto* view = _view.Get();
    if (!view) return;
    _isDrag = true;
    // A finger takes over from the virtual axes: their hold is dropped here, and SetVirtualAxes is
    // ignored until the finger lifts.
    _virtualHeld = false;
    // The anchor moves before Move measures from it, so unless the stick is Fixed the aim starts
    // from where the finger landed.
    view->SetAnchorPosition(event.position);
    if (_aimType == EAimType::Manual) _position = view->Move(event);
    if (Joystick* joystick = State()) {
        joystick->Value = _position;
        joystick->Distance = view->TouchDistance;
        joystick->Pressed = RealtimeNow();
    }
}

void AimActionArchWidgetPart::Drag(const Platform::Ui::PointerEventData& event) {
    auto* view = _view.Get();
    if (!view || !_isDrag || _aimType != EAimType::Manual) return;
    _position = view->Move(event);
    if (Joystick* joystick = State()) {
        joystick->Value = _position;
        joystick->Distance = view->TouchDistance;
    }
}

void AimActionArchWidgetPart::Up(const Platform::Ui::PointerEventData&) {
    // Makes a second release harmless: after Disable has ended a drag, a late pointer-up does not
    // stamp Released again.
    if (!_isDrag) return;
    _isDrag = false;
    _position = Vector2::Zero();
    if (auto* view = _view.Get()) view->ReleaseStick();
    // Value and Distance are left as they were, so a reader that reacts to the release still finds
    // the last aim.
    if (Joystick* joystick = State()) joystick->Released = RealtimeNow();
}

void AimActionArchWidgetPart::OnUpdate() {
    auto* view = _view.Get();
    if (!view) return;
    view->Animate();
    if (view->IsActiveAndEnabled() && _isDrag) {
        if (Joystick* joystick = State()) {
            joystick->Value = _position;
            joystick->Distance = view->TouchDistance;
        }
        view->StickPressed();
    }
}

void AimActionArchWidgetPart::Disable() {
    if (_widget && _isDrag) Up(Platform::Ui::PointerEventData{});
}

void AimActionArchWidgetPart::SetVirtualAxes(Vector2 axes) {
    if (_isDrag) return;
    Joystick* joystick = State();
    if (!joystick) return;
    const bool held = axes.SqrMagnitude() > 0.0f;
    auto* view = _view.Get();
    if (held) {
        // Stamped only when the hold begins; repeated calls with the axes held keep the first
        // press time.
        if (!_virtualHeld) joystick->Pressed = RealtimeNow();
        joystick->Value = axes;
        joystick->Distance = axes.Magnitude();
        // The knob shows the keys' push as it shows a finger's.
        if (view) {
            const float length = axes.Magnitude();
            // Only the knob is limited to the circle: axes (1, 1) draw it at about 0.71 of the
            // radius each way, while Value stays (1, 1) and Distance is about 1.41.
            view->SetStickPosition((length > 1.0f ? axes / length : axes) * view->Radius());
        }
    } else if (_virtualHeld) {
        joystick->Released = RealtimeNow();
        if (view) view->ReleaseKeys();
    }
    _virtualHeld = held;
}

World* QuendleJoystickWidgets::TheWorld() const { return _world != nullptr ? _world : QuendleContext::Static(); }

const Ecs::Input::Joystick* QuendleJoystickWidgets::FindJoystick(const Path& path) {
    World* world = TheWorld();
    if (world == nullptr) return nullptr;
    const Entity entity = QuendleExtensions::FindSingleEntityWithPath(*world, path);
    if (entity.IsNull()) return nullptr;
    const Joystick* joystick = world->TryGet<Joystick>(entity);
    if (joystick == nullptr) return nullptr;
    _copy = {joystick->Value, joystick->Distance, joystick->Pressed, joystick->Released};
    // Points at a member that the next successful lookup overwrites, so a caller comparing two
    // joysticks must copy the first.
    return &_copy;
}

Ecs::Input::EWindowState QuendleJoystickWidgets::WindowState(const Path& path) {
    World* world = TheWorld();
    if (world == nullptr) throw std::runtime_error("Found none (0) Entities with '" + path.ToString() + "'!");
    const Entity window = QuendleExtensions::GetSingleEntityWithPath(*world, path);
    const EWindowState* state = world->TryGet<EWindowState>(window);
    // Converted by number, so the two enums must keep equal values; a window without a state reads
    // as 0.
    return static_cast<Ecs::Input::EWindowState>(state ? static_cast<std::int32_t>(*state) : 0);
}

bool QuendleJoystickWidgets::SetVirtualAxes(const Path& path, Vector2 axes) {
    World* world = TheWorld();
    if (world == nullptr) return false;
    const Entity entity = QuendleExtensions::FindSingleEntityWithPath(*world, path);
    // GetWidget needs the WidgetHandle, so an entity without one is refused here.
    if (entity.IsNull() || !world->Has<WidgetHandle>(entity)) return false;
    for (const auto& part : QuendleResources::GetWidget(entity).Parts())
        if (auto* aim = dynamic_cast<AimActionArchWidgetPart*>(part.get())) {
            aim->SetVirtualAxes(axes);
            // The first aim part takes the axes. True means one was found, even if it ignored them
            // because a finger is down.
            return true;
        }
    return false;
}

}  // namespace Ecs::Quendle
