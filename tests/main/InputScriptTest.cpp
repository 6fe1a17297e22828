// The recorded-input text: what it accepts and how each broken line is reported.
#include <gtest/gtest.h>

#include "main/InputScript.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"

namespace {

using namespace Tolvar::Composition;

// Eight of the ten script lines become steps: the comment line and the blank line yield none. They
// keep file order, so index 0 is the joystick range and index 7 is quit.
TEST(InputScriptTest, ReadsFramesRangesCommandsAndComments) {
    const InputScript s = InputScript::Parse(
        "# warm-up\n"
        "\n"
        "10-20 joystick -0.5 1   # north-west\n"
        "25 tap 960 540\n"
        "30 focus off\n31 focus on\n40 pause on\n41 pause off\n45 back\n50 quit\n",
        "s");
    // A fatal check, because the lines below index into Steps and a shorter list would be read
    // past its end.
    ASSERT_EQ(s.Steps.size(), 8u);
    EXPECT_EQ(s.Steps[0].First, 10);
    // "10-20" splits into First 10 and Last 20. The text after the numbers is dropped from the '#'
    // on, or the trailing-word rule would reject this line.
    EXPECT_EQ(s.Steps[0].Last, 20);
    EXPECT_EQ(s.Steps[0].Command, InputCommand::Joystick);
    // The first number goes to x and the second to y, so "-0.5 1" gives x = -0.5. The tap's 540
    // below is read back from y for the same reason.
    EXPECT_FLOAT_EQ(s.Steps[0].Point.x, -0.5f);
    EXPECT_EQ(s.Steps[1].Command, InputCommand::Tap);
    EXPECT_FLOAT_EQ(s.Steps[1].Point.y, 540);
    EXPECT_EQ(s.Steps[2].Command, InputCommand::FocusOff);
    EXPECT_EQ(s.Steps[5].Command, InputCommand::PauseOff);
    EXPECT_EQ(s.Steps[6].Command, InputCommand::Back);
    EXPECT_EQ(s.Steps[7].Command, InputCommand::Quit);
    EXPECT_FALSE(InputScript::BuiltIn().Steps.empty());
}

TEST(InputScriptTest, ReadsKeysMouseButtonsAndTheWheel) {
    const InputScript s = InputScript::Parse(
        "5 key leftshift down\n6 key z up\n7 mouse middle down 10 20\n8 mouse left up 30 40\n"
        "9 move 960.5 540\n10 wheel -2\n",
        "s");
    ASSERT_EQ(s.Steps.size(), 6u);
    EXPECT_EQ(s.Steps[0].Command, InputCommand::Key);
    EXPECT_EQ(s.Steps[0].Key, Platform::KeyCode::LeftShift);
    EXPECT_TRUE(s.Steps[0].Down);
    EXPECT_EQ(s.Steps[1].Key, Platform::KeyCode::Z);
    EXPECT_FALSE(s.Steps[1].Down);
    // A mouse step fills three fields at once: which button, whether it goes down or up, and the
    // point where that happens.
    EXPECT_EQ(s.Steps[2].Command, InputCommand::Mouse);
    EXPECT_EQ(s.Steps[2].Button, Platform::MouseButton::Middle);
    EXPECT_EQ(s.Steps[2].Point, (Platform::Vector2{10, 20}));
    EXPECT_EQ(s.Steps[3].Button, Platform::MouseButton::Left);
    EXPECT_FALSE(s.Steps[3].Down);
    EXPECT_EQ(s.Steps[4].Command, InputCommand::PointerMove);
    EXPECT_FLOAT_EQ(s.Steps[4].Point.x, 960.5f);
    EXPECT_EQ(s.Steps[5].Command, InputCommand::Wheel);
    // The wheel takes a single number, and it lands in Point.y with its sign kept: "wheel -2"
    // reads back as -2.
    EXPECT_FLOAT_EQ(s.Steps[5].Point.y, -2.0f);
}

// The first half checks how the three forms of a key line are parsed; the second half plays a
// script through the frame loop and reads the keyboard state that results, frame by frame.
TEST(InputScriptTest, KeyStepsPressOrHoldAKeyAsTheKeyboardWould) {
    const InputScript s = InputScript::Parse("10 key f1\n20 key w down\n30 key w up\n", "s");
    ASSERT_EQ(s.Steps.size(), 3u);
    EXPECT_EQ(s.Steps[0].Command, InputCommand::Key);
    EXPECT_EQ(s.Steps[0].Key, Platform::KeyCode::F1);
    // Press tells "key f1" apart from "key w down": both name a key, but only the form without a
    // word sets Press.
    EXPECT_TRUE(s.Steps[0].Press) << "without down or up: a press";
    EXPECT_TRUE(s.Steps[1].Down);
    EXPECT_FALSE(s.Steps[1].Press);
    EXPECT_FALSE(s.Steps[2].Down);

    // Played: a press is down in its frame and up in the next; a held key stays down to its up.
    Platform::PlayerLoop loop;
    // Nothing below uses this object by name; it is held for its lifetime. Declared before the
    // quendle context, it is also destroyed after it.
    Tolvar::Identifier::PathFactory paths;
    Ecs::Quendle::QuendleContext quendle;
    auto controls = std::make_shared<Ecs::Quendle::QuendleJoystickWidgets>(&quendle.World());
    // The key state is reached through a shared accessor rather than made here, so it is reset
    // before the run and again after it. Otherwise a key left held by another test could show up
    // in the frames recorded below.
    Platform::InputState& keys = Platform::InputState::Current();
    keys.Reset();
    // Begins a new input frame on each pass of the loop's Input phase. It is added before the
    // player is built on the same loop; keep that order when changing the setup, since the
    // one-frame edges expected below depend on when a frame begins.
    const Platform::Subscription frame =
        loop.Add(Platform::LoopPhase::Input, "InputState", [&keys] { keys.BeginFrame(); });
    InputPlayer player(InputScript::Parse("2 key f1\n3 key w down\n5 key w up\n", "s"), controls, loop);
    std::vector<std::string> seen;
    // Samples the keys in the Update phase, after input has been played. The lambda holds
    // references to seen and keys; seen is declared before the subscription, so it is destroyed
    // after it.
    const Platform::Subscription read = loop.Add(Platform::LoopPhase::Update, "Read", [&] {
        // One text per frame: "F1 " when the key goes down in this frame, "f1 " when it comes up,
        // then "W" while W is held or "-" while it is not. The parentheses are needed because ?:
        // binds more loosely than +.
        seen.push_back(std::string(keys.GetKeyDown(Platform::KeyCode::F1) ? "F1 " : "") +
                       (keys.GetKeyUp(Platform::KeyCode::F1) ? "f1 " : "") +
                       (keys.GetKey(Platform::KeyCode::W) ? "W" : "-"));
    });
    loop.RunFrames(6);
    // Frames count from 1, so element 0 is frame 1. F1 is pressed at 2 and comes up by itself at
    // 3, the frame in which W goes down; W is still held at 4, and its up step at 5 already reads
    // as "-" in that frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "F1 -", "f1 W", "W", "-", "-"}));
    keys.Reset();
}

TEST(InputScriptTest, ReadsPointerDragsAndScreenshots) {
    const InputScript s = InputScript::Parse(
        "60 down 300 200\n61 move 300 280.5\n90 up 310 280\n95 screenshot hud-1280x720.a\n", "s");
    ASSERT_EQ(s.Steps.size(), 4u);
    EXPECT_EQ(s.Steps[0].Command, InputCommand::PointerDown);
    EXPECT_EQ(s.Steps[1].Command, InputCommand::PointerMove);
    EXPECT_FLOAT_EQ(s.Steps[1].Point.y, 280.5f);
    EXPECT_EQ(s.Steps[2].Command, InputCommand::PointerUp);
    EXPECT_FLOAT_EQ(s.Steps[2].Point.x, 310);
    EXPECT_EQ(s.Steps[3].Command, InputCommand::Screenshot);
    // The name is kept exactly as written, with its dash, digits and dot, and nothing is added to
    // it.
    EXPECT_EQ(s.Steps[3].Name, "hud-1280x720.a");
}

// One rejected line. Name becomes part of the test's name, so it must be unique and hold only
// letters and digits; Text is the faulty line alone, and Message is the report without its file
// and line prefix.
struct BadLine {
    const char* Name;
    const char* Text;
    const char* Message;
};

class InputScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsReportedWithItsLine) {
    try {
        InputScript::Parse(std::string("1 quit\n") + GetParam().Text, "in.txt");
        // Reached only when Parse returns normally. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("in.txt:2: ") + GetParam().Message);
    }
}

