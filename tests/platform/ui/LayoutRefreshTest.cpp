/*
 * Checks that vertical groups and fitters notice changes by themselves: after a change to
 * children, components or settings, the next frame has to show new positions with no call to
 * request a layout. The fixture builds a list of rows A, B and C, a test changes something, runs
 * Frame() and compares strings such as "B@30", a row's name and its distance from the top. With
 * 20-pixel rows and a spacing of 10 the settled list reads 0, 30, 60.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/UiComponents.hpp"
#include "support/LaidOutTops.hpp"

namespace Platform::Ui {
namespace {

// A vertical list (padding 0, spacing 10) of 20-pixel rows inside a root canvas; layout runs in the
// frame's late update as the loop would call it.
class LayoutRefreshTest : public ::testing::Test {
public:
    // The canvas has to exist first, as Fresh() hangs the list under it.
    LayoutRefreshTest() {
        canvas = &CreateUiObject("Canvas", nullptr, scenes).AddComponent<Canvas>();
        canvas->SetScreen({1000, 1000}, 1);
        Fresh();
    }
    // A new list A, B, C in place of the old one, laid out.
    void Fresh() {
        // Null on the first call, from the constructor. Later calls replace `list` and `group`, so
        // references to earlier rows must not be used after them.
        if (list != nullptr) list->Destroy();
        list = &CreateUiObject("List", &canvas->GetTransform(), scenes);
        list->GetComponent<RectTransform>()->SetSizeDelta({100, 500});
        group = &list->AddComponent<VerticalLayoutGroup>();
        group->spacing = 10;
        for (const char* name : {"A", "B", "C"}) Row(name);
        // Lays the new list out at once, so that a test's change is made to a settled list and not
        // to one still waiting for its first layout.
        Frame();
    }
    // A null parent means the current list.
    GameObject& Row(const std::string& name, float height = 20, GameObject* parent = nullptr) {
        GameObject& row = CreateUiObject(name, &(parent ? parent : list)->GetTransform(), scenes);
        row.GetComponent<RectTransform>()->SetSizeDelta({100, height});
        return row;
    }
    // The name must be that of an existing child, since the result is dereferenced unchecked.
    // Looked up afresh, because Fresh() replaces the rows.
    GameObject& Child(const std::string& name) { return list->GetTransform().FindChild(name)->GetGameObject(); }
    // One frame's worth of scene calls in the loop's order; positions are up to date after the
    // second.
    void Frame() {
        scenes.Update();
        scenes.LateUpdate();
    }
    std::vector<std::string> Tops(GameObject& of) { return Testing::LaidOutTops(of); }

    SceneManager scenes;
    Canvas* canvas = nullptr;
    GameObject* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
};

TEST_F(LayoutRefreshTest, ChangedChildrenAreLaidOutAgainInTheNextLateUpdate) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so that it acts on the list that Fresh() has just made
        // for its case.
        std::function<void(LayoutRefreshTest&)> change;
        std::vector<std::string> tops;
    };
    // "resized" makes A 50 high, so B starts at 50 + 10 = 60 and C at 60 + 20 + 10 = 90. A
    // deactivated row gives up its room. An ignored row gives it up too but stays where it was,
    // which is why A and B both read 0. Padding shifts the whole list by 5.
    const Case cases[] = {
        {"added", [](LayoutRefreshTest& t) { t.Row("D"); }, {"A@0", "B@30", "C@60", "D@90"}},
        {"destroyed", [](LayoutRefreshTest& t) { t.Child("A").Destroy(); }, {"B@0", "C@30"}},
        {"deactivated", [](LayoutRefreshTest& t) { t.Child("B").SetActive(false); }, {"A@0", "C@30"}},
        {"reordered",
         [](LayoutRefreshTest& t) { t.Child("C").GetTransform().SetAsFirstSibling(); },
         {"C@0", "A@30", "B@60"}},
        {"resized",
         [](LayoutRefreshTest& t) {
             t.Child("A").GetComponent<RectTransform>()->SetSizeDelta({100, 50});
         },
         {"A@0", "B@60", "C@90"}},
        {"ignored",
         [](LayoutRefreshTest& t) { t.Child("A").AddComponent<LayoutElement>().ignoreLayout = true; },
         {"A@0", "B@0", "C@30"}},
        {"setting", [](LayoutRefreshTest& t) { t.group->padding.top = 5; }, {"A@5", "B@35", "C@65"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Confirms the common starting point; otherwise a case might pass on positions left by
        // something else.
        ASSERT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "B@30", "C@60"}));
        c.change(*this);
        Frame();
        EXPECT_EQ(Tops(*list), c.tops);
    }
}

TEST_F(LayoutRefreshTest, LayoutElementValuesAreSeenWithoutAnyCall) {
    // Makes the group take heights from preferred values. B at 40 puts C at 30 + 40 + 10 = 80, and
    // B at 5 puts it at 45.
    group->childControlHeight = true;
    auto& element = Child("B").AddComponent<LayoutElement>();
    element.preferredHeight = 40;
    Frame();
    EXPECT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "B@30", "C@80"}));
    // No setter is involved that could report the change, so the group has to find it by
    // comparing.
    element.preferredHeight = 5;  // a plain field write
    Frame();
    EXPECT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "B@30", "C@45"}));
    // Nothing changed: a row moved by hand stays where it was put.
    auto& a = *Child("A").GetComponent<RectTransform>();
    // y points up, so -3 moves the row down and its top reads 3. A layout run without cause would
    // put it back to 0.
    a.SetAnchoredPosition(a.GetAnchoredPosition() + Vector2{0, -3});
    Frame();
    EXPECT_EQ(Tops(*list)[0], "A@3");
}

// The group keeps its children's parts between frames: a part gained, lost or switched on again, or a
// child moved to another group, is seen in the next late update.
TEST_F(LayoutRefreshTest, AChildsPartsGainedLostOrMovedAreSeenInTheNextLateUpdate) {
    const std::vector<std::string> plain{"A@0", "B@30", "C@60"};
    GameObject& b = Child("B");
    auto& rectB = *b.GetComponent<RectTransform>();

    auto& element = b.AddComponent<LayoutElement>();
    // B leaves the flow but keeps its place at 30, so C moves up onto the same position.
    element.ignoreLayout = true;
    Frame();
    EXPECT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "B@30", "C@30"})) << "an element gained";
    // The group must let go of the destroyed element and not go on reading it from what it keeps
    // between frames.
    scenes.Destroy(element);
    Frame();
    EXPECT_EQ(Tops(*list), plain) << "an element lost";

    // The group sizes the rows by what they prefer: the label's text, else the row's own height.
    group->childControlHeight = true;
    Label& label = b.AddComponent<Label>();
    label.fontSize = 20;
    label.SetText("Two\nlines");
    Frame();
    const float text = label.GetPreferredSize().y;
    // The text has to be taller than the row's own 20, or C would sit at 60 with and without the
    // label.
    ASSERT_GT(text, 20.0f);
    // B's top at 30, the text's height and the spacing, rounded as the tops are whole numbers: a
    // text 48 high would give "C@88".
    const std::string below = "C@" + std::to_string(static_cast<int>(std::lround(30 + text + 10)));
    EXPECT_EQ(Tops(*list)[2], below) << "a label gained";
    label.SetEnabled(false);
    // The group had stretched the row to the text's height. Without a label the row's own height
    // counts again, so it has to be set back to 20 by hand.
    rectB.SetSizeDelta({100, 20});
    Frame();
    EXPECT_EQ(Tops(*list), plain) << "a label switched off";
    label.SetEnabled(true);
    Frame();
    EXPECT_EQ(Tops(*list)[2], below) << "a label switched on again";
    scenes.Destroy(label);
    // Reset for the same reason as after switching the label off.
    rectB.SetSizeDelta({100, 20});
    Frame();
    EXPECT_EQ(Tops(*list), plain) << "a label lost";

    // B to another list and back (it comes back last).
    GameObject& other = CreateUiObject("Other", &canvas->GetTransform(), scenes);
    other.GetComponent<RectTransform>()->SetSizeDelta({100, 500});
    other.AddComponent<VerticalLayoutGroup>().spacing = 10;
    Row("X", 20, &other);
    Frame();
    // Both lists change with this one call: the old one has to close the gap and the new one to
    // place B below X.
    b.GetTransform().SetParent(&other.GetTransform(), false);
    Frame();
    EXPECT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "C@30"})) << "moved away";
    EXPECT_EQ(Tops(other), (std::vector<std::string>{"X@0", "B@30"})) << "moved in";
    b.GetTransform().SetParent(&list->GetTransform(), false);
    Frame();
    // B returns as the last child, so C keeps 30 and B goes to 60 and not to its old place.
    EXPECT_EQ(Tops(*list), (std::vector<std::string>{"A@0", "C@30", "B@60"})) << "moved back";
    EXPECT_EQ(Tops(other), (std::vector<std::string>{"X@0"}));
}

TEST_F(LayoutRefreshTest, ANestedChangeResizesTheEnclosingFittersInTheSameFrame) {
    // List > Section (vertical group + fitter) > rows; the list fits its content too.
    list->AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Made with height 0, so the height checked below can come from its fitter alone.
    GameObject& section = Row("Section", 0);
    section.AddComponent<VerticalLayoutGroup>();
    section.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Row("S1", 20, &section);
    Frame();
    auto& listRect = *list->GetComponent<RectTransform>();
    auto& sectionRect = *section.GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(sectionRect.GetSize().y, 20);
    // A, B, C and the section at 20 each, with three gaps of 10: 110.
    EXPECT_FLOAT_EQ(listRect.GetSize().y, 4 * 20 + 3 * 10);
    Row("S2", 30, &section);
    // A single frame has to carry the change through both levels: the section grows to 20 + 30 =
    // 50 first, and the list can then be sized from it, 60 + 50 + 30 = 140.
    Frame();
    EXPECT_FLOAT_EQ(sectionRect.GetSize().y, 50);
    EXPECT_FLOAT_EQ(listRect.GetSize().y, 3 * 20 + 50 + 3 * 10);
    // The section's group was given no spacing, so S2 starts right where S1 ends.
    EXPECT_EQ(Tops(section), (std::vector<std::string>{"S1@0", "S2@20"}));
}

}  // namespace
}  // namespace Platform::Ui
