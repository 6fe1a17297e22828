// Virtualised scrolling lists over a scroll view: a list of any length keeps only the drawers that fit
// in the viewport plus one row alive. As the view scrolls, drawers leaving one end move to the other
// and are redrawn with the item coming into view; a spacer at the start of the content keeps the drawn
// items at the right scroll position (the content's layout group places them).
//
//   APooledScrollRectBehaviour<T>        over a horizontal or vertical layout group; one spacer element
//   APooledScrollRectGridBehaviour<T>    over a grid layout group; pooled spacer cells
//   ACentredPooledScrollRectBehaviour<T> behaves as the one-dimensional list
//
// The game supplies a mediator that knows the items and makes the drawers; the active drawers are the
// mediator's list, which the list reorders in place. Scrolling by k items moves and redraws k drawers;
// all drawers are rebuilt only when the needed count changes or on FullRefresh. A warm scroll allocates
// nothing. Main thread only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Tolvar::PooledScrollList {

template <class T>
class IElementDrawer {
public:
    virtual ~IElementDrawer() = default;
    virtual int GetSiblingIndex() const = 0;
    virtual void SetSiblingIndex(int index) = 0;
};

template <class T>
class IPooledScrollRectMediator {
public:
    using Drawer = IElementDrawer<T>;
    virtual ~IPooledScrollRectMediator() = default;
    // The drawers on screen, in display order.
    virtual std::vector<Drawer*>& ActiveElements() = 0;
    virtual int Count() const = 0;
    virtual void RedrawElement(Drawer& drawer, int index) = 0;
    virtual void UpdateActiveElement(Drawer& drawer, int index) = 0;
    // A drawer already drawn for item `index`.
    virtual Drawer* GetElement(int index) = 0;
    virtual void ReturnElement(int index, Drawer* drawer) = 0;
};

namespace Detail {
// A new "SpaceElement" under `parent` whose minimum height (vertical) or width is `size`.
Platform::Ui::LayoutElement& CreateSpacer(float size, bool vertical, Platform::Transform& parent);
void LogMissingLayoutGroup();
void LogMissingGrid();
void LogBadElementSize(float size);
}  // namespace Detail

// Spacer cells of a grid, reused instead of made and destroyed.
class EmptySpaceElementPool {
public:
    EmptySpaceElementPool(Platform::Transform& root, int capacity);
    // Keeps exactly `required` spacers at the start of `parent`; new ones get the minimum size `size`
    // (a reused spacer keeps the size it was made with).
    void AdjustElementsCount(int required, float size, const Platform::Ui::ScrollRect& scroll,
                             Platform::Transform& parent);
    Platform::Ui::LayoutElement& GetNext(bool vertical, float size, Platform::Transform& parent);
    void Return(Platform::Ui::LayoutElement& element);
    // Forgets the spacers in use; idle ones stay, nothing is destroyed.
    void Dispose();
    int ActiveCount() const { return static_cast<int>(_activeSpaceElements.size()); }
    int IdleCount() const { return _idleCount; }

private:
    std::vector<Platform::Weak<Platform::Ui::LayoutElement>> _activeSpaceElements;
    // A ring of idle spacers, oldest first.
    std::vector<Platform::Weak<Platform::Ui::LayoutElement>> _itemsQueue;
    int _idleHead = 0;
    int _idleCount = 0;
    Platform::Weak<Platform::Transform> _root;
};

template <class T>
class APooledScrollBehaviour : public Platform::Behaviour {
public:
    using Mediator = IPooledScrollRectMediator<T>;
    using Drawer = IElementDrawer<T>;
    enum class ReorientMethod : std::int32_t { TopToBottom = 0, BottomToTop = 1 };

    std::string TypeName() const override { return "APooledScrollBehaviour"; }

    // Authored.
    Platform::Weak<Platform::Ui::ScrollRect> _scrollRect;
    float _elementSize = 0.0f;

