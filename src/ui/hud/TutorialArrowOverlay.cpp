/*
 * Points the player at widgets during the tutorial, with an overlay kept above the other children
 * of the game canvas. Start loads the view and sets up its two hints; until it finishes, LateTick
 * does nothing. From then on each LateTick updates the movement hint, and Poll walks the shared
 * pointer list: PointAt checks the widget and its window, TryGetTarget finds the element, and
 * either the overlay's arrow or an arrow owned by the widget is shown. The arrows hold weak
 * references and follow their targets by themselves in LateUpdate. Dispose undoes all of this.
 */
#include "ui/hud/TutorialArrowOverlay.hpp"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Ui::TutorialArrow {

using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Ui::RectTransform;

namespace {
// Kept in double, so a long session does not coarsen the phase; without a player loop the time is
// 0.
double RealTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().RealtimeSinceStartup : 0.0;
}

// Where in one cycle of `duration` seconds the real time stands, 0..1.
float Phase(float duration) {
    // Written as a negated comparison so that NaN is caught along with 0 and negative durations.
    // For a duration of 2 at time 7.5 the remainder is 1.5 and the phase 0.75. The phase comes
    // from the common clock, so arrows with equal durations move in step.
    if (!(duration > 0.0f)) return 0.0f;
    return static_cast<float>(std::fmod(RealTime(), static_cast<double>(duration)) / duration);
}

void SetShown(const Platform::Weak<Platform::Transform>& self, bool shown) {
    if (Platform::Transform* t = self.Get()) t->GetGameObject().SetActive(shown);
}
// Asks about the whole hierarchy, so an arrow that is switched on under an inactive parent counts
// as not shown.
bool IsShown(const Platform::Weak<Platform::Transform>& self) {
    const Platform::Transform* t = self.Get();
    return t != nullptr && t->GetGameObject().IsActiveInHierarchy();
}

// The target's visible rectangle while it and the canvas still exist.
bool TargetRect(const Platform::Weak<RectTransform>& target, const Platform::Weak<Platform::Ui::Canvas>& canvas,
                Rect& rect) {
    // When the target is gone, rect is left untouched and the caller must not use it. When only
    // the canvas is gone, the nearest canvas above the target is used instead.
    const RectTransform* element = target.Get();
    if (element == nullptr) return false;
    const Platform::Ui::Canvas* c = canvas.Get();
    rect = c ? HintHelper::GetElementRect(*element, *c) : HintHelper::GetElementRect(*element);
    return true;
}
}  // namespace

// ---------------------------------------------------------------- hint helper

Rect HintHelper::GetElementRect(const RectTransform& element, const Platform::Ui::Canvas& canvas) {
    // The corner goes through the element's transform, but the size is multiplied by the canvas
    // scale alone: 200 by 100 at scale 1.5 becomes 300 by 150. Rotation or scaling of the element
    // itself does not show in the size.
    const Rect local = element.GetRect();
    const Vector3 min = element.GetTransform().TransformPoint({local.x, local.y, 0.0f});
    const float scale = canvas.GetScaleFactor();
    return {min.x, min.y, local.width * scale, local.height * scale};
}

Rect HintHelper::GetElementRect(const RectTransform& element) {
    auto* canvas = element.GetGameObject().GetComponentInParent<Platform::Ui::Canvas>();
    // Without a canvas there is no scale to apply, so EmptyPosition is returned as both corner and
    // size.
    if (canvas == nullptr) return {EmptyPosition.x, EmptyPosition.y, EmptyPosition.x, EmptyPosition.y};
    // A nested canvas is passed over in favour of its root, whose scale factor is the one used.
    return GetElementRect(element, canvas->GetRootCanvas());
}

// Forward means the top edge and Backward the bottom one, with y growing upwards. For a rectangle
// at (100, 50) of 200 by 80, RightForward is (300, 130), Left is (100, 90) and Center is (200,
// 90).
Vector2 HintHelper::QuadrantPoint(const Rect& r, EQuadrant quadrant) {
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    const float midX = r.x + r.width * 0.5f, midY = r.y + r.height * 0.5f;
    switch (quadrant) {
        case EQuadrant::Right:
            return {right, midY};
        case EQuadrant::RightForward:
            return {right, top};
        case EQuadrant::Forward:
            return {midX, top};
        case EQuadrant::LeftForward:
            return {left, top};
        case EQuadrant::Left:
            return {left, midY};
        case EQuadrant::LeftBackward:
            return {left, bottom};
        case EQuadrant::Backward:
            return {midX, bottom};
        case EQuadrant::RightBackward:
            return {right, bottom};
        case EQuadrant::Center:
            return {midX, midY};
    }
    // Reached by a number outside the enum, which is possible because the overlay casts a
    // pointer's quadrant without checking it.
    throw Tolvar::Extensions::ArgumentOutOfRangeException("quadrant", std::to_string(static_cast<int>(quadrant)));
}

