// Pointer (touch and mouse) events delivered by the event system to UI behaviours.
//
// A behaviour receives an event by also deriving from the handler interface. The event goes to the
// nearest active, enabled handler on the hit object or up its parents.
#pragma once

#include "platform/core/Vector2.hpp"

namespace Platform {
class GameObject;
}

namespace Platform::Ui {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;           // screen pixels, origin lower-left
    Vector2 delta;              // since the previous event of this pointer
    Vector2 pressPosition;      // where the pointer went down
    GameObject* hit = nullptr;  // topmost graphic's object under the pointer, or nullptr
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

}  // namespace Platform::Ui