    // Starts again from the top with `mediator` (constructing the list on the first call).
    void Initialize(Mediator& mediator) {
        Construct();
        _mediator = &mediator;
        _lastElementsCulledAbove = -1;
        ResetPosition();
        UpdateContent(_lastElementsCulledAbove);
    }
    void Refresh() { UpdateContent(_lastElementsCulledAbove); }
    // Returns every drawer to the mediator and fetches them again.
    void FullRefresh() {
        _refresh = true;
        UpdateContent(_lastElementsCulledAbove);
    }
    // Redraws the drawers in place; none is fetched or returned.
    void UpdateActiveElements() {
        auto& active = _mediator->ActiveElements();
        for (std::size_t p = 0; p < active.size(); ++p)
            _mediator->UpdateActiveElement(*active[p], static_cast<int>(p) + _lastElementsCulledAbove);
    }
    // Items before the first drawn one; -1 before the first update.
    int FirstVisibleIndex() const { return _lastElementsCulledAbove; }

    void OnDestroy() override {
        if (auto* scroll = _scrollRect.Get(); scroll != nullptr && _listener != 0)
            scroll->onValueChanged.RemoveListener(_listener);
        _listener = 0;
        if (_mediator != nullptr) _mediator->ActiveElements().clear();
    }

protected:
    // Whether construction had already happened (true) or was done just now (false).
    virtual bool Construct() {
        if (_isConstructed) return true;
        _isConstructed = true;
        if (auto* scroll = _scrollRect.Get())
            _listener = scroll->onValueChanged.AddListener([this](Platform::Vector2) {
                if (_mediator != nullptr) Refresh();
            });
        return false;
    }
    virtual void UpdateContent(int& firstVisible) = 0;
    // To the top of a vertical view, the left of a horizontal one.
    virtual void ResetPosition() {
        Platform::Ui::ScrollRect& scroll = _scrollRect.Require();
        if (scroll.vertical)
            scroll.SetVerticalNormalizedPosition(1.0f);
        else
            scroll.SetHorizontalNormalizedPosition(0.0f);
    }

    void InitializeElements(int required, int first) {
        auto& active = _mediator->ActiveElements();
        for (std::size_t p = 0; p < active.size(); ++p) _mediator->ReturnElement(static_cast<int>(p), active[p]);
        active.clear();
        const int count = _mediator->Count();
        for (int i = 0; i < required && first + i < count; ++i) active.push_back(_mediator->GetElement(first + i));
    }

    // A list without a positive element size cannot tell what fits: it draws nothing and says so.
    bool HasElementSize() {
        if (_elementSize > 0.0f) return true;
        if (!_mediator->ActiveElements().empty()) InitializeElements(0, 0);
        Detail::LogBadElementSize(_elementSize);
        return false;
    }
    bool IsVertical() const { return _scrollRect.Require().vertical; }
    Platform::Ui::Axis ScrollAxis() const {
        return IsVertical() ? Platform::Ui::Axis::Vertical : Platform::Ui::Axis::Horizontal;
    }
    static float Along(Platform::Vector2 v, bool vertical) { return vertical ? v.y : v.x; }
    float ScrollAreaSize() const {
        Platform::Ui::RectTransform* viewport = _scrollRect.Require().GetViewport();
        return viewport != nullptr ? Along(viewport->GetSize(), IsVertical()) : 0.0f;
    }
    Platform::Ui::RectTransform& Content() const {
        Platform::Ui::RectTransform* content = _scrollRect.Require().GetContent();
        if (content == nullptr) throw Platform::MissingReferenceError("The scroll view has no content.");
        return *content;
    }
    float ContentSize() const { return Along(Content().GetSize(), IsVertical()); }
    // 0 at the start (top or left), 1 at the end.
    float NormalizedPosition() const {
        const Platform::Ui::ScrollRect& scroll = _scrollRect.Require();
        const float p =
            IsVertical() ? 1.0f - scroll.GetVerticalNormalizedPosition() : scroll.GetHorizontalNormalizedPosition();
        return std::clamp(p, 0.0f, 1.0f);
    }
    float AdjustContentSize(float size) {
        const float total = _paddingBefore - _layoutSpacing + _paddingAfter + size;
        // Resizing re-applies the whole content: skipped while the item count stays.
        if (ContentSize() != total) Content().SetSizeWithCurrentAnchors(ScrollAxis(), total);
        return total;
    }
    void SetNormalizedAlongAxis(float value) {
        Platform::Ui::ScrollRect& scroll = _scrollRect.Require();
        if (IsVertical())
            scroll.SetVerticalNormalizedPosition(value);
        else
            scroll.SetHorizontalNormalizedPosition(value);
    }