// Places a hint box beside the content along the given axis, with space for an arrow between them.
// Sizes are multiplied by scale here, but content.x and content.y are used as they come, so the
// caller passes a position that is already scaled together with unscaled sizes.
HintHelper::HintPlacement HintHelper::GetHintPosition(Vector2 canvasSize, Rect content, Rect hint, float scale,
                                                      EAxis axis) {
    canvasSize = {canvasSize.x * scale, canvasSize.y * scale};
    content.width *= scale;
    content.height *= scale;
    hint.width *= scale;
    hint.height *= scale;
    const float midX = content.x + content.width * 0.5f, midY = content.y + content.height * 0.5f;
    HintPlacement out;
    Vector2 near, far;
    if (axis == EAxis::Vertical) {
        // Above is preferred, and below is used when the hint plus 60 does not fit. On a canvas
        // 1920 high with scale 1 and a hint 150 high, the limit is 1710: content ending at 900
        // gets its hint above, content ending at 1800 gets it below.
        const bool above = content.y + content.height <= canvasSize.y - hint.height - 60.0f;
        near = above ? Vector2(midX, content.y + content.height) : Vector2(midX, content.y);
        far = above ? Vector2(midX, canvasSize.y) : Vector2(midX, 0.0f);
        hint.x = midX - hint.width * 0.5f;
        hint.y = above ? content.y + content.height : content.y - hint.height;
    } else {
        // The same choice along the other axis: right of the content if there is room, otherwise
        // left.
        const bool right = content.x + content.width <= canvasSize.x - hint.width - 60.0f;
        near = right ? Vector2(content.x + content.width, midY) : Vector2(content.x, midY);
        far = right ? Vector2(canvasSize.x, midY) : Vector2(0.0f, midY);
        hint.x = right ? content.x + content.width : content.x - hint.width;
        hint.y = midY - hint.height * 0.5f;
    }
    Vector2 direction{far.x - near.x, far.y - near.y};
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Content that ends exactly at the canvas edge gives a zero length; the direction is then
    // zero, which avoids a division by zero and leaves the hint without the arrow's offset.
    direction = length < 0.00001f ? Vector2() : Vector2(direction.x / length, direction.y / length);

    // Kept inside on the side of the screen half the content stands in, across the axis.
    if (axis == EAxis::Vertical) {
        // Only the nearer side is checked. Content in the left half keeps the hint from passing
        // the left margin, content in the right half the right one, so a hint too wide for the
        // canvas can still reach past the far side.
        const float pushed = midX < canvasSize.x * 0.5f ? std::max(hint.x, Margin)
                                                         : std::min(hint.x, canvasSize.x - Margin - hint.width);
        // Tells the caller that the hint is no longer centred on the content. ArrowPoint does not
        // move with it and still marks the middle of the content's edge.
        out.Pushed = pushed != hint.x;
        hint.x = pushed;
    } else {
        const float pushed = midY < canvasSize.y * 0.5f ? std::max(hint.y, Margin)
                                                         : std::min(hint.y, canvasSize.y - Margin - hint.height);
        out.Pushed = pushed != hint.y;
        hint.y = pushed;
    }
    // The shift by the arrow's length comes last and runs along the chosen axis, so it does not
    // disturb the margin correction made across it.
    hint.x += direction.x * ArrowSize * scale;
    hint.y += direction.y * ArrowSize * scale;
    out.Content = content;
    out.Hint = hint;
    out.ArrowPoint = near;
    return out;
}

// ---------------------------------------------------------------- arrows

void ArrowBehaviour::Initialize(Platform::Ui::Canvas& canvas) {
    _canvas = Platform::Weak<Platform::Ui::Canvas>::From(&canvas);
    Hide();
}

