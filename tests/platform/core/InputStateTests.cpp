// The keyboard, mouse and wheel state of a frame, and textures made in code.
#include <gtest/gtest.h>

#include "platform/core/Input.hpp"
#include "platform/core/Texture2D.hpp"

using namespace Platform;

TEST(InputStateTest, DownAndUpLastOneFrameAndAPressAndReleaseInOneFrameIsNotHeld) {
    InputState input;
    input.SetKey(KeyCode::A, true);
    input.SetKey(KeyCode::A, true);  // a key repeat changes nothing
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    // Starts a new frame: the down edge is cleared, but the key stays held until it is released.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
    input.SetKey(KeyCode::A, false);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    input.BeginFrame();
    // Both edges fall between two BeginFrame calls. A caller that looks only at the held state
    // would miss this click, so the down and up flags both have to report it.
    input.SetMouseButton(MouseButton::Right, true);
    input.SetMouseButton(MouseButton::Right, false);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Right));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
    input.SetKey(KeyCode::B, false);
    EXPECT_FALSE(input.GetKeyUp(KeyCode::B)) << "a release of what was never pressed";
}

TEST(InputStateTest, ThePointersStepsAreTheMouseAxesAndTheWheelAddsUpWithinAFrame) {
    InputState input;
    input.SetMousePosition({100, 100});
    EXPECT_EQ(input.MouseMotion(), (Vector2{0, 0})) << "the first position is no movement";
    input.SetMousePosition({130, 90});
    // Motion from positions and motion added directly go into one sum: (30, -10) plus (5, 0) is
    // (35, -10). The axes report a tenth of that, 3.5 and -1.0.
    input.AddMouseMotion({5, 0});
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.AddScroll({0, 1});
    input.AddScroll({0, 1});
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0, 2}));
    // Clears what belongs to a single frame, the wheel and the motion, but keeps the pointer's
    // position.
    input.BeginFrame();
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0, 0}));
    EXPECT_EQ(input.MouseMotion(), (Vector2{0, 0}));
    EXPECT_EQ(input.MousePosition(), (Vector2{130, 90}));
}

// Names are matched exactly. A capital "A" and a plain "shift" without a side are both unknown,
// and an unknown name gives an empty optional, not an exception.
TEST(InputStateTest, ScriptsNameKeysAndButtonsInLowerCase) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    const Case cases[] = {{"a", KeyCode::A},
                          {"z", KeyCode::Z},
                          {"0", KeyCode::Alpha0},
                          {"9", KeyCode::Alpha9},
                          {"leftshift", KeyCode::LeftShift},
                          {"leftctrl", KeyCode::LeftControl},
                          {"space", KeyCode::Space},
                          {"escape", KeyCode::Escape},
                          {"A", std::nullopt},
                          {"shift", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(InputState::KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(InputState::ButtonFromName("middle"), MouseButton::Middle);
    EXPECT_EQ(InputState::ButtonFromName("wheel"), std::nullopt);
}

TEST(Texture2DTest, PixelsRunFromTheBottomRowAndApplyMovesTheVersion) {
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.GetPixel(2, 1), Color::Clear());
    texture.SetPixel(2, 1, Color::Red());
    // Pixels lie row by row, so (x, y) is at x + width * y. Here that is 2 + 3 * 1 = 5, the last
    // of the six.
    EXPECT_EQ(texture.GetPixels()[2 + 3 * 1], Color::Red());
    // Read before Apply so that the version after it can be compared; it must grow.
    const auto version = texture.Version();
    texture.Apply();
    EXPECT_GT(texture.Version(), version);
    // Ids differ between textures, even when the other one is only a temporary.
    EXPECT_NE(Texture2D(1, 1).Id(), texture.Id());
    // With a width of 3 the valid x runs from 0 to 2. The next line passes 5 colours for 6 pixels,
    // and the last asks for a width of zero; both are invalid arguments.
    EXPECT_THROW(texture.GetPixel(3, 0), std::out_of_range);
    EXPECT_THROW(texture.SetPixels(std::vector<Color>(5)), std::invalid_argument);
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
}
