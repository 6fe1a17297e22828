/*
 * Finds the UI objects under a screen point by walking the canvases afresh, and turns pointer
 * downs, moves and ups into handler calls. A down picks the handlers for the whole press and keeps
 * them as weak references in a map keyed by pointer id. Moves and ups look the press up there and
 * do nothing without one, and the up removes it. The multi-touch switch is one flag shared by all
 * instances.
 */
#include "platform/ui/EventSystem.hpp"

#include <functional>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"

namespace Platform::Ui {

namespace {

// The nearest active, enabled component implementing `Handler` on `object` or above it.
template <class Handler>
Component* FindHandler(GameObject* object) {
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->GetParent())
        for (const auto& c : t->GetGameObject().GetComponentList()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // Returned as a component, not as the handler interface, so a Weak<Component> can hold
            // it; callers cast it back before use.
            if (b != nullptr && dynamic_cast<Handler*>(b) != nullptr && b->IsActiveAndEnabled()) return b;
        }
    return nullptr;
}

bool IsHit(const Graphic& g, Vector2 point) {
    if (!g.raycastTarget || !g.IsActiveAndEnabled()) return false;
    const auto* rect = g.GetGameObject().GetComponent<RectTransform>();
    return rect != nullptr && rect->ContainsScreenPoint(point) && GroupsBlockRaycasts(g.GetGameObject());
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<GameObject*> hits;  // bottom first while collecting
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.IsActiveInHierarchy()) return;
        for (auto* g : object.GetComponents<Graphic>())
            if (IsHit(*g, point)) {
                hits.push_back(&object);
                // One hit per object is enough: a second graphic on it would list the same object
                // twice.
                break;
            }
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) walk(t.GetChild(i).GetGameObject());
    };
    for (Canvas* canvas : RootCanvasesBottomToTop(_manager)) walk(canvas->GetGameObject());
    return {hits.rbegin(), hits.rend()};
}

GameObject* EventSystem::Raycast(Vector2 point) const {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

namespace {
bool multiTouchEnabled = true;
}  // namespace

void EventSystem::SetMultiTouchEnabled(bool enabled) { multiTouchEnabled = enabled; }
bool EventSystem::MultiTouchEnabled() { return multiTouchEnabled; }

void EventSystem::PointerDown(Vector2 point, int pointerId) {
    // A repeated down for an id that is already pressed passes this test and replaces its stored
    // press.
    if (!multiTouchEnabled && !_pressed.empty() && _pressed.count(pointerId) == 0) return;
    GameObject* hit = Raycast(point);
    PointerEventData event{pointerId, point, Vector2::Zero(), point, hit};
    Press press;
    press.pressPosition = point;
    press.lastPosition = point;
    press.hit = Weak<GameObject>::From(hit);
    press.downHandler = Weak<Component>::From(FindHandler<IPointerDownHandler>(hit));
    press.upHandler = Weak<Component>::From(FindHandler<IPointerUpHandler>(hit));
    press.clickHandler = Weak<Component>::From(FindHandler<IPointerClickHandler>(hit));
    press.dragHandler = Weak<Component>::From(FindHandler<IDragHandler>(hit));
    _pressed[pointerId] = press;
    if (auto* h = press.downHandler.Get()) dynamic_cast<IPointerDownHandler*>(h)->OnPointerDown(event);
}

void EventSystem::PointerMove(Vector2 point, int pointerId) {
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    Press& press = it->second;
    PointerEventData event{pointerId, point, point - press.lastPosition, press.pressPosition, Raycast(point)};
    // Updated before the handler runs, which may release the pointer and so erase the entry
    // `press` refers to. Moves to x 100, 130 and 135 give the last two events deltas of 30 and 5.
    press.lastPosition = point;
    if (auto* h = press.dragHandler.Get()) dynamic_cast<IDragHandler*>(h)->OnDrag(event);
}

void EventSystem::PointerUp(Vector2 point, int pointerId) {
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    // Copied and erased before the handlers run, so they see the pointer as released and can start
    // a new press with the same id.
    Press press = it->second;
    _pressed.erase(it);
    GameObject* hit = Raycast(point);
    PointerEventData event{pointerId, point, point - press.lastPosition, press.pressPosition, hit};
    // The up goes to the handler under the pointer at the down, even when the pointer left it.
    if (auto* h = press.upHandler.Get()) dynamic_cast<IPointerUpHandler*>(h)->OnPointerUp(event);
    Component* click = press.clickHandler.Get();
    // The search is repeated from the object under the up: a press on a button's icon released on
    // its caption still finds the same handler, while a release over another handler or nothing
    // gives no click.
    if (click != nullptr && click == FindHandler<IPointerClickHandler>(hit))
        dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(event);
}

void EventSystem::Tap(Vector2 point, int pointerId) {
    PointerDown(point, pointerId);
    PointerUp(point, pointerId);
}

}  // namespace Platform::Ui