// Also used to move an arrow that is already showing. The target is replaced first, then the
// object is switched on and turned about the z axis.
void ArrowBehaviour::PointAt(RectTransform& target, EQuadrant quadrant, float rotation) {
    _target = Platform::Weak<RectTransform>::From(&target);
    _quadrant = quadrant;
    TutorialArrow::SetShown(_self, true);
    if (Platform::Transform* self = _self.Get()) self->SetLocalEulerAngles({0.0f, 0.0f, rotation});
    // Places the arrow at once, so it is not left at its previous position until its next regular
    // LateUpdate.
    LateUpdate();
}

void ArrowBehaviour::Hide() {
    // Without a target LateUpdate leaves the position alone, so a hidden arrow stops following its
    // old element.
    _target = {};
    TutorialArrow::SetShown(_self, false);
}

// The qualifier picks the helper at the top. Inside the class the bare name would find this
// method, which takes no argument, and the call would not compile.
bool ArrowBehaviour::IsShown() const { return TutorialArrow::IsShown(_self); }

// Moves the inner arrow along the local x axis only. PointAt turns the outer object, so the same
// motion runs along whatever direction the arrow has. With a distance of 30 and a curve value of
// 0.5 the offset is 15.
void ArrowBehaviour::Update() {
    if (Platform::Transform* arrow = _arrow.Get())
        arrow->SetLocalPosition({_distance * _curve.Evaluate(Phase(_duration)), 0.0f, 0.0f});
}

// Runs after the ordinary updates, so the arrow follows an element that scrolled or moved during
// the frame. If the target has been destroyed, the arrow stays where it last stood.
void ArrowBehaviour::LateUpdate() {
    Rect rect;
    Platform::Transform* self = _self.Get();
    if (self == nullptr || !TargetRect(_target, _canvas, rect)) return;
    const Vector2 point = HintHelper::QuadrantPoint(rect, _quadrant);
    self->SetPosition({point.x, point.y, 0.0f});
}

// Each reference the component holds has to be listed here; one left out would keep a clone
// working on the source's objects.
void ArrowBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_self, map);
    Platform::RemapReference(_arrow, map);
    Platform::RemapReference(_canvas, map);
    Platform::RemapReference(_target, map);
}

void ArrowForMovementBehaviour::Initialize(Platform::Ui::Canvas& canvas) {
    _canvas = Platform::Weak<Platform::Ui::Canvas>::From(&canvas);
    // The hint starts hidden, and MovementTutorialSystem decides when to show it.
    SetShown(false);
}

void ArrowForMovementBehaviour::SetShown(bool shown) { TutorialArrow::SetShown(_self, shown); }
bool ArrowForMovementBehaviour::IsShown() const { return TutorialArrow::IsShown(_self); }

void ArrowForMovementBehaviour::Update() {
    Platform::Transform* arrow = _arrow.Get();
    if (arrow == nullptr) return;
    const float t = Phase(_duration);
    // One phase drives both curves, so position and size keep the same rhythm. From (0, 0) to
    // (100, 40), a curve value of 0.25 puts the arrow at (25, 10); a value above 1 would carry it
    // past the destination.
    const float along = _curve.Evaluate(t);
    arrow->SetLocalPosition({_source.x + (_destination.x - _source.x) * along,
                             _source.y + (_destination.y - _source.y) * along, 0.0f});
    const float scale = _scaleCurve.Evaluate(t);
    arrow->SetLocalScale({scale, scale, scale});
}

// Unlike the pointing arrow, this hint stays on the centre of a target that comes from its
// authored fields and is not chosen at run time.
void ArrowForMovementBehaviour::LateUpdate() {
    Rect rect;
    Platform::Transform* self = _self.Get();
    if (self == nullptr || !TargetRect(_target, _canvas, rect)) return;
    const Vector2 point = HintHelper::QuadrantPoint(rect, EQuadrant::Center);
    self->SetPosition({point.x, point.y, 0.0f});
}

void ArrowForMovementBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_self, map);
    Platform::RemapReference(_arrow, map);
    Platform::RemapReference(_target, map);
    Platform::RemapReference(_canvas, map);
}

// ---------------------------------------------------------------- movement hint

MovementTutorialSystem::MovementTutorialSystem(std::shared_ptr<Ecs::Quendle::QuendleContext> quendle)
    : _quendle(std::move(quendle)) {}

