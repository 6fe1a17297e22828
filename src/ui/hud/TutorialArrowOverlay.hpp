#pragma once
// The tutorial's arrows over the interface. Quest graphs add and remove arrow pointers in
// `QuendleResources::Pointers` (PointAtUi, StopPointAtUi); the overlay, a late-ticking entry point of
// the game scope drawn above every window, looks at that list every 0.25 s and keeps its arrow on the
// first pointer whose widget can be seen, at the pointer's quadrant of the widget's screen rectangle.
// A second arrow, the joystick hint, shows while the widget entity "Tutorial.Movement" is alive and the
// HUD is the active window. A list that carries its own arrow (the upgrade window's rows) gets that one
// switched on instead. Main thread only.
//
// Costs: a poll is one path lookup per pointer tried (the window world's cached lookup); the arrows
// place themselves every frame from their target's corners and allocate nothing.

#include <memory>
#include <string>

#include "foundation/extensions/EQuadrant.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/Panels.hpp"
#include "ui/framework/ViewLoader.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui::TutorialArrow {

using Ecs::Quendle::ArrowPointer;
using Ecs::Quendle::EArrowPointer;
using Tolvar::Extensions::EQuadrant;

// What pointing at a pointer gave.
enum class EPointAtShowType : std::int32_t { Hide = 0, Show = 1, ShowExternalArrow = 2 };

// A view component with an arrow of its own for the tutorial (the upgrade window's list): the overlay
// switches that arrow on instead of drawing its own.
class ITutorialArrowHolder {
public:
    virtual ~ITutorialArrowHolder() = default;
    // The arrow's object placed at the list's element `index` (the pointer's index), or null when the
    // list has no arrow or no such element shows.
    virtual Platform::GameObject* TutorialArrowObject(int index) = 0;
};

// Screen rectangles of interface elements, and the placement of a hint box beside one.
struct HintHelper {
    static constexpr float Margin = 30.0f;
    static constexpr float ArrowSize = 30.0f;
    static constexpr Platform::Vector2 EmptyPosition{-5000.0f, -5000.0f};

    enum class EAxis { Horizontal, Vertical };
    struct HintPlacement {
        Platform::Rect Content;
        Platform::Rect Hint;
        Platform::Vector2 ArrowPoint;
        // The hint had to be moved back inside the screen.
        bool Pushed = false;
    };

    // The element's lower-left corner in screen pixels, its size times the canvas's scale factor.
    static Platform::Rect GetElementRect(const Platform::Ui::RectTransform& element, const Platform::Ui::Canvas& canvas);
    // The same with the element's root canvas; all four values -5000 without one.
    static Platform::Rect GetElementRect(const Platform::Ui::RectTransform& element);
    // The point of the rectangle a quadrant names (Right: the middle of the right edge, ..., Center).
    static Platform::Vector2 QuadrantPoint(const Platform::Rect& rect, EQuadrant quadrant);
    // Where a hint of `hint`'s size goes beside `content` on a canvas of `canvasSize`, on the side of
    // the axis with more room, kept Margin inside the canvas; sizes are scaled, positions are not.
    static HintPlacement GetHintPosition(Platform::Vector2 canvasSize, Platform::Rect content, Platform::Rect hint,
                                         float scale, EAxis axis);
};

// The overlay's arrow: placed at a quadrant of its target every frame, bobbing along its own x axis.
class ArrowBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ArrowBehaviour"; }
    // Keeps the canvas and hides the arrow.
    void Initialize(Platform::Ui::Canvas& canvas);
    // Shows the arrow at the target's quadrant, turned by `rotation` degrees.
    void PointAt(Platform::Ui::RectTransform& target, EQuadrant quadrant, float rotation);
    void Hide();
    bool IsShown() const;
    const Platform::Ui::RectTransform* Target() const { return _target.Get(); }
    void Update() override;
    void LateUpdate() override;
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Transform> _self;
    Platform::Weak<Platform::Transform> _arrow;
    float _duration = 1.0f;
    Platform::Tweening::AnimationCurve _curve;
    float _distance = 0.0f;
    EQuadrant _quadrant = EQuadrant::Right;
    Platform::Weak<Platform::Ui::Canvas> _canvas;
    Platform::Weak<Platform::Ui::RectTransform> _target;
};

