/*
 * Checks the value rules of the slider, input field and dropdown, and the defaults of the screen,
 * by calling the widgets directly without a canvas or pointer events. Each test attaches listeners
 * that record what is raised, then compares the record, so both missing and surplus notifications
 * fail.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Widgets.hpp"

namespace Platform::Ui {
namespace {

TEST(WidgetsTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    SceneManager scenes;
    auto& slider = scenes.CreateGameObject("S").AddComponent<Slider>();
    slider.minValue = 1;
    slider.maxValue = 5;
    slider.wholeNumbers = true;
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(2.6f);
    slider.SetValue(3.2f);  // still 3
    slider.SetValue(99);
    slider.SetValueWithoutNotify(1);
    // 2.6 rounds to 3, 3.2 rounds to the value already held and stays silent, 99 is clamped to 5,
    // and the last write bypasses the listeners.
    EXPECT_EQ(seen, (std::vector<float>{3, 5}));
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), 0);
}

TEST(WidgetsTest, InputFieldLimitsWithoutSplittingCharactersAndRaisesEditEvents) {
    SceneManager scenes;
    auto& input = scenes.CreateGameObject("I").AddComponent<InputField>();
    input.characterLimit = 4;
    std::vector<std::string> events;
    input.onValueChanged.AddListener([&](const std::string& t) { events.push_back("changed:" + t); });
    input.onSubmit.AddListener([&](const std::string& t) { events.push_back("submit:" + t); });
    input.onEndEdit.AddListener([&](const std::string& t) { events.push_back("end:" + t); });
    input.SetText("abc\xC3\xA9");  // 5 bytes: the two-byte letter does not fit
    input.Submit();
    // The limit counts bytes here: cutting at 4 would keep half of the last letter, so the text
    // stops at 3. Submitting raises submit before end.
    EXPECT_EQ(events, (std::vector<std::string>{"changed:abc", "submit:abc", "end:abc"}));
}

TEST(WidgetsTest, DropdownClampsToItsOptionsAndScreenHasItsDefaults) {
    SceneManager scenes;
    auto& dropdown = scenes.CreateGameObject("D").AddComponent<Dropdown>();
    dropdown.SetValue(3);
    // With no options yet the value stays at 0 rather than taking the 3.
    EXPECT_EQ(dropdown.GetValue(), 0);
    dropdown.options = {"Small", "Large"};
    int changes = 0;
    dropdown.onValueChanged.AddListener([&](int) { ++changes; });
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.GetValue(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(Screen::GetSafeArea().width, 1920);
    Screen::Set({1080, 1920}, {0, 80, 1080, 1760});
    EXPECT_FLOAT_EQ(Canvas::DefaultScreenSize().y, 1920);
    // The screen is shared by the whole program, so without the reset later tests would run with
    // the portrait size.
    Screen::Reset();
    EXPECT_FLOAT_EQ(Screen::GetSize().x, 1920);
}

TEST(WidgetsTest, FieldsShowTheirValueInTheirLabelAndADropdownClickChoosesTheNextOption) {
    SceneManager scenes;
    auto& object = scenes.CreateGameObject("Widgets");
    auto& text = scenes.CreateGameObject("Text").AddComponent<Label>();
    auto& field = object.AddComponent<InputField>();
    field.textComponent = Weak<Label>::From(&text);
    field.SetTextWithoutNotify("12");
    EXPECT_EQ(text.GetText(), "12");
    field.SetText("13");
    // The label follows both setters; skipping the notification does not skip the display.
    EXPECT_EQ(text.GetText(), "13");

    auto& caption = scenes.CreateGameObject("Caption").AddComponent<Label>();
    auto& dropdown = object.AddComponent<Dropdown>();
    dropdown.options = {"Empty", "Block", "Mesh"};
    dropdown.captionText = Weak<Label>::From(&caption);
    std::vector<int> changes;
    dropdown.onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    dropdown.SetValueWithoutNotify(2);
    EXPECT_EQ(caption.GetText(), "Mesh");
    dropdown.OnPointerClick({});
    EXPECT_EQ(dropdown.GetValue(), 0) << "after the last, the first";
    EXPECT_EQ(caption.GetText(), "Empty");
    // The click moves from index 2 of three options round to 0. The silent write of 2 leaves no
    // entry, so only the click's change is listed.
    EXPECT_EQ(changes, (std::vector<int>{0}));
}

}  // namespace
}  // namespace Platform::Ui
