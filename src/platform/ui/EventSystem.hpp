// Pointer input for the UI tree: hit tests and event delivery. Headless, tests drive it with taps.
//
// Hit-test order: root canvases from the top (highest sorting order; equal orders: the later one in
// scene order), and within a canvas the element drawn last first (depth first, later siblings and
// children above earlier ones). A graphic counts when it is active and enabled, a raycast target, inside
// its rectangle (edges included), and no canvas group above it is hidden or non-blocking. Each call walks
// every canvas (cost: the UI tree); nothing is cached between calls.
#pragma once

#include <map>
#include <vector>

#include "platform/scene/SceneManager.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace Platform::Ui {

class EventSystem {
public:
    explicit EventSystem(SceneManager& manager = SceneManager::Current()) : _manager(manager) {}

    // The topmost graphic's object under the point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every graphic's object under the point, topmost first; a new vector owned by the caller.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;

    void PointerDown(Vector2 screenPoint, int pointerId = 0);
    // Moves a pressed pointer: drag events go to the drag handler found at pointer-down.
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    // Up event to the pressed handler; a click when the up lands on the same click handler.
    void PointerUp(Vector2 screenPoint, int pointerId = 0);
    // Down and up at one point.
    void Tap(Vector2 screenPoint, int pointerId = 0);
    bool IsPointerDown(int pointerId = 0) const { return _pressed.count(pointerId) != 0; }

    // Process-wide, on by default. Off, a pointer that goes down while another is pressed is ignored
    // with its moves and its up, so one touch at a time drives the interface.
    static void SetMultiTouchEnabled(bool enabled);
    static bool MultiTouchEnabled();

private:
    struct Press {
        Vector2 pressPosition;
        Vector2 lastPosition;
        Weak<GameObject> hit;
        Weak<Component> downHandler;
        Weak<Component> upHandler;
        Weak<Component> clickHandler;
        Weak<Component> dragHandler;
    };
    SceneManager& _manager;
    std::map<int, Press> _pressed;
};

}  // namespace Platform::Ui
