// The on-screen movement joystick: the base jumps to where the finger lands, the stick follows it within
// the radius, and on release the stick springs back, the base glides home and the visuals fade. The aim
// part mirrors it into the widget entity's `Joystick` component. A keyboard front end drives the same
// component through `AimActionArchWidgetPart::SetVirtualAxes`. Times are real seconds since start-up.
#pragma once

#include <functional>

#include "app/input/UiInputSystem.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Quendle {

enum class EAimType : std::int32_t { Auto = 0, Manual = 1 };

class ITouchObject {
public:
    virtual ~ITouchObject() = default;
};

// Real time since start-up: the current frame loop's, 0 without one.
float RealtimeNow();

class TouchAnchoredJoystickBehaviour : public Platform::Behaviour,
                                       public Platform::Ui::IPointerDownHandler,
                                       public Platform::Ui::IPointerUpHandler,
                                       public Platform::Ui::IDragHandler,
                                       public ITouchObject {
public:
    using EventHook = std::function<void(const Platform::Ui::PointerEventData&)>;
    std::string TypeName() const override { return "TouchAnchoredJoystickBehaviour"; }

    // Authored references and values; set before the behaviour wakes.
    Platform::Weak<Platform::Ui::CanvasGroup> TouchObject;
    Platform::Weak<Platform::Transform> StickTransform;
    Platform::Weak<Platform::Ui::RectTransform> TouchTransform;
    float RadiusValue = 80.0f;
    float ReleaseRadius = 240.0f;
    Platform::Vector2 ReleaseDurationRange{0.1f, 0.3f};
    Platform::Tweening::AnimationCurve ReleaseCurve =
        Platform::Tweening::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool Fixed = false;
    float AlphaOnRelease = 0.5f;

    float TouchDistance = 0.0f;
    float Radius() const { return RadiusValue; }
    Platform::Transform* Stick() const { return StickTransform.Get(); }
    float ReleaseDuration() const { return _releaseDuration; }

    void Awake() override;
    void Update() override;
    void OnPointerDown(const Platform::Ui::PointerEventData& event) override;
    void OnDrag(const Platform::Ui::PointerEventData& event) override;
    void OnPointerUp(const Platform::Ui::PointerEventData& event) override;

    void Subscribe(EventHook onUp, EventHook onDown, EventHook onDrag, std::function<void()> onUpdate);
    void Unsubscribe();
    Platform::Vector2 ConvertPositionToLocal(Platform::Vector2 screenPoint) const;
    // Places the stick at the touch, at most the radius out; the result is unclamped, in radius units.
    Platform::Vector2 Move(const Platform::Ui::PointerEventData& event);
    void SetStickPosition(Platform::Vector2 point);
    void SetAnchorPosition(Platform::Vector2 screenPoint);
    void ReleaseStick();
    // The keys let go: the knob springs back as after a finger that never moved the base.
    void ReleaseKeys();
    void Animate();
    void StickPressed();

private:
    void TimeTheRelease();
    float _releaseDuration = 0.0f;
    float _releasedAt = 0.0f;
    Platform::Vector2 _releasedPosition;
    Platform::Vector2 _releasedAnchorPosition;
    Platform::Vector2 _defaultTouchPosition;
    Platform::Vector2 _previousTouchPosition;
    EventHook _onUpEvent, _onDownEvent, _onDragEvent;
    std::function<void()> _onUpdate;
};

class AimActionArchWidgetPart final : public ArchWidgetPartOf<AimActionArchWidgetPart> {
public:
    AimActionArchWidgetPart(TouchAnchoredJoystickBehaviour* view, EAimType aimType)
        : _view(Platform::Weak<TouchAnchoredJoystickBehaviour>::From(view)), _aimType(aimType) {}
    AimActionArchWidgetPart(const AimActionArchWidgetPart& other)
        : ArchWidgetPartOf(other), _view(other._view), _aimType(other._aimType) {}
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override;
    // Ends a touch that is down (for a view switched off mid-touch).
    void Disable();

    // Keyboard or pad axes: a non-zero vector holds the stick at that value (press on the first),
    // zero releases it. Ignored while a finger is down.
    void SetVirtualAxes(Platform::Vector2 axes);

private:
    void Down(const Platform::Ui::PointerEventData& event);
    void Drag(const Platform::Ui::PointerEventData& event);
    void Up(const Platform::Ui::PointerEventData& event);
    void OnUpdate();
    Joystick* State();

    Platform::Weak<TouchAnchoredJoystickBehaviour> _view;
    EAimType _aimType;
    std::optional<EntityReference> _widget;
    bool _isDrag = false;
    bool _virtualHeld = false;
    Platform::Vector2 _position;
};

// The joystick widgets as the game's input reads them: the `Joystick` of the widget entity at a path and
// the state of the window entity at a path, in the user-interface world. Keys and recorded input hold a
// widget's stick through `SetVirtualAxes`, so they and a finger drive the same widget.
class QuendleJoystickWidgets final : public Ecs::Input::IJoystickWidgets {
public:
    // Null: the world of the last user-interface context made (`QuendleContext::Static`).
    explicit QuendleJoystickWidgets(World* world = nullptr) : _world(world) {}

    const Ecs::Input::Joystick* FindJoystick(const Path& path) override;
    // Nothing in the game makes button widgets.
    bool IsButtonHeld(const Path&) override { return false; }
    Ecs::Input::EWindowState WindowState(const Path& path) override;

    // Holds the stick of the widget at `path` at `axes` (zero releases it); false when there is no such
    // widget with an aim part yet.
    bool SetVirtualAxes(const Path& path, Platform::Vector2 axes);

private:
    World* TheWorld() const;
    World* _world;
    Ecs::Input::Joystick _copy;
};

}  // namespace Ecs::Quendle
