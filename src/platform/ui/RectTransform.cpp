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
    return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    const Vector2 size = GetSize();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::GetOffsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::GetOffsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1.0f - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1.0f - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset{v.x - GetOffsetMin().x, v.y - GetOffsetMin().y};
    _sizeDelta = {_sizeDelta.x - offset.x, _sizeDelta.y - offset.y};
    _anchoredPosition = {_anchoredPosition.x + offset.x * (1.0f - _pivot.x),
                         _anchoredPosition.y + offset.y * (1.0f - _pivot.y)};
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset{v.x - GetOffsetMax().x, v.y - GetOffsetMax().y};
    _sizeDelta = {_sizeDelta.x + offset.x, _sizeDelta.y + offset.y};
    _anchoredPosition = {_anchoredPosition.x + offset.x * _pivot.x, _anchoredPosition.y + offset.y * _pivot.y};
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = GetParentRect();
    Vector2 parentSize = parent != nullptr ? parent->GetSize() : Vector2::Zero();
    Vector2 span{_anchorMax.x - _anchorMin.x, _anchorMax.y - _anchorMin.y};
    At(_sizeDelta, axis) = size - At(parentSize, axis) * At(span, axis);
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    At(_anchorMin, axis) = anchor;
    At(_anchorMax, axis) = anchor;
    At(_sizeDelta, axis) = size;
    const float pivot = At(_pivot, axis);
    At(_anchoredPosition, axis) = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    Refresh();
}

void RectTransform::Apply() {
    const RectTransform* parent = GetParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    Transform& t = GetTransform();
    Vector3 local = t.GetLocalPosition();
    const float rx = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ry = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    local.x = parentRect.x + parentRect.width * rx + _anchoredPosition.x;
    local.y = parentRect.y + parentRect.height * ry + _anchoredPosition.y;
    t.SetLocalPosition(local);
    const Vector2 size = GetSize();
    if (size.x == _appliedSize.x && size.y == _appliedSize.y) return;
    const bool first = _appliedSize.x < 0.0f;
    _appliedSize = size;
    if (first) return;
    // By index over the live list: a callback may add components, and a resize allocates nothing.
    const auto& components = GetGameObject().GetComponentList();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (b != nullptr && !b->IsDestroyed() && b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
    }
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
