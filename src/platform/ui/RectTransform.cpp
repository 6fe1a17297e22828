#include "platform/ui/RectTransform.hpp"

#include "platform/scene/SceneManager.hpp"

namespace Platform::Ui {

namespace {
float& At(Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
}  // namespace

namespace {
// Re-applications in progress or done (moves that keep the size aside): sizes are kept between them,
// and a behaviour told of a resize may set values that change the rectangles already worked out for
// the elements below it.
std::uint64_t refreshes = 1;
}  // namespace

RectTransform* RectTransform::GetParentRect() const {
    const std::uint64_t now = HierarchyChanges::Count();
    if (_parentSeen != now) {
        const Transform* parent = GetTransform().GetParent();
        _parentRect = parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
        _parentSeen = now;
    }
    return _parentRect;
}

const std::vector<RectTransform*>& RectTransform::ChildRects() const {
    const std::uint64_t now = HierarchyChanges::Count();
    if (_childrenSeen != now) {
        _childRects.clear();
        const Transform& t = GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i)
            if (auto* child = t.GetChild(i).GetGameObject().GetComponent<RectTransform>()) _childRects.push_back(child);
        _childrenSeen = now;
    }
    return _childRects;
}

Vector2 RectTransform::GetSize() const {
    const std::uint64_t hierarchy = HierarchyChanges::Count();
    if (_sizeRevision == refreshes && _sizeHierarchy == hierarchy) return _size;
    const RectTransform* parent = GetParentRect();
    _size = SizeIn(parent != nullptr ? parent->GetSize() : Vector2::Zero());
    _sizeRevision = refreshes;
    _sizeHierarchy = hierarchy;
    return _size;
}

Rect RectTransform::GetRect() const { return RectOfSize(GetSize()); }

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

bool RectTransform::Apply(const Rect& parentRect) {
    Transform& t = GetTransform();
    Vector3 local = t.GetLocalPosition();
    const float rx = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ry = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    local.x = parentRect.x + parentRect.width * rx + _anchoredPosition.x;
    local.y = parentRect.y + parentRect.height * ry + _anchoredPosition.y;
    t.SetLocalPosition(local);
    const Vector2 size = SizeIn({parentRect.width, parentRect.height});
    if (size.x == _appliedSize.x && size.y == _appliedSize.y) return false;
    const bool first = _appliedSize.x < 0.0f;
    _appliedSize = size;
    if (first) return false;
    // By index over the live list: a callback may add components, and a resize allocates nothing.
    const auto& components = GetGameObject().GetComponentList();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (b != nullptr && !b->IsDestroyed() && b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
    }
    return true;
}

void RectTransform::RefreshIn(const Rect& parentRect) {
    const std::uint64_t shape = HierarchyChanges::Count();
    const std::uint64_t before = refreshes;
    const bool told = Apply(parentRect);
    // The children sit in this element's rectangle; worked out from the parent's unless a behaviour
    // told of a resize has re-applied something since, in which case it is read afresh.
    Rect own = told || refreshes != before ? GetRect() : RectOfSize(SizeIn({parentRect.width, parentRect.height}));
    std::uint64_t seen = refreshes;
    const std::vector<RectTransform*>& children = ChildRects();
    // By index: a child's callbacks may change the hierarchy, which rebuilds the list in place.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (refreshes != seen) {
            own = GetRect();
            seen = refreshes;
        }
        children[i]->RefreshIn(own);
    }
    // The subtree lies where it belongs only if its shape held while it was applied.
    _subtreeApplied = HierarchyChanges::Count() == shape ? shape : 0;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    const RectTransform* parent = GetParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    const Vector2 size = SizeIn({parentRect.width, parentRect.height});
    // A child put under this element since the subtree was applied has not been placed in it yet.
    if (size.x != _appliedSize.x || size.y != _appliedSize.y || _subtreeApplied != HierarchyChanges::Count()) {
        Refresh();
        return;
    }
    Apply(parentRect);
}

void RectTransform::Refresh() {
    ++refreshes;
    const RectTransform* parent = GetParentRect();
    RefreshIn(parent != nullptr ? parent->GetRect() : Rect{});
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