void MovementTutorialSystem::Initialize(Platform::Ui::Canvas& canvas, Platform::GameObject& view) {
    auto* hint = view.GetComponentInChildren<ArrowForMovementBehaviour>(true);
    if (hint == nullptr) throw std::logic_error("The tutorial overlay's view has no ArrowForMovementBehaviour");
    hint->Initialize(canvas);
    _arrowForMovementBehaviour = Platform::Weak<ArrowForMovementBehaviour>::From(hint);
    Ecs::World& ui = _quendle->World();
    // The entity starts with Alive set to false, so the hint stays hidden until the component
    // found under "Tutorial.Movement" is switched on.
    const Ecs::Entity entity = ui.Create(Ecs::Quendle::Path::Create("Tutorial.Movement"), Ecs::Game::Alive{false});
    Ecs::Quendle::QuendleResources::AddBehaviour(entity, hint);
    _movementReference = ui.Reference(entity);
    // Called only to look the HUD up early. The result can be ignored, because Update asks again
    // each time.
    HudIsActive();
}

// The HUD's window entity is made when the HUD first opens, which may come after the overlay's view.
bool MovementTutorialSystem::HudIsActive() {
    Ecs::World& ui = _quendle->World();
    // The reference is kept while the HUD's entity lives and searched for again once it is dead,
    // so a HUD that is destroyed and made anew is picked up without further calls.
    if (!_hud.IsAlive()) {
        const Ecs::Entity hud =
            Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, Ecs::Quendle::Path::Create("Hud"));
        _hud = hud == Ecs::Entity::Null ? Ecs::EntityReference::Null : ui.Reference(hud);
    }
    if (!_hud.IsAlive()) return false;
    const auto* state = ui.TryGet<Ecs::Quendle::EWindowState>(_hud.Entity);
    // A HUD entity that has no window state yet counts as inactive.
    return state != nullptr && *state == Ecs::Quendle::EWindowState::Active;
}

void MovementTutorialSystem::Update() {
    ArrowForMovementBehaviour* hint = _arrowForMovementBehaviour.Get();
    if (hint == nullptr || !_movementReference.IsAlive()) return;
    const auto* alive = _quendle->World().TryGet<Ecs::Game::Alive>(_movementReference.Entity);
    // Both conditions are needed: the tutorial has switched the hint on, and the HUD is the active
    // window. Opening another window therefore hides the hint without touching Alive, and it
    // returns with the HUD.
    const bool show = HudIsActive() && alive != nullptr && alive->IsYes;
    if (show != hint->IsShown()) hint->SetShown(show);
}

void MovementTutorialSystem::Release() {
    if (_movementReference.IsAlive()) {
        // The behaviour is detached while its entity still exists, and only then is the entity
        // destroyed. A second Release finds no live entity and only clears the references again.
        Ecs::Quendle::QuendleResources::RemoveBehaviour(_movementReference.Entity);
        _quendle->World().Destroy(_movementReference.Entity);
    }
    _movementReference = Ecs::EntityReference::Null;
    _hud = Ecs::EntityReference::Null;
    _arrowForMovementBehaviour = {};
}

// ---------------------------------------------------------------- overlay

TutorialArrowOverlay::TutorialArrowOverlay(std::shared_ptr<Tolvar::Quendle::ICanvasProvider> canvas,
                                           std::shared_ptr<Ecs::Quendle::QuendleContext> quendle,
                                           std::shared_ptr<MovementTutorialSystem> movement,
                                           std::shared_ptr<Platform::Assets::AssetSystem> assets)
    : _canvas(std::move(canvas)),
      _movement(std::move(movement)),
      _quendle(std::move(quendle)),
      _assets(std::move(assets)) {}

// Tells a load still in progress that it must not continue into the destroyed overlay.
TutorialArrowOverlay::~TutorialArrowOverlay() { _alive.Cancel(); }

double TutorialArrowOverlay::Now() { return RealTime(); }

// Does not wait for the view. Until Start has finished, _arrowBehaviour is empty and LateTick
// returns at once.
void TutorialArrowOverlay::Initialize() { Start().Forget(); }

