// A scroll view: a content rectangle moved inside a viewport (the content's parent unless set).
//
// Normalized positions follow the engine rule: x 0 shows the content's left edge, 1 its right edge; y 0
// its bottom, 1 its top. An axis whose content fits in the viewport reads 1 when the content's minimum
// lies below the viewport's minimum, else 0, and ignores writes. The content's parent must be the
// viewport (anchored positions are moved in its space). Content size includes its local scale.
#pragma once

#include "platform/core/Rect.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiEvent.hpp"

namespace Platform::Ui {

class ScrollRect : public Behaviour, public IDragHandler {
public:
    ScrollRect() { SetDrawRole(DrawRole::UiScrollRect); }
    std::string TypeName() const override { return "ScrollRect"; }

    Weak<RectTransform> content;
    // Empty: the content's parent.
    Weak<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vector2> onValueChanged;

    RectTransform* GetContent() const { return content.Get(); }
    RectTransform* GetViewport() const;
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, GetNormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({GetNormalizedPosition().x, y}); }

    // Dragging moves the content along the enabled axes, kept inside the scrollable range.
    void OnDrag(const PointerEventData& event) override;
    void RemapClonedReferences(const CloneMap& map) override;

private:
    // Content and viewport bounds in the viewport's local space.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
};

}  // namespace Platform::Ui
