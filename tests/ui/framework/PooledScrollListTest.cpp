/*
 * Checks pooled scroll lists and grids by the drawers they hold after a scroll and by the calls
 * they make to fill them. ScrollWorld builds canvas, view and content; ListWorld and GridWorld add
 * the layout group, then the behaviour, and initialise it with a Mediator last. A scroll makes the
 * behaviour rearrange the mediator's active vector and call back into it, which the tests read as
 * items, sibling indices and call counts. The counts build up from construction on, so ResetCounts
 * separates one step from those before it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/PooledScrollList.hpp"

namespace Tolvar::PooledScrollList {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ItemDrawer : public Platform::Behaviour, public IElementDrawer<int> {
public:
    // -1 until the mediator assigns an index; Items reads this back to tell which item a drawer
    // shows.
    int item = -1;
    int GetSiblingIndex() const override { return GetTransform().GetSiblingIndex(); }
    void SetSiblingIndex(int index) override { GetTransform().SetSiblingIndex(index); }
};

// Makes drawers under the content, keeps returned ones for reuse and counts what it was asked.
class Mediator final : public IPooledScrollRectMediator<int> {
public:
    Mediator(Platform::Transform& content, int count) : _content(content), _count(count) {}
    std::vector<IElementDrawer<int>*>& ActiveElements() override { return active; }
    int Count() const override { return _count; }
    void RedrawElement(IElementDrawer<int>& drawer, int index) override {
        // The cast holds because GetElement hands out ItemDrawer objects alone. Redraws and
        // updates set the same field but are counted apart, so a test can tell a drawer moved to a
        // new item from one refreshed in place.
        static_cast<ItemDrawer&>(drawer).item = index;
        ++redraws;
    }
    void UpdateActiveElement(IElementDrawer<int>& drawer, int index) override {
        static_cast<ItemDrawer&>(drawer).item = index;
        ++updates;
    }
    IElementDrawer<int>* GetElement(int index) override {
        ++gets;
        ItemDrawer* drawer = nullptr;
        if (!idle.empty()) {
            drawer = idle.back();
            idle.pop_back();
            drawer->GetGameObject().SetActive(true);
        } else {
            auto& object = Platform::Ui::CreateUiObject("Drawer", &_content, _content.GetGameObject().GetManager());
            drawer = &object.AddComponent<ItemDrawer>();
        }
        // Moved to the end because a reused drawer still has its old place among the siblings,
        // while a new one is created last. Setting the item here adds to `gets` alone, not to
        // `redraws`.
        drawer->GetTransform().SetAsLastSibling();
        drawer->item = index;
        return drawer;
    }
    void ReturnElement(int, IElementDrawer<int>* drawer) override {
        ++returns;
        auto* d = static_cast<ItemDrawer*>(drawer);
        // Hidden while idle, as it stays under the content; GetElement switches it on again.
        d->GetGameObject().SetActive(false);
        idle.push_back(d);
    }
    // Lists items in the order of the active vector, so a comparison checks the order of the
    // drawers as well as their items.
    std::vector<int> Items() const {
        std::vector<int> items;
        for (auto* d : active) items.push_back(static_cast<ItemDrawer*>(d)->item);
        return items;
    }
    // Clears the counters alone; active and idle drawers stay as they are.
    void ResetCounts() { gets = returns = redraws = updates = 0; }

    std::vector<IElementDrawer<int>*> active;
    std::vector<ItemDrawer*> idle;
    int gets = 0, returns = 0, redraws = 0, updates = 0;

private:
    Platform::Transform& _content;
    int _count;
};

// Concrete types for the templated behaviours, so that AddComponent can create them; they add
// nothing of their own.
class TestList final : public ACentredPooledScrollRectBehaviour<int> {};
class TestGrid final : public APooledScrollRectGridBehaviour<int> {};

// Both ends are included: Range(0, 6) holds seven numbers. A `to` below `from` gives an empty
// vector.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// A viewport of `viewport` pixels along the scroll axis with its content, under a canvas.
class ScrollWorld {
public:
    explicit ScrollWorld(float viewport, bool vertical = true) : _vertical(vertical) {
        auto& canvas = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvas.AddComponent<Platform::Ui::Canvas>();
        auto& view = Platform::Ui::CreateUiObject("Scroll", &canvas.GetTransform(), scenes);
        // The viewport length goes to the scroll axis; the other side is fixed at 300.
        view.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta(vertical ? Platform::Vector2{300, viewport}
                                                                                : Platform::Vector2{viewport, 300});
        scroll = &view.AddComponent<Platform::Ui::ScrollRect>();
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        auto& contentObject = Platform::Ui::CreateUiObject("Content", &view.GetTransform(), scenes);
        content = contentObject.GetComponent<Platform::Ui::RectTransform>();
        // Grows from the top (vertical) or the left (horizontal) edge, as scroll contents do.
        content->SetAnchorMin(vertical ? Platform::Vector2{0, 1} : Platform::Vector2{0, 0});
        // The anchors stretch the content across the scroll axis and pin it to one edge along it,
        // so a change of size moves just the far end.
        content->SetAnchorMax(vertical ? Platform::Vector2{1, 1} : Platform::Vector2{0, 1});
        content->SetPivot(vertical ? Platform::Vector2{0.5f, 1} : Platform::Vector2{0, 0.5f});
        content->SetSizeDelta({0, 0});
        scroll->content = Platform::Weak<Platform::Ui::RectTransform>::From(content);
    }
    // Scrolls so that 0 shows the start and 1 the end.
    void ScrollTo(float position) {
        // The vertical normalized position is 1 at the top, so it is flipped to make 0 the start
        // on both axes.
        if (_vertical)
            scroll->SetVerticalNormalizedPosition(1.0f - position);
        else
            scroll->SetHorizontalNormalizedPosition(position);
    }
    float ContentSize() const { return _vertical ? content->GetSize().y : content->GetSize().x; }

    Platform::SceneManager scenes;
    Platform::Ui::ScrollRect* scroll = nullptr;
    Platform::Ui::RectTransform* content = nullptr;

private:
    bool _vertical;
};

struct ListWorld : ScrollWorld {
    // The base class is built first, so `content` already exists when the mediator takes its
    // transform. Padding, spacing, scroll rect and element size are all in place before
    // Initialize, which draws the first items.
    ListWorld(int count, bool vertical = true, Platform::Ui::Padding padding = {}, float spacing = 0)
        : ScrollWorld(300, vertical), mediator(content->GetTransform(), count) {
        Platform::Ui::HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (vertical)
            group = &content->GetGameObject().AddComponent<Platform::Ui::VerticalLayoutGroup>();
        else
            group = &content->GetGameObject().AddComponent<Platform::Ui::HorizontalLayoutGroup>();
        group->padding = padding;
        group->spacing = spacing;
        list = &scroll->GetGameObject().AddComponent<TestList>();
        list->_scrollRect = Platform::Weak<Platform::Ui::ScrollRect>::From(scroll);
        list->_elementSize = 50;
        list->Initialize(mediator);
    }
    Mediator mediator;
    TestList* list = nullptr;
};

// 100 items of 50 in a 300 viewport: six fit, seven are drawn.
struct ScrollCase {
    // `firstVisible` is the item of the first drawer, `spacer` the length in pixels standing in
    // for the items before it, and `redraws` the number of drawers given a new item by the scroll.
    const char* name;
    bool vertical;
    float position;  // 0 the start, 1 the end
    int firstVisible;
    float spacer;
    int redraws;
};

const ScrollCase ScrollCases[] = {
    {"VerticalTwoItemsDown", true, 2.5f / 94, 2, 100, 2},
    {"VerticalToTheEnd", true, 1.0f, 93, 93 * 50, 7},
    {"HorizontalTwoItemsRight", false, 2.5f / 94, 2, 100, 2},
    {"HorizontalToTheEnd", false, 1.0f, 93, 93 * 50, 7},
};

class ScrollListTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollListTest, MovesAndRedrawsOnlyTheDrawersThatLeft) {
    const ScrollCase& c = GetParam();
    ListWorld w(100, c.vertical);
    EXPECT_EQ(w.list->FirstVisibleIndex(), 0);
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(0, 6)));
    // Nothing lies before item 0, so the spacer is kept out of the layout; otherwise it would take
    // part in it as an extra child.
    EXPECT_TRUE(w.list->SpaceElement()->ignoreLayout);
    EXPECT_FLOAT_EQ(w.ContentSize(), 5000);
    w.mediator.ResetCounts();

    w.ScrollTo(c.position);
    EXPECT_EQ(w.list->FirstVisibleIndex(), c.firstVisible);
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(c.firstVisible, c.firstVisible + 6)));
    EXPECT_EQ(w.mediator.redraws, c.redraws);
    // Scrolling reuses the drawers at hand; fetching or returning one would mean the pool was
    // bypassed.
    EXPECT_EQ(w.mediator.gets + w.mediator.returns, 0);
    auto* spacer = w.list->SpaceElement();
    EXPECT_FALSE(spacer->ignoreLayout);
    EXPECT_FLOAT_EQ(c.vertical ? spacer->minHeight : spacer->minWidth, c.spacer);
    // Spacer first, then the drawers in display order.
    EXPECT_EQ(spacer->GetTransform().GetSiblingIndex(), 0);
    // Layout groups place children in sibling order, so the active vector and the sibling indices
    // must agree, shifted by one for the spacer.
    for (std::size_t i = 0; i < w.mediator.active.size(); ++i)
        EXPECT_EQ(w.mediator.active[i]->GetSiblingIndex(), static_cast<int>(i) + 1) << i;

    w.mediator.ResetCounts();
    w.ScrollTo(0);
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(0, 6)));
    // The way back costs the same: two drawers return from item 2, and all seven from item 93.
    EXPECT_EQ(w.mediator.redraws, c.redraws);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lists, ScrollListTest, ::testing::ValuesIn(ScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Turning the drawers once per item passed, as the list is specified to, puts each drawer where a jump
// that redraws every drawer only once must put it too.
TEST(PooledScrollListTest, AJumpPastTheViewportLeavesEachDrawerWhereTurningPerItemWould) {
    ListWorld w(100);
    const std::vector<IElementDrawer<int>*> start = w.mediator.active;
    // Gives the starting drawers turned left by `left` places. Seven turns bring back the same
    // order, so 93 acts as 93 % 7 = 2 and 40 as 5; the added 7 keeps a negative count within 0 to
    // 6.
    auto turned = [&](int left) {
        std::vector<IElementDrawer<int>*> v = start;
        std::rotate(v.begin(), v.begin() + ((left % 7) + 7) % 7, v.end());
        return v;
    };
    w.ScrollTo(1.0f);  // 93 items down past 7 drawers
    EXPECT_THAT(w.mediator.active, ElementsAreArray(turned(93)));
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(93, 99)));
    // Half an item past 40 keeps the position away from a boundary, where rounding could pick the
    // neighbouring index.
    w.ScrollTo(40.5f / 94);  // 53 back up
    EXPECT_EQ(w.list->FirstVisibleIndex(), 40);
    // Turns add up across jumps: 93 down and 53 up equal 40 down from the start, though neither
    // jump stops at the items between.
    EXPECT_THAT(w.mediator.active, ElementsAreArray(turned(93 - 53)));
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(40, 46)));
    for (std::size_t i = 0; i < w.mediator.active.size(); ++i)
        EXPECT_EQ(w.mediator.active[i]->GetSiblingIndex(), static_cast<int>(i) + 1) << i;
}

TEST(PooledScrollListTest, FullRefreshFetchesTheSameItemsAgain) {
    ListWorld w(100);
    w.ScrollTo(2.5f / 94);
    w.mediator.ResetCounts();
    w.list->FullRefresh();
    // Unlike a scroll, a full refresh hands back all seven drawers and fetches seven again, while
    // the scroll position, and so the first item 2, is kept.
    EXPECT_EQ(w.mediator.returns, 7);
    EXPECT_EQ(w.mediator.gets, 7);
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(2, 8)));
    w.mediator.ResetCounts();
    w.list->Refresh();  // nothing moved: nothing to do
    w.list->UpdateActiveElements();
    EXPECT_EQ(w.mediator.gets + w.mediator.returns + w.mediator.redraws, 0);
    EXPECT_EQ(w.mediator.updates, 7);
}

TEST(PooledScrollListTest, ShortAndEmptyListsDrawWhatThereIs) {
    ListWorld empty(0, true, {0, 0, 10, 20}, 5);
    EXPECT_TRUE(empty.mediator.active.empty());
    // Gaps are counted as one fewer than the items, so no items means minus one gap: 10 + 20 of
    // padding less 5 of spacing gives 25.
    EXPECT_FLOAT_EQ(empty.ContentSize(), 10 - 5 + 20);
    EXPECT_TRUE(empty.list->SpaceElement()->ignoreLayout);
    // Three items are fewer than the seven drawers the viewport would take, so the count limits
    // the drawers.
    ListWorld few(3);
    EXPECT_THAT(few.mediator.Items(), ElementsAre(0, 1, 2));
}

TEST(PooledScrollListTest, MissingLayoutGroupIsLogged) {
    // The sink is in place before the list is initialised, which is when the error is logged.
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    ScrollWorld w(300);
    Mediator mediator(w.content->GetTransform(), 20);
    auto& list = w.scroll->GetGameObject().AddComponent<TestList>();
    list._scrollRect = Platform::Weak<Platform::Ui::ScrollRect>::From(w.scroll);
    list._elementSize = 50;
    list.Initialize(mediator);
    EXPECT_THAT(sink.Messages(Platform::LogLevel::Error),
                ElementsAre("Failed to get HorizontalOrVerticalLayoutGroup assigned to ScrollRect's content. "
                            "PooledScrollRectController won't work as expected."));
    EXPECT_EQ(list.SpaceElement(), nullptr);
    // The list still draws its 6 + 1 items without a layout group; just the spacer is absent.
    EXPECT_EQ(mediator.active.size(), 7u);
}

TEST(PooledScrollListTest, ListWithoutElementSizeDrawsNothing) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    ListWorld w(100);
    // The list has already drawn seven items with size 50, so Refresh has to hand them back before
    // it stops, and that accounts for the seven returns.
    w.list->_elementSize = 0;
    w.list->Refresh();
    EXPECT_TRUE(w.mediator.active.empty());
    EXPECT_EQ(w.mediator.returns, 7);
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "positive element size"));
}

TEST(PooledScrollListTest, DestroyForgetsTheDrawersAndTheSpacer) {
    ListWorld w(100);
    // A weak reference, so the test can see that the spacer object is gone without keeping a
    // pointer to freed memory.
    Platform::Weak<Platform::GameObject> spacer =
        Platform::Weak<Platform::GameObject>::From(&w.list->SpaceElement()->GetGameObject());
    w.list->GetGameObject().DestroyComponent(*w.list);
    EXPECT_TRUE(w.mediator.active.empty());
    // The active vector is emptied without calls to ReturnElement, so the drawers do not reach the
    // idle list.
    EXPECT_EQ(w.mediator.returns, 0);
    EXPECT_FALSE(spacer);
    w.ScrollTo(0.5f);  // no longer listening
    EXPECT_TRUE(w.mediator.active.empty());
}

struct GridWorld : ScrollWorld {
    explicit GridWorld(int count) : ScrollWorld(200), mediator(content->GetTransform(), count) {
        auto& grid = content->GetGameObject().AddComponent<Platform::Ui::GridLayoutGroup>();
        // With cells of 100 in a viewport of 200, two rows fit. No _elementSize is set here,
        // unlike in ListWorld; the cell size is the one length given.
        grid.cellSize = {100, 100};
        grid.constraint = Platform::Ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        list = &scroll->GetGameObject().AddComponent<TestGrid>();
        list->_scrollRect = Platform::Weak<Platform::Ui::ScrollRect>::From(scroll);
        list->_grid = Platform::Weak<Platform::Ui::GridLayoutGroup>::From(&grid);
        list->Initialize(mediator);
    }
    Mediator mediator;
    TestGrid* list = nullptr;
};

TEST(PooledScrollGridTest, DrawsVisibleRowsPlusOneAndKeepsSpacerCells) {
    // 10 items, 3 a row, room for 2 rows.
    GridWorld w(10);
    EXPECT_EQ(w.list->FirstVisibleIndex(), 0);
    // Two visible rows and one more make 3 * 3 = 9 drawers. The ten items need four rows, hence
    // the content size of 400 below.
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(0, 8)));
    EXPECT_FLOAT_EQ(w.ContentSize(), 400);
    EXPECT_EQ(w.list->SpacerPool()->ActiveCount(), 0);
    w.ScrollTo(1.0f);
    // max(10 - 6 - 3, 0) = 1, not rounded to a whole row.
    EXPECT_EQ(w.list->FirstVisibleIndex(), 1);
    // One spacer cell and nine drawers fill ten cells, so the content keeps its four rows and the
    // items keep their columns.
    EXPECT_EQ(w.list->SpacerPool()->ActiveCount(), 1);
    EXPECT_THAT(w.mediator.Items(), ElementsAreArray(Range(1, 9)));
    w.ScrollTo(0);
    EXPECT_EQ(w.list->SpacerPool()->ActiveCount(), 0);
    // The cell that is no longer needed goes idle instead of being destroyed, ready for the next
    // scroll down.
    EXPECT_EQ(w.list->SpacerPool()->IdleCount(), 1);
    w.ScrollTo(1.0f);
    EXPECT_EQ(w.list->SpacerPool()->IdleCount(), 0);  // reused, not made again
}

TEST(PooledScrollGridTest, MissingGridIsLogged) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    ScrollWorld w(200);
    Mediator mediator(w.content->GetTransform(), 10);
    auto& grid = w.scroll->GetGameObject().AddComponent<TestGrid>();
    grid._scrollRect = Platform::Weak<Platform::Ui::ScrollRect>::From(w.scroll);
    // The element size is given by hand because there is no grid to supply a cell size; `_grid`
    // stays unset, which leads to the error.
    grid._elementSize = 100;
    grid.Initialize(mediator);
    EXPECT_THAT(sink.Messages(Platform::LogLevel::Error),
                ElementsAre("Failed to get GridLayoutGroup assigned to ScrollRect's content. "
                            "PooledScrollRectGridController won't work as expected."));
}

}  // namespace
}  // namespace Tolvar::PooledScrollList