Platform::Task<> TutorialArrowOverlay::Start() {
    // The token is a local of the coroutine because the overlay may be gone when the load ends; it
    // has to be tested before any member is touched again.
    const Platform::CancellationToken alive = _alive.Token();
    Platform::Ui::Canvas& canvas = _canvas->GetCanvas(Tolvar::Quendle::ECanvas::Game);
    Platform::GameObject& root = Platform::Ui::CreateUiObject("TutorialArrowOverlay", &canvas.GetTransform(), canvas.GetGameObject().GetManager());
    auto& rect = *root.GetComponent<RectTransform>();
    // Anchors at opposite corners with no size difference and no offset stretch the root over the
    // whole canvas.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    root.GetTransform().SetAsLastSibling();
    _parent = Platform::Weak<Platform::Transform>::From(&canvas.GetTransform());
    // Stored before the wait, so Dispose can destroy the root even if the view has not arrived.
    _window = Platform::Weak<RectTransform>::From(&rect);
    _loader = std::make_unique<Tolvar::Quendle::BasicViewLoader>(*_assets, ViewAddress);
    Platform::Task<> load = _loader->Load(root.GetTransform());
    co_await load;
    if (alive.IsCancellationRequested()) co_return;
    // The loader returns the view through its own interface, and the cast reaches the component
    // behind it. A null view and a view that is no component both end in the exception.
    auto* view = dynamic_cast<Platform::Component*>(_loader->View());
    if (view == nullptr) throw std::logic_error("The view 'TutorialArrowOverlay' has no panel view");
    _view = _loader->View();
    _arrow = Platform::Weak<RectTransform>::From(view->GetGameObject().GetComponent<RectTransform>());
    auto* arrow = view->GetGameObject().GetComponentInChildren<ArrowBehaviour>(true);
    if (arrow == nullptr) throw std::logic_error("The view 'TutorialArrowOverlay' has no ArrowBehaviour");
    arrow->Initialize(canvas);
    _movement->Initialize(canvas, view->GetGameObject());
    // This reference is what lets LateTick work, so it is set after both hints are ready. If the
    // movement hint's Initialize throws, the overlay stays idle.
    _arrowBehaviour = Platform::Weak<ArrowBehaviour>::From(arrow);
    _timestamp = Now() + FirstPollSeconds;
}

void TutorialArrowOverlay::LateTick() {
    ArrowBehaviour* arrow = _arrowBehaviour.Get();
    if (arrow == nullptr) return;
    // Windows opened later are made later children of the canvas: the overlay stays above them.
    if (Platform::Transform* parent = _parent.Get(); parent != nullptr && parent->GetChildCount() > 0)
        if (RectTransform* window = _window.Get();
            window != nullptr && &parent->GetChild(parent->GetChildCount() - 1) != &window->GetTransform())
            window->GetTransform().SetAsLastSibling();
    // Runs on each tick, ahead of the time check, so the movement hint reacts without waiting for
    // the next poll.
    _movement->Update();
    if (Now() < _timestamp) return;
    Poll();
}

// Handles one pointer per call. LateTick has already checked that the arrow exists, and Poll
// relies on that.
void TutorialArrowOverlay::Poll() {
    ArrowBehaviour& arrow = *_arrowBehaviour.Get();
    const auto& pointers = Ecs::Quendle::QuendleResources::Pointers();
    // An empty list leaves _timestamp alone, so the list is looked at again on the next tick and a
    // new pointer appears without delay.
    if (pointers.empty()) {
        UnsetExternalArrow();
        if (arrow.IsShown()) arrow.Hide();
        return;
    }
    // Must be set before PointAt, which may take 100 seconds off it to bring the next poll
    // forward.
    _timestamp = Now() + PollSeconds;
    // _current is the last pointer that could not be shown, and the search goes on after it. With
    // three pointers and the second as _current, index 2 is tried; after the third it wraps to 0.
    // If _current is not in the list, the first is tried.
    std::size_t index = 0;
    for (std::size_t i = 0; i < pointers.size(); ++i)
        if (pointers[i] == _current) {
            index = (i + 1) % pointers.size();
            break;
        }
    // A copy: pointing looks the path up, which may add words but never touches the list.
    const ArrowPointer pointer = pointers[index];
    switch (PointAt(pointer)) {
        case EPointAtShowType::Show:
            // The same pointer is taken again at the next poll: the arrow stays on it.
            break;
        case EPointAtShowType::ShowExternalArrow:
            // The widget displays its own arrow, so the overlay's arrow is switched off to avoid
            // showing two.
            arrow.Hide();
            break;
        case EPointAtShowType::Hide:
            // Only a failure is remembered, which moves the next poll on to the following pointer.
            _current = pointer;
            arrow.Hide();
            break;
    }
}

