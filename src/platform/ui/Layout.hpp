// Layout groups, layout elements and content-size fitters.
//
// `LayoutRebuilder::ForceRebuild(root)` walks the subtree children first, so each fitter sees its
// children's final sizes, then each enabled group places its children from the parent's top-left corner
// (children are anchored to the top and left edges). Only active children with a RectTransform take
// part, unless a LayoutElement ignores them. An element with an enabled label and no group prefers the
// label's text size (Label::GetPreferredSize); a LayoutElement's values win over both.
//
// Groups keep themselves laid out: when enabled, and in every late update in which their inputs changed
// since their last layout -- a child added, removed, reordered, (de)activated or resized, a child's
// LayoutElement values, a child label's text, font size or enabled state, the group's own size or settings. A changed group rebuilds from the outermost
// enclosing group or fitter, so the layouts around it follow in the same frame. Checking is a hash over
// the direct children's inputs: O(children) per enabled group per frame, no allocation; fields are
// plain members, so the check sees writes no setter could report.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/RectTransform.hpp"

namespace Platform::Ui {

class Label;

namespace LayoutRebuilder {
void ForceRebuild(RectTransform& root);
namespace Detail {
// One children-first pass of ForceRebuild.
void RebuildPass(RectTransform& root);
}  // namespace Detail
}  // namespace LayoutRebuilder

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    std::string TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    // Negative: not set.
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    std::string TypeName() const override { return "LayoutGroup"; }
    void OnEnable() override;
    void LateUpdate() override;
    Padding padding;
    // Places the children inside this element's rectangle.
    virtual void Arrange(RectTransform& self) = 0;
    // The size this group wants for its children.
    virtual Vector2 GetPreferredSize(RectTransform& self) = 0;
    // A hash of everything the layout reads (see the top of this file).
    std::uint64_t InputSignature(RectTransform& self) const;

protected:
    // Adds the subclass's own settings to the hash.
    virtual std::uint64_t HashSettings(std::uint64_t hash) const = 0;

private:
    friend void LayoutRebuilder::Detail::RebuildPass(RectTransform& root);
    // The parts the check reads, found again only after the hierarchy changed shape (HierarchyChanges),
    // so a late update makes no component lookups.
    struct ChildParts {
        GameObject* object;
        RectTransform* rect;
        Label* label;
        LayoutElement* element;
    };
    RectTransform* OwnRect();
    const std::vector<ChildParts>& Parts(RectTransform& self) const;
    std::uint64_t _laidOut = 0;
    RectTransform* _ownRect = nullptr;
    std::uint64_t _ownRectAt = 0;
    mutable std::vector<ChildParts> _parts;
    mutable const RectTransform* _partsOf = nullptr;
    mutable std::uint64_t _partsAt = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    void Arrange(RectTransform& self) override;
    Vector2 GetPreferredSize(RectTransform& self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    std::uint64_t HashSettings(std::uint64_t hash) const override;

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    std::string TypeName() const override { return "GridLayoutGroup"; }
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void Arrange(RectTransform& self) override;
    Vector2 GetPreferredSize(RectTransform& self) override;
    // Columns used for `count` children inside `self`.
    int Columns(RectTransform& self, int count) const;

protected:
    std::uint64_t HashSettings(std::uint64_t hash) const override;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    std::string TypeName() const override { return "ContentSizeFitter"; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace LayoutRebuilder {
// Preferred (or, with `minimum`, minimal) size of an element for its parent's layout.
Vector2 GetLayoutSize(RectTransform& element, bool minimum = false);
}  // namespace LayoutRebuilder

}  // namespace Platform::Ui