// The joystick hint: stands on its authored target and moves its inner arrow from source to
// destination, scaling it, once per duration.
class ArrowForMovementBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ArrowForMovementBehaviour"; }
    void Initialize(Platform::Ui::Canvas& canvas);
    void SetShown(bool shown);
    bool IsShown() const;
    void Update() override;
    void LateUpdate() override;
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Transform> _self;
    Platform::Weak<Platform::Transform> _arrow;
    float _duration = 1.0f;
    Platform::Tweening::AnimationCurve _curve;
    Platform::Tweening::AnimationCurve _scaleCurve;
    Platform::Weak<Platform::Ui::RectTransform> _target;
    Platform::Vector2 _source;
    Platform::Vector2 _destination;
    Platform::Weak<Platform::Ui::Canvas> _canvas;
};

// Shows the joystick hint while the HUD is active and "Tutorial.Movement" is alive.
class MovementTutorialSystem {
public:
    explicit MovementTutorialSystem(std::shared_ptr<Ecs::Quendle::QuendleContext> quendle);
    // Finds the hint in the overlay's view (std::logic_error without one), hides it, and makes the widget
    // entity "Tutorial.Movement" (not alive) that the tutorial's graphs switch.
    void Initialize(Platform::Ui::Canvas& canvas, Platform::GameObject& view);
    void Update();
    // Destroys the widget entity and forgets the hint.
    void Release();

private:
    bool HudIsActive();

    Platform::Weak<ArrowForMovementBehaviour> _arrowForMovementBehaviour;
    Ecs::EntityReference _movementReference = Ecs::EntityReference::Null;
    Ecs::EntityReference _hud = Ecs::EntityReference::Null;
    std::shared_ptr<Ecs::Quendle::QuendleContext> _quendle;
};

class TutorialArrowOverlay final : public Platform::Di::IInitializable,
                                   public Platform::Di::ILateTickable,
                                   public Platform::Di::IDisposable {
public:
    static constexpr const char* ViewAddress = "TutorialArrowOverlay";
    // Seconds between polls, and before the first one once the view is there.
    static constexpr double PollSeconds = 0.25;
    static constexpr double FirstPollSeconds = 3.0;

    TutorialArrowOverlay(std::shared_ptr<Tolvar::Quendle::ICanvasProvider> canvas,
                         std::shared_ptr<Ecs::Quendle::QuendleContext> quendle,
                         std::shared_ptr<MovementTutorialSystem> movement,
                         std::shared_ptr<Platform::Assets::AssetSystem> assets);
    ~TutorialArrowOverlay() override;

    // Starts loading the view over the game canvas; nobody waits for it.
    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    EPointAtShowType PointAt(const ArrowPointer& pointer);
    // The pointer's target on the widget (entity and view component): an element of the widget to
    // point at, or a list's own arrow to switch on.
    EPointAtShowType TryGetTarget(const ArrowPointer& pointer, Ecs::Entity entity, Ecs::Quendle::ArchWidget& widget,
                                  Platform::Ui::RectTransform*& target, Platform::GameObject*& external) const;
    void UnsetExternalArrow();

    bool IsReady() const { return _arrowBehaviour.Get() != nullptr; }
    ArrowBehaviour* Arrow() const { return _arrowBehaviour.Get(); }
    Platform::GameObject* ExternalArrow() const { return _externalArrow.Get(); }

private:
    Platform::Task<> Start();
    static double Now();
    void Poll();

    double _timestamp = 0.0;
    Platform::Weak<Platform::Transform> _parent;
    Platform::Weak<Platform::Ui::RectTransform> _window;
    std::unique_ptr<Tolvar::Quendle::BasicViewLoader> _loader;
    Tolvar::Quendle::IPanelView* _view = nullptr;
    Platform::Weak<Platform::Ui::RectTransform> _arrow;
    Platform::Weak<ArrowBehaviour> _arrowBehaviour;
    std::shared_ptr<Tolvar::Quendle::ICanvasProvider> _canvas;
    std::shared_ptr<MovementTutorialSystem> _movement;
    std::shared_ptr<Ecs::Quendle::QuendleContext> _quendle;
    ArrowPointer _current;
    Platform::Weak<Platform::GameObject> _externalArrow;
    std::shared_ptr<Platform::Assets::AssetSystem> _assets;
    Platform::CancellationSource _alive;
};

// The view components of the overlay's view document.
void RegisterTutorialArrowComponents(Platform::ComponentRegistry& registry);

// The movement hint's system, then the overlay as an entry point (initialized after the HUD's start
// window, the only late-ticking one of the game scope).
void RegisterTutorialArrowOverlay(Platform::Di::ContainerBuilder& builder);

}  // namespace Ui::TutorialArrow
