/*
 * Checks text measurement against the font's own figures, then layout that depends on it, and
 * finally the event system's multi-touch switch. Labels are made at font size 20 under a 1000 by
 * 1000 canvas, and expected sizes come from the same default font, so no pixel figure of a font is
 * written down. Layout results are read after an update and a late update, because sizes are
 * settled in the latter.
 */
#include <gtest/gtest.h>

#include "platform/text/Font.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UiComponents.hpp"

namespace Platform::Ui {
namespace {

// Labels and a touch pad in a root canvas; labels measured with the default font as the desktop renderer draws them.
class CanvasInput : public ::testing::Test {
public:
    CanvasInput() {
        canvas = &CreateUiObject("Canvas", nullptr, scenes).AddComponent<Canvas>();
        canvas->SetScreen({1000, 1000}, 1);
    }
    // A null parent means the canvas. The size set here is the width the text wraps at; font size
    // 20 matches the 20 passed to the font in the tests.
    Label& MakeLabel(const std::string& text, Vector2 size, Transform* parent = nullptr) {
        GameObject& object = CreateUiObject("Label", parent ? parent : &canvas->GetTransform(), scenes);
        object.GetComponent<RectTransform>()->SetSizeDelta(size);
        Label& label = object.AddComponent<Label>();
        label.fontSize = 20;
        label.SetText(text);
        return label;
    }
    // The component's object must have a RectTransform, as the pointer is dereferenced unchecked;
    // objects from CreateUiObject have one.
    static RectTransform& RectOf(Component& c) { return *c.GetGameObject().GetComponent<RectTransform>(); }
    const Text::Font& font = *Text::Font::Default();