    // The first visible index moved from `last` to `first` with the drawer count unchanged.
    void MoveElements(int last, int first) {
        if (_mediator->ActiveElements().size() <= 1) return;
        const int count = std::abs(last - first);
        Reorient(last >= first ? ReorientMethod::BottomToTop : ReorientMethod::TopToBottom, count, first);
    }
    void Reorient(ReorientMethod method, int count, int first) {
        switch (method) {
            case ReorientMethod::TopToBottom:
                TopToBottom(count, first);
                return;
            case ReorientMethod::BottomToTop:
                BottomToTop(count, first);
                return;
        }
        throw Extensions::ArgumentOutOfRangeException("reorientMethod",
                                                      std::to_string(static_cast<std::int32_t>(method)));
    }
    // A jump past the whole viewport redraws each drawer once, with the items of the last round: the
    // rounds before it are skipped by turning the list and the drawers' order as far as they would
    // have, so every drawer ends where turning it once per item would put it, showing the same item.
    void TopToBottom(int count, int first) {
        if (count < 1) return;
        auto& active = _mediator->ActiveElements();
        const int activeCount = static_cast<int>(active.size());
        if (activeCount == 0) return;
        const int skipped = std::max(count - activeCount, 0);
        SkipRounds(skipped % activeCount, true);
        for (int i = skipped; i < count; ++i) {
            std::rotate(active.begin(), active.begin() + 1, active.end());
            Drawer* moved = active.back();
            moved->SetSiblingIndex(active[active.size() - 2]->GetSiblingIndex() + 1);
            _mediator->RedrawElement(*moved, first - count + activeCount + i);
        }
    }
    void BottomToTop(int count, int first) {
        auto& active = _mediator->ActiveElements();
        const int activeCount = static_cast<int>(active.size());
        if (activeCount == 0) return;
        const int skipped = std::max(count - activeCount, 0);
        SkipRounds(skipped % activeCount, false);
        for (int i = skipped; i < count; ++i) {
            std::rotate(active.rbegin(), active.rbegin() + 1, active.rend());
            Drawer* moved = active.front();
            moved->SetSiblingIndex(active[1]->GetSiblingIndex());
            _mediator->RedrawElement(*moved, first + count - 1 - i);
        }
    }
    // Turns the drawers by `rounds` (towards the front when `towardsEnd`, else the back) and gives them
    // their sibling places in the new order, within the places they hold.
    void SkipRounds(int rounds, bool towardsEnd) {
        if (rounds == 0) return;
        auto& active = _mediator->ActiveElements();
        int lowest = active.front()->GetSiblingIndex();
        for (Drawer* drawer : active) lowest = std::min(lowest, drawer->GetSiblingIndex());
        if (towardsEnd)
            std::rotate(active.begin(), active.begin() + rounds, active.end());
        else
            std::rotate(active.rbegin(), active.rbegin() + rounds, active.rend());
        for (std::size_t k = 0; k < active.size(); ++k) active[k]->SetSiblingIndex(lowest + static_cast<int>(k));
    }

    Mediator* _mediator = nullptr;
    float _layoutSpacing = 0.0f;
    Platform::Ui::Padding _padding;
    float _paddingBefore = 0.0f;
    float _paddingAfter = 0.0f;
    int _lastElementsCulledAbove = -1;
    bool _refresh = false;
    bool _isConstructed = false;

private:
    int _listener = 0;
};

template <class T>
class APooledScrollRectBehaviour : public APooledScrollBehaviour<T> {
    using Base = APooledScrollBehaviour<T>;

public:
    std::string TypeName() const override { return "APooledScrollRectBehaviour"; }

