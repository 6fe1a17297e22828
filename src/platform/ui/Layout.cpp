/*
 * Sizes and positions the children of layout groups, and fits rectangles to their content. Each
 * group hashes its inputs in LateUpdate and, when the hash differs from the one stored after its
 * last layout, rebuilds from the outermost rectangle that is laid out with it. A rebuild works
 * from the leaves up: children first, then the rectangle's own fitter, then its group's
 * arrangement. Measuring goes through GetLayoutSize, which asks nested groups in turn for their
 * preferred size. Component lookups made for the hash are cached until the hierarchy change count
 * moves.
 */
#include "platform/ui/Layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Pools.hpp"
#include "platform/ui/Graphics.hpp"

namespace Platform::Ui {

namespace {

// A pooled list: layouts are rebuilt whenever a scroll list moves its rows, and must not allocate.
PooledList<RectTransform*> LayoutChildren(RectTransform& self) {
    PooledList<RectTransform*> out = ListPool<RectTransform*>::Get();
    const Transform& t = self.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        GameObject& child = t.GetChild(i).GetGameObject();
        // Skipped children take neither room nor spacing. The order of the rest is the sibling
        // order, and the groups place them in that order.
        if (!child.IsActiveSelf()) continue;
        auto* rect = child.GetComponent<RectTransform>();
        auto* element = child.GetComponent<LayoutElement>();
        if (rect != nullptr && (element == nullptr || !element->ignoreLayout)) out->push_back(rect);
    }
    return out;
}

// A disabled group counts as none: its rectangle is then measured like a plain element and its
// children stay where they are.
LayoutGroup* EnabledGroup(RectTransform& rect) {
    auto* group = rect.GetGameObject().GetComponent<LayoutGroup>();
    return group != nullptr && group->IsEnabled() ? group : nullptr;
}

// Set when a rebuild changed the width of a label that breaks its lines: its preferred height was
// measured at the old width, so the rebuild runs once more (widths never depend on heights).
bool wrappedLabelResized = false;

// `before` has to be read before the resize. The comparison is exact, so a width set again to the
// same value asks for no second pass.
void NoteWidth(RectTransform& rect, float before) {
    if (rect.GetSize().x == before) return;
    if (auto* label = rect.GetGameObject().GetComponent<Label>(); label != nullptr && label->wordWrap)
        wrappedLabelResized = true;
}

void Place(RectTransform& child, float left, float top, float width, float height) {
    const float before = child.GetSize().x;
    child.SetInsetAndSizeFromParentEdge(Edge::Left, left, width);
    child.SetInsetAndSizeFromParentEdge(Edge::Top, top, height);
    NoteWidth(child, before);
}

// FNV-1a over the values' 8-byte words, an eighth of the steps of the byte-wise hash: each step is a
// bijection of the state, so a change of any one value still always changes the hash.
template <class T>
std::uint64_t Mix(std::uint64_t hash, const T& value) {
    // Zeroed so that the bytes beyond a short value are fixed: a bool fills one byte of its word
    // and the other seven are always 0.
    std::uint64_t words[(sizeof(T) + 7) / 8] = {};
    std::memcpy(words, &value, sizeof(T));
    for (std::uint64_t w : words) hash = (hash ^ w) * 1099511628211ull;
    return hash;
}

// The outermost rectangle above `rect` (itself included) whose chain up to it is all laid out.
RectTransform& LayoutRoot(RectTransform& rect) {
    // For a row inside a group whose parent has a fitter, under a plain viewport, the walk ends at
    // the fitter's rectangle. A plain parent ends it because its size does not follow from its
    // children.
    RectTransform* root = &rect;
    for (RectTransform* up = rect.GetParentRect(); up != nullptr; up = up->GetParentRect()) {
        if (EnabledGroup(*up) == nullptr && up->GetGameObject().GetComponent<ContentSizeFitter>() == nullptr) break;
        root = up;
    }
    return *root;
}

}  // namespace

void LayoutGroup::OnEnable() {
    // Starts at this rectangle only. If a fitter here changes its size, an enabled group above
    // sees that in its own signature.
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuild(*rect);
}

void LayoutGroup::LateUpdate() {
    auto* rect = OwnRect();
    if (rect == nullptr || InputSignature(*rect) == _laidOut) return;
    // Starts at the top of the chain, because a new size here can move siblings and resize the
    // rectangles above.
    LayoutRebuilder::ForceRebuild(LayoutRoot(*rect));
}

RectTransform* LayoutGroup::OwnRect() {
    if (_ownRectAt != HierarchyChanges::Count()) {
        _ownRect = GetGameObject().GetComponent<RectTransform>();
        _ownRectAt = HierarchyChanges::Count();
    }
    return _ownRect;
}

