#include "platform/ui/RectTransform.hpp"

#include "platform/scene/SceneManager.hpp"

namespace Platform::Ui {

namespace {
float& At(Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
}  // namespace

RectTransform* RectTransform::GetParentRect() const {
    const Transform* parent = GetTransform().GetParent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::GetSize() const {
    const RectTransform* parent = GetParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->GetSize() : Vector2::Zero();
    return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::GetRect() const {
    const Vector2 size = GetSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::GetOffsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::GetOffsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset{v.x - GetOffsetMin().x, v.y - GetOffsetMin().y};
    sizeDelta_ = {sizeDelta_.x - offset.x, sizeDelta_.y - offset.y};
    anchoredPosition_ = {anchoredPosition_.x + offset.x * (1.0f - pivot_.x), anchoredPosition_.y + offset.y * (1.0f - pivot_.y)};
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset{v.x - GetOffsetMax().x, v.y - GetOffsetMax().y};
    sizeDelta_ = {sizeDelta_.x + offset.x, sizeDelta_.y + offset.y};
    anchoredPosition_ = {anchoredPosition_.x + offset.x * pivot_.x, anchoredPosition_.y + offset.y * pivot_.y};
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = GetParentRect();
    Vector2 parentSize = parent != nullptr ? parent->GetSize() : Vector2::Zero();
    Vector2 span{anchorMax_.x - anchorMin_.x, anchorMax_.y - anchorMin_.y};
    At(sizeDelta_, axis) = size - At(parentSize, axis) * At(span, axis);
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    const float pivot = At(pivot_, axis);
    At(anchoredPosition_, axis) = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    Refresh();
}

void RectTransform::Apply() {
    const RectTransform* parent = GetParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    Transform& t = GetTransform();
    Vector3 local = t.GetLocalPosition();
    const float rx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ry = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    local.x = parentRect.x + parentRect.width * rx + anchoredPosition_.x;
    local.y = parentRect.y + parentRect.height * ry + anchoredPosition_.y;
    t.SetLocalPosition(local);
    const Vector2 size = GetSize();
    if (size.x == appliedSize_.x && size.y == appliedSize_.y) return;
    const bool first = appliedSize_.x < 0.0f;
    appliedSize_ = size;
    if (first) return;
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
}

void RectTransform::Refresh() {
    Apply();
    const Transform& t = GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (auto* child = t.GetChild(i).GetGameObject().GetComponent<RectTransform>()) child->Refresh();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
    const Vector3 local = GetTransform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Vector2 p = ScreenPointToLocalPoint(screenPoint);
    const Rect r = GetRect();
    // Inclusive edges: a tap on the border of a button hits it.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

GameObject& CreateUiObject(const std::string& name, Transform* parent, SceneManager& manager) {
    GameObject& object = manager.CreateGameObject(name, parent);
    object.AddComponent<RectTransform>().Refresh();
    return object;
}

}  // namespace Platform::Ui
