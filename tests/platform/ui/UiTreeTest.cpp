/*
 * Checks the UI tree from pointer input down to rectangles: hits and clicks, scrolling, layout
 * groups, size notifications, reparenting and a tree built from a JSON document. Most tests share
 * a fixture with a scene manager, one 1000 x 500 canvas and an event system. Buttons made through
 * the fixture append their name to a shared list, so a test taps screen points and compares the
 * list with the expected order. The scroll tests add a viewport and a larger content to that
 * fixture. Layout tests force a rebuild first and then read the children's positions back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/Widgets.hpp"

namespace Platform::Ui {
namespace {

class UiTreeTest : public ::testing::Test {
protected:
    UiTreeTest() {
        GameObject& root = CreateUiObject("Canvas", nullptr, scenes);
        canvas = &root.AddComponent<Canvas>();
        // At scale 1 a canvas unit is one screen pixel, so the sizes and positions used in the
        // tests can be read directly as tap coordinates.
        canvas->SetScreen({1000, 500}, 1);
    }
    // A button centred at (x, y) in screen pixels (the canvas's lower-left is the screen's).
    Button& MakeButton(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject& o = CreateUiObject(name, parent != nullptr ? parent : &canvas->GetTransform(), scenes);
        auto& rect = *o.GetComponent<RectTransform>();
        // With both anchors on the parent's lower-left corner, the size delta is the size itself
        // and the anchored position counts from that corner: centre {100, 100} with size {100,
        // 100} covers 50 to 150 on both axes.
        rect.SetAnchorMin(Vector2::Zero());
        rect.SetAnchorMax(Vector2::Zero());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        // The name is captured by copy, because the parameter is a reference that may be gone by
        // the time a tap runs the listener.
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    SceneManager scenes;
    // Must stay below scenes: members are initialised in declaration order, and this one is built
    // from scenes.
    EventSystem events{scenes};
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiTreeTest, RootCanvasMapsUiWorldToScreenPixels) {
    EXPECT_TRUE(canvas->IsRootCanvas());
    const Rect pixels = canvas->GetPixelRect();
    EXPECT_FLOAT_EQ(pixels.x, 0);
    EXPECT_FLOAT_EQ(pixels.y, 0);
    EXPECT_FLOAT_EQ(pixels.width, 1000);
    EXPECT_FLOAT_EQ(pixels.height, 500);
    // At scale 2 the 1000 pixels become 1000 / 2 = 500 canvas units, while the pixel rectangle
    // still reports 1000.
    canvas->SetScreen({1000, 500}, 2);
    EXPECT_FLOAT_EQ(canvas->GetRectTransform().GetSize().x, 500);
    EXPECT_FLOAT_EQ(canvas->GetPixelRect().width, 1000);
}

// Under spans x 50 to 150 and Over 100 to 200. So 140 lies in both and goes to the later sibling,
// 60 lies only in Under, 190 only in Over, and {500, 400} hits neither and adds no entry.
TEST_F(UiTreeTest, TapOnOverlappingButtonsHitsTheTopmost) {
    MakeButton("Under", {100, 100}, {100, 100});
    MakeButton("Over", {150, 100}, {100, 100});
    events.Tap({140, 100});
    events.Tap({60, 100});
    events.Tap({190, 100});
    events.Tap({500, 400});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under", "Over"}));
}

TEST_F(UiTreeTest, ChildDrawnOverItsParentAndHigherCanvasOverLower) {
    Button& parent = MakeButton("Parent", {100, 100}, {200, 200});
    // Anchored to the parent's lower-left corner (0, 0): centred on the parent.
    MakeButton("Child", {100, 100}, {20, 20}, &parent.GetTransform());
    // The child covers 90 to 110 inside a parent covering 0 to 200, so this point is in both and
    // only the child's click is recorded; the parent gets none.
    events.Tap({100, 100});
    GameObject& top = CreateUiObject("Popup", nullptr, scenes);
    top.AddComponent<Canvas>().SetScreen({1000, 500}, 1);
    // The popup's button spans 75 to 125 and so covers the same point as Parent and Child; the
    // sorting order decides between the canvases.
    top.GetComponent<Canvas>()->SetSortingOrder(10);
    MakeButton("Popup.Button", {100, 100}, {50, 50}, &top.GetTransform());
    events.Tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Child", "Popup.Button"}));
}

TEST_F(UiTreeTest, HiddenOrNonBlockingCanvasGroupBlocksNothing) {
    MakeButton("Under", {100, 100}, {100, 100});
    GameObject& panel = CreateUiObject("Panel", &canvas->GetTransform(), scenes);
    auto& panelRect = *panel.GetComponent<RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the panel over the whole canvas.
    // It is created after Under, so what it holds lies above that button.
    panelRect.SetAnchorMin(Vector2::Zero());
    panelRect.SetAnchorMax(Vector2::One());
    panelRect.SetSizeDelta(Vector2::Zero());
    auto& group = panel.AddComponent<CanvasGroup>();
    MakeButton("Hidden", {100, 100}, {100, 100}, &panel.GetTransform());
    // Zero alpha alone lets the tap through to Under, although blocksRaycasts has not been touched
    // yet.
    group.alpha = 0;
    events.Tap({100, 100});
    group.alpha = 1;
    group.blocksRaycasts = false;
    events.Tap({100, 100});
    group.blocksRaycasts = true;
    events.Tap({100, 100});
    group.interactable = false;
    events.Tap({100, 100});  // blocks, but the button may not click
    // Four taps give three entries: the last is swallowed by the group, reaching neither Hidden
    // nor the button beneath it.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Under", "Hidden"}));
}

TEST_F(UiTreeTest, ClickNeedsDownAndUpOnTheSameButtonAndHonoursInteractable) {
    Button& a = MakeButton("A", {100, 100}, {100, 100});
    MakeButton("B", {400, 100}, {100, 100});
    events.PointerDown({100, 100});
    // The press was on A (50 to 150) and the release is on B (350 to 450), so neither button
    // clicks.
    events.PointerUp({400, 100});
    a.SetInteractable(false);
    events.Tap({100, 100});
    a.SetInteractable(true);
    a.GetGameObject().SetActive(false);
    events.Tap({100, 100});
    a.GetGameObject().SetActive(true);
    events.Tap({100, 100});
    // Only the last tap counts: the one on the non-interactable button and the one on the inactive
    // object leave no entry.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    // The single listener is the one MakeButton added; switching the object off and on has not
    // dropped or doubled it.
    EXPECT_EQ(a.onClick.GetListenerCount(), 1);
    a.onClick.RemoveAllListeners();
    events.Tap({100, 100});
    EXPECT_EQ(clicks.size(), 1u);
}

class ScrollRectTest : public UiTreeTest {
protected:
    ScrollRectTest() {
        GameObject& view = CreateUiObject("Viewport", &canvas->GetTransform(), scenes);
        viewport = view.GetComponent<RectTransform>();
        viewport->SetSizeDelta({100, 100});
        GameObject& c = CreateUiObject("Content", &view.GetTransform(), scenes);
        content = c.GetComponent<RectTransform>();
        // Anchors and pivot all sit on the top-left corner, so an anchored position of zero puts
        // the content's corner on the viewport's. The anchored position then reads as the scroll
        // offset: x goes negative towards the right edge, y positive towards the bottom.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        // Against the 100 x 100 viewport this leaves 300 - 100 = 200 to scroll across and 500 -
        // 100 = 400 down.
        content->SetSizeDelta({300, 500});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = Weak<RectTransform>::From(content);
    }
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionsMapContentEdgesToViewportEdges) {
    // Content anchored at the viewport's top-left: left edge and top edge shown.
    EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition().x, 0);
    // Vertical positions run from the bottom: 1 shows the top edge, 0 the bottom edge.
    EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition().y, 1);
    std::vector<Vector2> changes;
    scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
    scroll->SetNormalizedPosition({1, 0});
    // Right edge and bottom edge shown: content moved left by 200 and up by 400.
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, -200);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 400);
    scroll->SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(scroll->GetNormalizedPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.25f, 1e-5f);
    // One notification per call, even though each call moves both axes.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ScrollRectTest, ContentThatFitsIgnoresWritesAndScaleCounts) {
    content->SetSizeDelta({50, 500});
    // 50 wide content in a 100 wide viewport has no room to move, so the write leaves x at 0.
    scroll->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 0);
    content->GetTransform().SetLocalScale({4, 0.5f, 1});  // 200 x 250 on screen
    scroll->SetNormalizedPosition({1, 0});
    // The scroll range uses the scaled size: 200 - 100 = 100 across and 250 - 100 = 150 down.
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 150);
}

TEST_F(UiTreeTest, LayoutGroupsPlaceChildrenAndFitterSizesTheContent) {
    GameObject& list = CreateUiObject("List", &canvas->GetTransform(), scenes);
    auto& rect = *list.GetComponent<RectTransform>();
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = {5, 5, 10, 10};
    group.spacing = 4;
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        CreateUiObject("Row" + std::to_string(i), &list.GetTransform(), scenes)
            .GetComponent<RectTransform>()
            ->SetSizeDelta({80, 20});
    LayoutRebuilder::ForceRebuild(rect);
    // Padding above, three rows, the two gaps between them and padding below: 88.
    EXPECT_FLOAT_EQ(rect.GetSize().y, 10 + 20 * 3 + 4 * 2 + 10);
    auto& third = *list.GetTransform().GetChild(2).GetGameObject().GetComponent<RectTransform>();
    // Top-left based: the third row starts 10 + 2 × 24 below the top.
    const float top = rect.GetRect().yMax();
    // The local position is that of the row's pivot, so adding the rectangle's own yMax gives its
    // top edge in the list's space, comparable with the list's rectangle.
    EXPECT_FLOAT_EQ(third.GetTransform().GetLocalPosition().y + third.GetRect().yMax(), top - 58);
    EXPECT_FLOAT_EQ(third.GetTransform().GetLocalPosition().x + third.GetRect().xMin(), rect.GetRect().xMin() + 5);
}

class SizeWatcher : public Behaviour {
public:
    void OnRectTransformDimensionsChange() override { ++changes; }
    int changes = 0;
};

TEST_F(UiTreeTest, SizeChangesReachTheElementsBehavioursIncludingStretchedChildren) {
    GameObject& panel = CreateUiObject("Panel", &canvas->GetTransform(), scenes);
    auto& panelWatcher = panel.AddComponent<SizeWatcher>();
    GameObject& fill = CreateUiObject("Fill", &panel.GetTransform(), scenes);
    auto& fillRect = *fill.GetComponent<RectTransform>();
    fillRect.SetAnchorMin(Vector2::Zero());
    fillRect.SetAnchorMax(Vector2::One());
    fillRect.SetSizeDelta(Vector2::Zero());
    // Added only after the anchors and size delta are set, so the fill's own setup is not counted.
    auto& fillWatcher = fill.AddComponent<SizeWatcher>();
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.SetAnchoredPosition({5, 5});  // moves, same size
    panelRect.SetSizeDelta({300, 100});
    EXPECT_EQ(panelWatcher.changes, 1);
    // The fill is never resized itself; its stretched anchors make it follow the panel, and it is
    // told once.
    EXPECT_EQ(fillWatcher.changes, 1);
    EXPECT_FLOAT_EQ(fillRect.GetSize().x, 300);
}

// Parents, children and sizes are kept between re-applications; each change of the tree's shape must
// be seen: a move, a destroyed child, a child put under a parent that then only moves.
TEST_F(UiTreeTest, KeptLookupsFollowReparentingAndDestruction) {
    GameObject& wide = CreateUiObject("Wide", &canvas->GetTransform(), scenes);
    wide.GetComponent<RectTransform>()->SetSizeDelta({400, 100});
    GameObject& narrow = CreateUiObject("Narrow", &canvas->GetTransform(), scenes);
    narrow.GetComponent<RectTransform>()->SetSizeDelta({50, 100});
    GameObject& fill = CreateUiObject("Fill", &wide.GetTransform(), scenes);
    auto& fillRect = *fill.GetComponent<RectTransform>();
    fillRect.SetAnchorMin(Vector2::Zero());
    fillRect.SetAnchorMax(Vector2::One());
    fillRect.SetSizeDelta(Vector2::Zero());
    // Reading size and parent before the move means a lookup kept from here would show afterwards
    // as 400 and Wide.
    EXPECT_FLOAT_EQ(fillRect.GetSize().x, 400);
    EXPECT_EQ(fillRect.GetParentRect(), wide.GetComponent<RectTransform>());

    fill.GetTransform().SetParent(&narrow.GetTransform(), false);
    EXPECT_EQ(fillRect.GetParentRect(), narrow.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(fillRect.GetSize().x, 50);

    // A child placed under an element that then only moves is placed in the element's rectangle.
    GameObject& corner = CreateUiObject("Corner", &canvas->GetTransform(), scenes);
    auto& cornerRect = *corner.GetComponent<RectTransform>();
    cornerRect.SetAnchorMin(Vector2::Zero());
    cornerRect.SetAnchorMax(Vector2::Zero());
    corner.GetTransform().SetParent(&wide.GetTransform(), false);
    wide.GetComponent<RectTransform>()->SetAnchoredPosition({10, 0});
    // Wide is 400 across with its pivot in the middle, so its lower-left corner is at -200 in its
    // own space. Its move by 10 does not enter, as the position is local to it.
    EXPECT_FLOAT_EQ(corner.GetTransform().GetLocalPosition().x, -200);

    scenes.Destroy(fill);
    narrow.GetComponent<RectTransform>()->SetSizeDelta({60, 100});  // walks the children: the fill is gone
    EXPECT_FLOAT_EQ(narrow.GetComponent<RectTransform>()->GetSize().x, 60);
}

TEST_F(UiTreeTest, GridGroupWrapsByColumnCount) {
    GameObject& grid = CreateUiObject("Grid", &canvas->GetTransform(), scenes);
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {10, 10};
    g.spacing = {2, 2};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    for (int i = 0; i < 3; ++i) CreateUiObject("Cell", &grid.GetTransform(), scenes);
    auto& rect = *grid.GetComponent<RectTransform>();
    LayoutRebuilder::ForceRebuild(rect);
    // Three cells in two columns make two rows, so both axes come to 10 + 2 + 10 = 22.
    EXPECT_FLOAT_EQ(g.GetPreferredSize(rect).x, 22);
    EXPECT_FLOAT_EQ(g.GetPreferredSize(rect).y, 22);
    auto& third = *grid.GetTransform().GetChild(2).GetGameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(third.GetTransform().GetLocalPosition().x + third.GetRect().xMin(), rect.GetRect().xMin());
    // The third cell opens the second row: flush left, and one cell plus one gap, 10 + 2 = 12,
    // below the top.
    EXPECT_FLOAT_EQ(third.GetTransform().GetLocalPosition().y + third.GetRect().yMax(), rect.GetRect().yMax() - 12);
}

TEST(UiViewDocumentTest, ViewDocumentBuildsAWorkingButtonTree) {
    SceneManager scenes;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    TemplateLibrary views(registry);
    views.Add("Confirm", Json::parse(R"({"format": "vv-template", "version": 1, "root": {
        "name": "Confirm",
        "components": [{"type": "Canvas", "fields": {"screenSize": [800, 600]}}],
        "children": [{"name": "Ok", "id": "ok", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 50],
                                                 "anchoredPosition": [400, 300]}},
            {"type": "Image", "fields": {"sprite": "ButtonGreen"}},
            {"type": "Button", "fields": {"targetGraphic": "ok"}},
            {"type": "Label", "fields": {"text": "<b>OK</b>"}}]}]}})"));
    GameObject& view = views.Instantiate("Confirm", nullptr, scenes);
    Transform* ok = view.GetTransform().FindChild("Ok");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->GetGameObject().GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The field refers to the node by its id "ok", while the lookup above uses its name "Ok".
    EXPECT_EQ(button->targetGraphic.Get(), ok->GetGameObject().GetComponent<Graphic>());
    EXPECT_EQ(ok->GetGameObject().GetComponent<Label>()->GetText(), "<b>OK</b>");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button covers x 350 to 450 and y 275 to 325, so this point is inside but off centre.
    // Press and release both happen within the one call, so a temporary event system is enough.
    EventSystem(scenes).Tap({420, 310});
    EXPECT_EQ(clicks, 1);
    // Adding and instantiating share one statement, so the test accepts the unknown enum name
    // being rejected at either step.
    EXPECT_THROW(views.Add("Bad", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "ContentSizeFitter", "fields": {"verticalFit": "Huge"}}]}})"));
                 views.Instantiate("Bad", nullptr, scenes), DocumentError);
}

}  // namespace
}  // namespace Platform::Ui

namespace Platform::Ui {
namespace {

TEST_F(UiTreeTest, ASliderFollowsThePointerPressedAndDraggedAcrossIt) {
    GameObject& o = CreateUiObject("Fov", &canvas->GetTransform(), scenes);
    auto& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::Zero());
    rect.SetSizeDelta({200, 20});
    rect.SetAnchoredPosition({300, 100});  // x 200..400
    o.AddComponent<Image>();
    GameObject& fill = CreateUiObject("Fill", &o.GetTransform(), scenes);
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 90;
    slider.fillRect = Weak<RectTransform>::From(fill.GetComponent<RectTransform>());
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    events.PointerDown({250, 100});
    events.PointerMove({350, 104});
    events.PointerMove({900, 100});  // past the right edge: the maximum
    events.PointerUp({900, 100});
    events.Tap({150, 100});  // beside the slider: nothing
    // The position across the 200 pixels is scaled to the range 10 to 90: at 250 it is 50 / 200 =
    // 0.25, giving 10 + 0.25 * 80 = 30, and at 350 it is 0.75, giving 70. The release repeats the
    // maximum and so adds nothing.
    EXPECT_EQ(seen, (std::vector<float>{30, 70, 90}));
    slider.SetValueWithoutNotify(30);
    // (30 - 10) / 80 = 0.25; the silent setter still has to move the fill.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->GetAnchorMax().x, 0.25f) << "the fill reaches the value";
}

}  // namespace
}  // namespace Platform::Ui