EPointAtShowType TutorialArrowOverlay::PointAt(const ArrowPointer& pointer) {
    Ecs::World& ui = _quendle->World();
    using Ecs::Quendle::QuendleExtensions;
    const Ecs::Entity widgetEntity = QuendleExtensions::FindSingleEntityWithPath(ui, pointer.Path);
    const auto* component = widgetEntity == Ecs::Entity::Null
                                ? nullptr
                                : ui.TryGet<Ecs::Quendle::ArchWidgetComponent>(widgetEntity);
    // With no widget under the path, the next pointer waits for the full poll interval, because
    // _timestamp is not changed here.
    if (component == nullptr || component->Value == nullptr) return EPointAtShowType::Hide;
    Ecs::Quendle::ArchWidget& widget = *component->Value;
    // The window is the entity whose path is the widget's path shortened by one.
    const Ecs::Entity window = QuendleExtensions::FindSingleEntityWithPath(ui, pointer.Path.Shrink(1));
    const auto* state = window == Ecs::Entity::Null ? nullptr : ui.TryGet<Ecs::Quendle::EWindowState>(window);
    if (!widget.IsActiveAndEnabled() || state == nullptr || *state != Ecs::Quendle::EWindowState::Active) {
        // The next pointer is tried in the next frame.
        _timestamp -= 100.0;
        return EPointAtShowType::Hide;
    }
    RectTransform* target = nullptr;
    Platform::GameObject* external = nullptr;
    switch (const EPointAtShowType shown = TryGetTarget(pointer, widgetEntity, widget, target, external)) {
        case EPointAtShowType::ShowExternalArrow:
            // Another widget's arrow is switched off first, while the same arrow polled again
            // stays on without a break.
            if (external != _externalArrow.Get()) UnsetExternalArrow();
            _externalArrow = Platform::Weak<Platform::GameObject>::From(external);
            external->SetActive(true);
            return shown;
        case EPointAtShowType::Show:
            // The arrow follows the element by itself from here on; repeating the call at the next
            // poll renews target, quadrant and rotation.
            _arrowBehaviour.Get()->PointAt(*target, static_cast<EQuadrant>(pointer.Quadrant), pointer.Rotation);
            UnsetExternalArrow();
            return shown;
        case EPointAtShowType::Hide:
            _timestamp -= 100.0;
            return shown;
    }
    return EPointAtShowType::Hide;
}

// Sets target for Show and external for ShowExternalArrow; for Hide both are null. The caller must
// look at the result before using either.
EPointAtShowType TutorialArrowOverlay::TryGetTarget(const ArrowPointer& pointer, Ecs::Entity entity,
                                                    Ecs::Quendle::ArchWidget& widget, RectTransform*& target,
                                                    Platform::GameObject*& external) const {
    target = nullptr;
    external = nullptr;
    Platform::Transform& self = widget.GetTransform();
    // Worked out only when called, because just two of the pointer types use an index. Indexes
    // count from 0, so index 2 is the third row, and the child must exist.
    const auto child = [&]() -> Platform::Transform& {
        // Rows sit in a scroll view's content when the widget scrolls.
        if (auto* scroll = widget.GetGameObject().GetComponent<Platform::Ui::ScrollRect>())
            if (RectTransform* content = scroll->GetContent()) return content->GetTransform().GetChild(pointer.Index);
        return self.GetChild(pointer.Index);
    };
    Platform::Transform* found = nullptr;
    switch (pointer.Type) {
        case EArrowPointer::Default:
            found = &self;
            break;
        case EArrowPointer::Name:
            found = self.Find(pointer.Name);
            break;
        case EArrowPointer::Index:
            found = &child();
            break;
        case EArrowPointer::IndexName:
            // The index picks the row, and the name is then searched from that row, so rows may
            // contain elements of the same name.
            found = child().Find(pointer.Name);
            break;
        case EArrowPointer::UpgradeElement: {
            // The holder is looked up by entity and not through the widget's transform. It
            // supplies a ready arrow object, so no element to point at is needed.
            auto* holder = Ecs::Quendle::QuendleResources::GetBehaviour<ITutorialArrowHolder>(entity);
            external = holder ? holder->TutorialArrowObject(pointer.Index) : nullptr;
            return external ? EPointAtShowType::ShowExternalArrow : EPointAtShowType::Hide;
        }
        default:
            throw Tolvar::Extensions::ArgumentOutOfRangeException("Type",
                                                                  std::to_string(static_cast<int>(pointer.Type)));
    }
    // A name that was not found and an object without a RectTransform are treated alike: the
    // pointer is skipped and no exception is thrown.
    target = found ? found->GetGameObject().GetComponent<RectTransform>() : nullptr;
    return target ? EPointAtShowType::Show : EPointAtShowType::Hide;
}