    SceneManager scenes;
    Canvas* canvas = nullptr;
};

TEST_F(CanvasInput, PreferredSizeIsTheUnbrokenWidthAndTheHeightWithinTheLabelsWidth) {
    const std::string text = "Gather wood and stone";
    const float full = font.MeasureWidth(text, 20);
    const float line = font.LineHeight(20);
    // With a line height of 0 the height checks below would hold for any number of lines.
    ASSERT_GT(line, 0.0f);

    // Wider than the text, so nothing wraps and the height is that of one line.
    Label& wide = MakeLabel(text, {full + 10, 10});
    EXPECT_FLOAT_EQ(wide.GetPreferredSize().x, full);
    EXPECT_FLOAT_EQ(wide.GetPreferredSize().y, line);

    // A line holds at most 40 percent of the full width, so two lines reach 80 percent and a third
    // is needed.
    Label& narrow = MakeLabel(text, {full / 2.5f, 10});
    // The preferred width ignores the wrapping that the preferred height takes into account.
    EXPECT_FLOAT_EQ(narrow.GetPreferredSize().x, full);
    const int lines = static_cast<int>(font.Layout(text, 20, full / 2.5f).lines.size());
    EXPECT_GE(lines, 3);
    EXPECT_FLOAT_EQ(narrow.GetPreferredSize().y, lines * line);

    // Same narrow rectangle, but without wrapping the text is one line again.
    narrow.wordWrap = false;
    EXPECT_FLOAT_EQ(narrow.GetPreferredSize().y, line);

    Label& empty = MakeLabel("", {100, 10});
    // Empty text has no height either, not that of one empty line.
    EXPECT_EQ(empty.GetPreferredSize(), Vector2::Zero());
    // A line break in the text counts whatever the width: "a" and "b" would easily fit into 100.
    EXPECT_FLOAT_EQ(MakeLabel("a\nb", {100, 10}).GetPreferredSize().y, 2 * line);
}

TEST_F(CanvasInput, TextBoundsSitAtTheTopLeftOfTheRectangle) {
    Label& label = MakeLabel("Wood", {200, 100});  // centred pivot: the rectangle spans -100..100, -50..50
    const Bounds bounds = label.GetTextBounds();
    const Vector2 size = label.MeasureText(200);
    // Extents are half sizes, hence the doubling.
    EXPECT_FLOAT_EQ(bounds.extents.x * 2, size.x);
    EXPECT_FLOAT_EQ(bounds.extents.y * 2, size.y);
    // Left edge at -200 / 2 and, with y pointing up, top edge at 100 / 2: the text hangs from that
    // corner and is not centred.
    EXPECT_FLOAT_EQ(bounds.Min().x, -100.0f);
    EXPECT_FLOAT_EQ(bounds.Max().y, 50.0f);

    label.SetText("");
    EXPECT_EQ(label.GetTextBounds().extents, Vector3::Zero());
}

TEST_F(CanvasInput, LayoutsAndFittersFollowTheText) {
    GameObject& list = CreateUiObject("List", &canvas->GetTransform(), scenes);
    list.GetComponent<RectTransform>()->SetSizeDelta({300, 10});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // The group now sets the rows' sizes from what they prefer, so the 10 by 10 given to the
    // labels below does not last.
    group.childControlHeight = true;
    group.childControlWidth = true;
    auto& fitter = list.AddComponent<ContentSizeFitter>();
    // The fitter then sizes the list itself to what its group asks for, replacing 300 by 10.
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Label& first = MakeLabel("Stone", {10, 10}, &list.GetTransform());
    Label& second = MakeLabel("Crystal", {10, 10}, &list.GetTransform());
    scenes.Update();
    scenes.LateUpdate();
    const float line = font.LineHeight(20);
    // Two rows of one line with no spacing between them; the width follows the wider label,
    // "Crystal".
    EXPECT_FLOAT_EQ((*list.GetComponent<RectTransform>()).GetSize().y, 2 * line);
    EXPECT_FLOAT_EQ((*list.GetComponent<RectTransform>()).GetSize().x, font.MeasureWidth("Crystal", 20));
    EXPECT_FLOAT_EQ(RectOf(second).GetSize().y, line);

    // A longer text is laid out again in the next late update, without any other change.
    first.SetText("A much longer line of text");
    scenes.Update();
    scenes.LateUpdate();
    EXPECT_FLOAT_EQ((*list.GetComponent<RectTransform>()).GetSize().x,
                    font.MeasureWidth("A much longer line of text", 20));

    // A LayoutElement's values win over the label's.
    auto& element = second.GetGameObject().AddComponent<LayoutElement>();
    // Replaces the one-line height the label would ask for, though the text has not changed.
    element.preferredHeight = 70;
    scenes.Update();
    scenes.LateUpdate();
    EXPECT_FLOAT_EQ(RectOf(second).GetSize().y, 70.0f);
}

// Counts the presses and releases that reach it, which shows which pointers the event system let
// through.
struct DownCounter : Behaviour, IPointerDownHandler, IPointerUpHandler {
    std::string TypeName() const override { return "DownCounter"; }
    int downs = 0, ups = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
};

TEST_F(CanvasInput, WithMultiTouchOffASecondPointerIsIgnoredWhileTheFirstIsDown) {
    GameObject& pad = CreateUiObject("Pad", &canvas->GetTransform(), scenes);
    // As large as the canvas, so both test positions hit the pad and a missing event cannot be a
    // missed hit.
    pad.GetComponent<RectTransform>()->SetSizeDelta({1000, 1000});
    pad.AddComponent<Image>();
    auto& counter = pad.AddComponent<DownCounter>();
    EventSystem events(scenes);
    // The switch is static and shared by the whole process; the counts below assume that it starts
    // on.
    ASSERT_TRUE(EventSystem::MultiTouchEnabled());
    events.PointerDown({500, 500}, 0);
    events.PointerDown({600, 500}, 1);
    EXPECT_EQ(counter.downs, 2);
    events.PointerUp({500, 500}, 0);
    events.PointerUp({600, 500}, 1);

    EventSystem::SetMultiTouchEnabled(false);
    events.PointerDown({500, 500}, 0);
    events.PointerDown({600, 500}, 1);
    // The ignored press is not remembered, so the release that follows reaches nobody and `ups`
    // stays at 2.
    EXPECT_FALSE(events.IsPointerDown(1));
    events.PointerUp({600, 500}, 1);
    // Two presses from the first part plus the one of pointer 0.
    EXPECT_EQ(counter.downs, 3);
    EXPECT_EQ(counter.ups, 2);
    events.PointerUp({500, 500}, 0);
    events.PointerDown({600, 500}, 1);  // once the first is up, another pointer may take over
    EXPECT_EQ(counter.downs, 4);
    // Put back for the tests that follow in the same process. The checks since it was switched off
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    EventSystem::SetMultiTouchEnabled(true);
}

}  // namespace
}  // namespace Platform::Ui