// Lists inactive and ignored children too, because the signature reads those flags afresh on each
// call; only the lookups are cached. The reference holds until the next call that refills the
// list.
const std::vector<LayoutGroup::ChildParts>& LayoutGroup::Parts(RectTransform& self) const {
    if (_partsOf == &self && _partsAt == HierarchyChanges::Count()) return _parts;
    _parts.clear();
    const Transform& t = self.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        GameObject& child = t.GetChild(i).GetGameObject();
        _parts.push_back(
            {&child, child.GetComponent<RectTransform>(), child.GetComponent<Label>(), child.GetComponent<LayoutElement>()});
    }
    _partsOf = &self;
    _partsAt = HierarchyChanges::Count();
    return _parts;
}

// Covers sizes but not positions, so moving a child by hand starts no rebuild. Child sizes are
// partly the result of the layout itself, which is why the stored value must be taken after
// Arrange.
std::uint64_t LayoutGroup::InputSignature(RectTransform& self) const {
    std::uint64_t hash = 14695981039346656037ull;
    hash = Mix(hash, self.GetSize());
    hash = Mix(hash, padding);
    hash = HashSettings(hash);
    for (const ChildParts& child : Parts(self)) {
        // Ids are mixed in sibling order, so swapping two children of equal size changes the hash
        // as well.
        hash = Mix(hash, std::array<int, 2>{child.object->GetInstanceId(), child.object->IsActiveSelf() ? 1 : 0});
        if (child.rect != nullptr) hash = Mix(hash, child.rect->GetSize());
        if (const Label* label = child.label) {
            // A disabled label gives the layout the rectangle's size instead of its text's.
            hash = Mix(hash, std::array<int, 2>{label->GetDirtyCount(),
                                                (label->wordWrap ? 1 : 0) | (label->IsEnabled() ? 2 : 0)});
            // The font size is a public field that does not raise the dirty count, so it is hashed
            // on its own.
            hash = Mix(hash, label->fontSize);
        }
        if (const LayoutElement* e = child.element) {
            hash = Mix(hash, e->ignoreLayout);
            hash = Mix(hash, std::array<float, 4>{e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight});
        }
    }
    return hash;
}

// A setting that Arrange reads must be mixed in here, or changing it alone would start no rebuild.
std::uint64_t HorizontalOrVerticalLayoutGroup::HashSettings(std::uint64_t hash) const {
    hash = Mix(hash, spacing);
    return Mix(hash, std::array<bool, 4>{childControlWidth, childControlHeight, childForceExpandWidth,
                                         childForceExpandHeight});
}

std::uint64_t GridLayoutGroup::HashSettings(std::uint64_t hash) const {
    hash = Mix(hash, cellSize);
    hash = Mix(hash, spacing);
    hash = Mix(hash, constraint);
    return Mix(hash, constraintCount);
}

// Three children of 100 x 30 in a vertical group with spacing 10 and padding 5 on each side give 3
// * 30 + 2 * 10 + 10 = 120 high and 110 wide.
Vector2 HorizontalOrVerticalLayoutGroup::GetPreferredSize(RectTransform& self) {
    const auto pooledChildren = LayoutChildren(self);
    const std::vector<RectTransform*>& children = *pooledChildren;
    float along = 0;
    float across = 0;
    for (auto* child : children) {
        const Vector2 size = LayoutRebuilder::GetLayoutSize(*child);
        along += _vertical ? size.y : size.x;
        across = std::max(across, _vertical ? size.x : size.y);
    }
    // The test matters: size() is unsigned, and 0 - 1 would wrap to a huge number.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    const float padX = padding.left + padding.right;
    const float padY = padding.top + padding.bottom;
    return _vertical ? Vector2{across + padX, along + padY} : Vector2{along + padX, across + padY};
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const auto pooledChildren = LayoutChildren(self);
    const std::vector<RectTransform*>& children = *pooledChildren;
    const Vector2 inner{self.GetSize().x - padding.left - padding.right,
                        self.GetSize().y - padding.top - padding.bottom};
    const bool controlAlong = _vertical ? childControlHeight : childControlWidth;
    const bool controlAcross = _vertical ? childControlWidth : childControlHeight;
    const bool expandAlong = _vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = _vertical ? childForceExpandWidth : childForceExpandHeight;
    const PooledList<float> pooledSizes = ListPool<float>::Get();
    std::vector<float>& sizes = *pooledSizes;
    float used = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);
    for (auto* child : children) {
        // Without control along the axis a child keeps its current size. A wrapping label's height
        // is measured here at the width it has before Place, hence the possible second pass.
        const Vector2 own = controlAlong ? LayoutRebuilder::GetLayoutSize(*child) : child->GetSize();
        sizes.push_back(_vertical ? own.y : own.x);
        used += sizes.back();
    }
    const float room = (_vertical ? inner.y : inner.x) - used;
    // With 300 inside, children of 100 and 80 and spacing 20, 200 is used and each child gains 50:
    // 150 + 20 + 130 = 300. When room is negative nothing shrinks and the children run past the
    // edge.
    const float extra =
        controlAlong && expandAlong && room > 0 && !children.empty() ? room / static_cast<float>(children.size()) : 0;
    float cursor = _vertical ? padding.top : padding.left;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const float along = sizes[i] + extra;
        const Vector2 pref = LayoutRebuilder::GetLayoutSize(child);
        float across = _vertical ? child.GetSize().x : child.GetSize().y;
        // Uncontrolled children keep their size across. Controlled ones fill the inner size or
        // take their preferred size, which is not limited to the inner one.
        if (controlAcross) across = expandAcross ? (_vertical ? inner.x : inner.y) : (_vertical ? pref.x : pref.y);
        if (_vertical)
            Place(child, padding.left, cursor, across, along);
        else
            Place(child, cursor, padding.top, along, across);
        cursor += along + spacing;
    }
}