// The cases sit just outside a limit or leave out one part. "99999999999" is also too big for a
// 32-bit integer, and "nan" needs its own case because a plain test for below -1 or above 1 is
// false for it. The final lambda turns each Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptBadLine,
    ::testing::Values(BadLine{"FrameZero", "0 quit", "frame \"0\" is not a whole number from 1 to 100000000"},
                      BadLine{"FrameNotANumber", "x quit", "frame \"x\" is not a whole number from 1 to 100000000"},
                      BadLine{"FrameHuge", "99999999999 quit",
                              "frame \"99999999999\" is not a whole number from 1 to 100000000"},
                      BadLine{"RangeBackwards", "9-3 joystick 0 0", "the range \"9-3\" ends before it starts"},
                      BadLine{"NoCommand", "5", "a command is missing after the frames"},
                      BadLine{"UnknownCommand", "5 fly", "unknown command \"fly\""},
                      BadLine{"AxisOutOfRange", "5 joystick 2 0", "\"2\" is not a number from -1 to 1"},
                      BadLine{"AxisNotFinite", "5 joystick nan 0", "\"nan\" is not a number from -1 to 1"},
                      BadLine{"AxisMissing", "5 joystick 0", "a number is missing"},
                      BadLine{"TapNegative", "5 tap -1 3", "\"-1\" is not a number from 0 to 100000"},
                      BadLine{"FocusWord", "5 focus maybe", "\"focus\" takes \"on\" or \"off\""},
                      BadLine{"Trailing", "5 quit now", "unexpected \"now\" after the command"},
                      BadLine{"BackWithAWord", "5 back home", "unexpected \"home\" after the command"},
                      BadLine{"RangeOfBacks", "5-6 back", "only \"joystick\" takes a frame range"},
                      BadLine{"RangeOfTaps", "5-6 tap 1 1", "only \"joystick\" takes a frame range"},
                      BadLine{"UnknownKey", "5 key f13 down", "unknown key \"f13\""},
                      BadLine{"KeyWithoutName", "5 key", "\"key\" needs a key name"},
                      BadLine{"KeyWord", "5 key a pressed", "\"key\" takes \"down\" or \"up\" or nothing"},
                      BadLine{"UnknownButton", "5 mouse back down 1 1",
                              "unknown mouse button \"back\" (left, right or middle)"},
                      BadLine{"MouseWithoutPoint", "5 mouse left down 1", "a number is missing"},
                      BadLine{"WheelTooFar", "5 wheel 101", "\"101\" is not a number from -100 to 100"},
                      BadLine{"RangeOfKeys", "5-6 key a down", "only \"joystick\" takes a frame range"},
                      BadLine{"RangeOfMoves", "5-6 move 1 1", "only \"joystick\" takes a frame range"},
                      BadLine{"PointerMissingNumber", "5 down 3", "a number is missing"},
                      BadLine{"ScreenshotPath", "5 screenshot ../up",
                              "\"screenshot\" takes a name of 1 to 64 letters, digits, '.', '_' or '-'"},
                      BadLine{"ScreenshotHidden", "5 screenshot .png",
                              "\"screenshot\" takes a name of 1 to 64 letters, digits, '.', '_' or '-'"},
                      BadLine{"ScreenshotUnnamed", "5 screenshot",
                              "\"screenshot\" takes a name of 1 to 64 letters, digits, '.', '_' or '-'"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