    // Scrolls to `value` along the axis and redraws from item `elementCount`.
    void OffsetBy(int elementCount, float value) {
        this->SetNormalizedAlongAxis(value);
        this->_refresh = true;
        this->_lastElementsCulledAbove = elementCount;
        UpdateContent(this->_lastElementsCulledAbove);
    }
    Platform::Ui::LayoutElement* SpaceElement() const { return _spaceElement.Get(); }

    void OnDestroy() override {
        Base::OnDestroy();
        if (auto* spacer = _spaceElement.Get()) spacer->GetGameObject().Destroy();
    }

protected:
    bool Construct() override {
        if (Base::Construct()) return true;
        Platform::Ui::RectTransform& content = this->Content();
        auto* group = content.GetGameObject().template GetComponent<Platform::Ui::HorizontalOrVerticalLayoutGroup>();
        if (group == nullptr) {
            Detail::LogMissingLayoutGroup();
            return false;
        }
        const bool vertical = this->IsVertical();
        this->_padding = group->padding;
        this->_layoutSpacing = group->spacing;
        this->_paddingBefore = vertical ? group->padding.top : group->padding.left;
        this->_paddingAfter = vertical ? group->padding.bottom : group->padding.right;
        Platform::Ui::LayoutElement& spacer = Detail::CreateSpacer(0.0f, vertical, content.GetTransform());
        _spaceElement = Platform::Weak<Platform::Ui::LayoutElement>::From(&spacer);
        _spaceRect = Platform::Weak<Platform::Ui::RectTransform>::From(
            spacer.GetGameObject().template GetComponent<Platform::Ui::RectTransform>());
        return false;
    }

    void UpdateContent(int& last) override {
        const int n = this->_mediator->Count();
        const float e = this->_elementSize;
        if (!this->HasElementSize()) return;
        this->AdjustContentSize(e * static_cast<float>(n));
        int r = static_cast<int>(std::ceil(this->ScrollAreaSize() / e));
        int f = static_cast<int>(std::floor(this->NormalizedPosition() * static_cast<float>(n - r)));
        r = r + 1;
        f = std::clamp(f, 0, std::max(n - r, 0));
        SetSpacer(e * static_cast<float>(f) + this->_layoutSpacing * static_cast<float>(std::max(f - 1, 0)));
        r = std::min(r, n);
        const int activeCount = static_cast<int>(this->_mediator->ActiveElements().size());
        if (r != activeCount || this->_refresh) {
            this->InitializeElements(r, f);
            this->_refresh = false;
        } else if (f != last) {
            this->MoveElements(last, f);
        }
        last = f;
    }

    void SetSpacer(float size) {
        Platform::Ui::LayoutElement* spacer = _spaceElement.Get();
        Platform::Ui::RectTransform* rect = _spaceRect.Get();
        if (spacer == nullptr || rect == nullptr) return;
        spacer->ignoreLayout = size <= 0.0f;
        if (this->IsVertical())
            spacer->minHeight = size;
        else
            spacer->minWidth = size;
        if (this->Along(rect->GetSize(), this->IsVertical()) != size)
            rect->SetSizeWithCurrentAnchors(this->ScrollAxis(), size);
        if (rect->GetTransform().GetSiblingIndex() != 0) rect->GetTransform().SetAsFirstSibling();
    }

    Platform::Weak<Platform::Ui::LayoutElement> _spaceElement;
    Platform::Weak<Platform::Ui::RectTransform> _spaceRect;
};

// Behaves exactly as the one-dimensional list; its end spacer is kept for views that set it up.
template <class T>
class ACentredPooledScrollRectBehaviour : public APooledScrollRectBehaviour<T> {
public:
    std::string TypeName() const override { return "ACentredPooledScrollRectBehaviour"; }

    Platform::Weak<Platform::Ui::RectTransform> _spaceRectBottom;
    Platform::Weak<Platform::Ui::LayoutElement> _spaceElementBottom;
    int _emptyElements = 1;
    int _offsetElements = 1;

