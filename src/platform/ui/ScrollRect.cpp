/*
 * Converts between where the content lies and a normalized position per axis. Reading, writing and
 * dragging all start from Bounds, which measures both rectangles in the viewport's space; when it
 * fails, reads give zero and the others do nothing. A drag goes through SetNormalizedPosition, the
 * one place that moves the content and raises onValueChanged.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

#include "platform/scene/Clone.hpp"

namespace Platform::Ui {

RectTransform* ScrollRect::GetViewport() const {
    if (auto* v = viewport.Get()) return v;
    RectTransform* c = content.Get();
    return c != nullptr ? c->GetParentRect() : nullptr;
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
    RectTransform* c = content.Get();
    RectTransform* v = GetViewport();
    if (c == nullptr || v == nullptr) return false;
    viewBounds = v->GetRect();
    const auto corners = c->GetWorldCorners();
    // One inverse for the four corners: positions are read on every scroll step.
    const Matrix4x4 toView = v->GetTransform().GetWorldToLocalMatrix();
    // Seeding with a real corner keeps the box tight when the content lies away from the origin.
    Vector3 min = toView.MultiplyPoint3x4(corners[0]);
    Vector3 max = min;
    for (const auto& corner : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    contentBounds = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    return true;
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    Rect c;
    Rect v;
    if (!Bounds(c, v)) return Vector2::Zero();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Equal sizes end here too, so the division below has a divisor above zero.
        if (vSize >= cSize) return vMin > cMin ? 1.0f : 0.0f;
        // Content 300 wide from -50 in a view 100 wide from 0 reads 50 / 200 = 0.25.
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(c.xMin(), c.width, v.xMin(), v.width), axis(c.yMin(), c.height, v.yMin(), v.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Rect c;
    Rect v;
    if (!Bounds(c, v)) return;
    const Vector2 before = GetNormalizedPosition();
    Vector2 delta;
    // Inverse of the read: 0.25 with 200 of overflow puts the left edge at -50. The position is
    // not clamped here.
    if (c.width > v.width) delta.x = (v.xMin() - position.x * (c.width - v.width)) - c.xMin();
    if (c.height > v.height) delta.y = (v.yMin() - position.y * (c.height - v.height)) - c.yMin();
    RectTransform* content = this->content.Get();
    content->SetAnchoredPosition(content->GetAnchoredPosition() + delta);
    // Read back, so a write that moved nothing raises no event.
    const Vector2 after = GetNormalizedPosition();
    if (after.x != before.x || after.y != before.y) onValueChanged.Invoke(after);
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    Rect c;
    Rect v;
    if (!Bounds(c, v)) return;
    Vector2 position = GetNormalizedPosition();
    if (horizontal && c.width > v.width)
        position.x = std::clamp(position.x - event.delta.x / (c.width - v.width), 0.0f, 1.0f);
    if (vertical && c.height > v.height)
        position.y = std::clamp(position.y - event.delta.y / (c.height - v.height), 0.0f, 1.0f);
    SetNormalizedPosition(position);
}

void ScrollRect::RemapClonedReferences(const CloneMap& map) {
    RemapReference(content, map);
    RemapReference(viewport, map);
}

}  // namespace Platform::Ui