// May be called with no external arrow set, or after its object was destroyed; then only the
// reference is cleared.
void TutorialArrowOverlay::UnsetExternalArrow() {
    if (Platform::GameObject* external = _externalArrow.Get()) external->SetActive(false);
    _externalArrow = {};
}

void TutorialArrowOverlay::Dispose() {
    // Cancelled first, so a load that ends during or after the clean-up does not set the overlay
    // up again.
    _alive.Cancel();
    UnsetExternalArrow();
    _movement->Release();
    // The loader exists only once Start has run. It is disposed of before the root under which it
    // loaded the view is destroyed.
    if (_loader) _loader->Dispose();
    _arrowBehaviour = {};
    if (RectTransform* window = _window.Get()) window->GetGameObject().Destroy();
    _window = {};
}

// ---------------------------------------------------------------- composition

void RegisterTutorialArrowOverlay(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    // An ordinary registration is enough here, because the overlay itself calls Initialize, Update
    // and Release on this class.
    builder
        .Register<MovementTutorialSystem>([](Resolver& r) {
            return std::make_shared<MovementTutorialSystem>(r.Resolve<Ecs::Quendle::QuendleContext>());
        })
        .AsSelf();
    // Registered as an entry point because nothing here calls the overlay's Initialize, LateTick
    // or Dispose; they are left to the container.
    builder
        .RegisterEntryPoint<TutorialArrowOverlay>([](Resolver& r) {
            return std::make_shared<TutorialArrowOverlay>(
                r.Resolve<Tolvar::Quendle::ICanvasProvider>(), r.Resolve<Ecs::Quendle::QuendleContext>(),
                r.Resolve<MovementTutorialSystem>(), r.Resolve<Platform::Assets::AssetSystem>());
        })
        .AsSelf();
}

// ---------------------------------------------------------------- view components

namespace {
using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;

using Fields::ReadCurve;
using Fields::ReadReference;
using Platform::Tweening::AnimationCurve;

float ReadDuration(const Json& fields, float fallback, DocumentContext& ctx) {
    const float duration = Fields::GetFloat(fields, "duration", fallback, ctx);
    // Rejects NaN together with 0 and negative values. Phase has its own check, for components
    // whose duration does not come from a document.
    if (!(duration > 0.0f)) ctx.Fail("field 'duration' must be above 0");
    return duration;
}
}  // namespace

void RegisterTutorialArrowComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ArrowBehaviour>(
        "ArrowBehaviour", [](ArrowBehaviour& a, const Json& fields, DocumentContext& ctx) {
            // Canvas and target are not read here: Initialize and PointAt supply them at run time.
            ReadReference(fields, "self", a._self, ctx);
            ReadReference(fields, "arrow", a._arrow, ctx);
            a._duration = ReadDuration(fields, a._duration, ctx);
            // Without an authored curve the value stays at 0, so the arrow rests at its origin
            // whatever its distance.
            a._curve = ReadCurve(fields, "curve", AnimationCurve::Constant(0.0f, 1.0f, 0.0f), ctx);
            a._distance = Fields::GetFloat(fields, "distance", a._distance, ctx);
        });
    registry.Register<ArrowForMovementBehaviour>(
        "ArrowForMovementBehaviour", [](ArrowForMovementBehaviour& a, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "self", a._self, ctx);
            ReadReference(fields, "arrow", a._arrow, ctx);
            // This component has no method that sets a target, so the document has to name it;
            // without one the hint is not moved onto any element.
            ReadReference(fields, "target", a._target, ctx);
            a._duration = ReadDuration(fields, a._duration, ctx);
            a._curve = ReadCurve(fields, "curve", AnimationCurve::Constant(0.0f, 1.0f, 0.0f), ctx);
            // The fallback here is a constant 1, not 0, so a hint without a scale curve keeps its
            // full size and does not vanish.
            a._scaleCurve = ReadCurve(fields, "scaleCurve", AnimationCurve::Constant(0.0f, 1.0f, 1.0f), ctx);
            a._source = Fields::GetVector2(fields, "source", a._source, ctx);
            a._destination = Fields::GetVector2(fields, "destination", a._destination, ctx);
        });
}

}  // namespace Ui::TutorialArrow