    // Sizes the end spacer to `size` less the start spacer's current size, as the last sibling.
    void SetBottomSpace(float size) {
        auto* spacer = _spaceElementBottom.Get();
        auto* rect = _spaceRectBottom.Get();
        if (spacer == nullptr || rect == nullptr) return;
        const bool vertical = this->IsVertical();
        float start = 0.0f;
        if (auto* top = this->_spaceRect.Get()) start = this->Along(top->GetSize(), vertical);
        spacer->ignoreLayout = size <= 0.0f;
        if (vertical)
            spacer->minHeight = size - start;
        else
            spacer->minWidth = size - start;
        rect->SetSizeWithCurrentAnchors(this->ScrollAxis(), size - start);
        rect->GetTransform().SetAsLastSibling();
    }
};

template <class T>
class APooledScrollRectGridBehaviour : public APooledScrollBehaviour<T> {
    using Base = APooledScrollBehaviour<T>;

public:
    std::string TypeName() const override { return "APooledScrollRectGridBehaviour"; }

    // Authored.
    int _emptySpaceElementsPoolCapacity = 10;
    Platform::Weak<Platform::Ui::GridLayoutGroup> _grid;
    bool _autoElementSize = true;

    void OffsetBy(int elementCount, float value) {
        this->SetNormalizedAlongAxis(value);
        this->_refresh = true;
        this->_lastElementsCulledAbove = elementCount;
        UpdateContent(this->_lastElementsCulledAbove);
    }
    const EmptySpaceElementPool* SpacerPool() const { return _emptySpaceElementsPool.get(); }

    void OnDestroy() override {
        Base::OnDestroy();
        if (_emptySpaceElementsPool) _emptySpaceElementsPool->Dispose();
    }

protected:
    bool Construct() override {
        if (Base::Construct()) return true;
        _emptySpaceElementsPool =
            std::make_unique<EmptySpaceElementPool>(this->GetTransform(), _emptySpaceElementsPoolCapacity);
        Platform::Ui::GridLayoutGroup* grid = _grid.Get();
        if (grid == nullptr) {
            Detail::LogMissingGrid();
            return false;
        }
        const bool vertical = this->IsVertical();
        _constraintCount = grid->constraintCount;
        this->_layoutSpacing = this->Along(grid->spacing, vertical);
        this->_padding = grid->padding;
        if (_autoElementSize) this->_elementSize = this->Along(grid->cellSize, vertical) + this->_layoutSpacing;
        return false;
    }

    void UpdateContent(int& last) override {
        const int n = this->_mediator->Count();
        const int c = std::max(_constraintCount, 1);
        const float e = this->_elementSize;
        if (!this->HasElementSize()) return;
        const int rows = static_cast<int>(std::ceil(static_cast<double>(n) / c));
        this->AdjustContentSize(static_cast<float>(rows) * e);
        const float area = this->ScrollAreaSize();
        const int visible = c * static_cast<int>(std::ceil(area / e));
        const int rowsAbove = static_cast<int>(
            std::floor((this->NormalizedPosition() * (this->ContentSize() - area) - this->_padding.top) / e));
        const int bound = std::max(n - visible - c, 0);
        int f = rowsAbove * c;
        f = f < 0 ? 0 : std::min(f, bound);
        if (_emptySpaceElementsPool)
            _emptySpaceElementsPool->AdjustElementsCount(f, e, this->_scrollRect.Require(),
                                                         this->Content().GetTransform());
        const int r = std::min(visible + c, n);
        const int activeCount = static_cast<int>(this->_mediator->ActiveElements().size());
        if (this->_refresh || r != activeCount) {
            this->InitializeElements(r, f);
            this->_refresh = false;
        } else if (f != last) {
            this->MoveElements(last, f);
        }
        last = f;
    }

    int _constraintCount = 0;
    std::unique_ptr<EmptySpaceElementPool> _emptySpaceElementsPool;
};

}  // namespace Tolvar::PooledScrollList