int GridLayoutGroup::Columns(RectTransform& self, int count) const {
    // At least one column even when empty, since callers divide by the result.
    if (count <= 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return (count + rows - 1) / rows;
        }
        case Constraint::Flexible:
            break;
    }
    const float width = self.GetSize().x - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one gap is added to the width before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps a rounding
    // error from losing a column that just fits.
    const int fit = static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::clamp(fit, 1, count);
}

Vector2 GridLayoutGroup::GetPreferredSize(RectTransform& self) {
    const int count = static_cast<int>(LayoutChildren(self)->size());
    const int columns = Columns(self, count);
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    auto extent = [](int n, float cell, float gap) { return n == 0 ? 0.0f : n * cell + (n - 1) * gap; };
    // An unfilled first row counts only the cells it has: 2 children in 5 fixed columns ask for
    // the width of 2.
    return {padding.left + padding.right + extent(std::min(columns, count), cellSize.x, spacing.x),
            padding.top + padding.bottom + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto pooledChildren = LayoutChildren(self);
    const std::vector<RectTransform*>& children = *pooledChildren;
    const int columns = Columns(self, static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // With 3 columns, child 4 lands in column 1 of row 1, one cell and one gap in from the
        // padding both ways.
        Place(*children[i], padding.left + column * (cellSize.x + spacing.x),
              padding.top + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

namespace LayoutRebuilder {

// An enabled group decides first, then an enabled label, else the current size stands. A minimum
// request skips the label but still gets a group's preferred size.
Vector2 GetLayoutSize(RectTransform& element, bool minimum) {
    Vector2 size = element.GetSize();
    if (auto* group = EnabledGroup(element)) {
        size = group->GetPreferredSize(element);
    } else if (auto* label = element.GetGameObject().GetComponent<Label>();
               !minimum && label != nullptr && label->IsEnabled()) {
        size = label->GetPreferredSize();
    }
    if (auto* e = element.GetGameObject().GetComponent<LayoutElement>()) {
        const float w = minimum ? e->minWidth : e->preferredWidth;
        const float h = minimum ? e->minHeight : e->preferredHeight;
        // Each axis is overridden on its own and a negative value means unset: a label of 80 x 20
        // with preferred width 120 and height -1 gives 120 x 20.
        if (w >= 0) size.x = w;
        if (h >= 0) size.y = h;
    }
    return size;
}

namespace Detail {
void RebuildPass(RectTransform& root) {
    const Transform& t = root.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (auto* child = t.GetChild(i).GetGameObject().GetComponent<RectTransform>()) RebuildPass(*child);
    if (auto* fitter = root.GetGameObject().GetComponent<ContentSizeFitter>()) {
        using Fit = ContentSizeFitter::FitMode;
        // Width goes before height so that a wrapping label's height is measured at its new width.
        if (fitter->horizontalFit != Fit::Unconstrained) {
            const float before = root.GetSize().x;
            root.SetSizeWithCurrentAnchors(Axis::Horizontal,
                                           GetLayoutSize(root, fitter->horizontalFit == Fit::MinSize).x);
            NoteWidth(root, before);
        }
        if (fitter->verticalFit != Fit::Unconstrained)
            root.SetSizeWithCurrentAnchors(Axis::Vertical, GetLayoutSize(root, fitter->verticalFit == Fit::MinSize).y);
    }
    if (auto* group = EnabledGroup(root)) {
        // Runs after the fitter, because Arrange divides up the rectangle's current size.
        group->Arrange(root);
        group->_laidOut = group->InputSignature(root);
    }
}
}  // namespace Detail

void ForceRebuild(RectTransform& root) {
    wrappedLabelResized = false;
    Detail::RebuildPass(root);
    if (!wrappedLabelResized) return;
    wrappedLabelResized = false;
    // At most one repeat: a label narrowed from 200 to 100 in the first pass is now measured at
    // 100, and its new height moves the siblings below it.
    Detail::RebuildPass(root);
}

}  // namespace LayoutRebuilder

}  // namespace Platform::Ui
