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
    EXPECT_EQ(events, (std::vector<std::string>{"changed:abc", "submit:abc", "end:abc"}));
}

TEST(WidgetsTest, DropdownClampsToItsOptionsAndScreenHasItsDefaults) {
    SceneManager scenes;
    auto& dropdown = scenes.CreateGameObject("D").AddComponent<Dropdown>();
    dropdown.SetValue(3);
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
    Screen::Reset();
    EXPECT_FLOAT_EQ(Screen::GetSize().x, 1920);
}

}  // namespace
}  // namespace Platform::Ui
