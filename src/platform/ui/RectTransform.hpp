// The layout rectangle of a UI element, beside the object's transform.
//
// Values follow the engine convention: anchors and pivot are fractions of the parent rectangle and of
// the element's own, `sizeDelta` is the size beyond what the anchors span, `anchoredPosition` is the
// pivot's offset from the anchor reference point. Every setter re-applies the element and every
// RectTransform below it (cost: the subtree) by writing the transform's local x and y; z is left alone.
// An element without a RectTransform parent treats the parent rectangle as empty at the origin.
// When an element's size changes, its active and enabled behaviours get OnRectTransformDimensionsChange.
// The parent's RectTransform and those of the children are looked up once and kept until the
// hierarchy changes (HierarchyChanges), so a size or a re-application walks pointers, not components.
// A move (SetAnchoredPosition) that keeps the size re-applies the element alone (see there).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    RectTransform() { SetDrawRole(DrawRole::UiRect); }
    std::string TypeName() const override { return "RectTransform"; }

    Vector2 GetAnchorMin() const { return _anchorMin; }
    Vector2 GetAnchorMax() const { return _anchorMax; }
    Vector2 GetPivot() const { return _pivot; }
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v) {
        _anchorMin = v;
        Refresh();
    }
    void SetAnchorMax(Vector2 v) {
        _anchorMax = v;
        Refresh();
    }
    void SetPivot(Vector2 v) {
        _pivot = v;
        Refresh();
    }
    // Moving an element re-applies only the element while its size stays as applied: the rectangles
    // below it lie in its own rectangle, which does not depend on where it sits.
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v) {
        _sizeDelta = v;
        Refresh();
    }
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 GetOffsetMin() const;
    Vector2 GetOffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in the element's local space: (-pivot × size, size).
    Rect GetRect() const;
    Vector2 GetSize() const;
    // Sets the size along one axis under the current anchors, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // A screen point (UI world space: screen pixels) in this element's local space.
    Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // Re-applies this element and its RectTransform descendants.
    void Refresh();
    // The parent's RectTransform, or nullptr.
    RectTransform* GetParentRect() const;

private:
    // Applies this element within the parent rectangle given, then its children within its own.
    void RefreshIn(const Rect& parentRect);
    // Writes the local position within the parent rectangle; true when behaviours heard of a resize.
    bool Apply(const Rect& parentRect);
    Vector2 SizeIn(Vector2 parentSize) const {
        return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    }
    Rect RectOfSize(Vector2 size) const { return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y}; }
    const std::vector<RectTransform*>& ChildRects() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _appliedSize{-1.0f, -1.0f};
    // Lookups kept from the hierarchy change count they were made at (0: never made).
    mutable RectTransform* _parentRect = nullptr;
    mutable std::uint64_t _parentSeen = 0;
    mutable std::vector<RectTransform*> _childRects;
    mutable std::uint64_t _childrenSeen = 0;
    // The size, kept while no element was re-applied (a move alone does not count) and the hierarchy
    // kept its shape.
    mutable Vector2 _size;
    mutable std::uint64_t _sizeRevision = 0;
    mutable std::uint64_t _sizeHierarchy = 0;
    // The hierarchy change count at which this element and its subtree were last applied (0: unknown).
    std::uint64_t _subtreeApplied = 0;
};

// A new UI object with a RectTransform under `parent` (nullptr: a root of the active scene).
GameObject& CreateUiObject(const std::string& name, Transform* parent, SceneManager& manager = SceneManager::Current());

}  // namespace Platform::Ui
