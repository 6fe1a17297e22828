// The input world: the "Move" joystick copied from the HUD widget, and the window-request helpers.
#include <gtest/gtest.h>

#include "app/ecs/EntityPooledList.hpp"
#include "app/ecs/SingleEntityCache.hpp"
#include "app/game/TimeImplementation.hpp"
#include "app/input/InputExtensions.hpp"
#include "app/input/UiInputSystem.hpp"

namespace {

using namespace Ecs::Input;
using Ecs::Entity;
using Tolvar::Identifier::Path;

// HUD widgets driven by the test: it changes Stick and Hud between Execute calls to play the
// player's part, and the system reads them back through the interface.
struct FakeWidgets : IJoystickWidgets {
    std::optional<Joystick> Stick;
    EWindowState Hud = EWindowState::Active;
    // The pointer leads into Stick itself, so it is valid only until Stick is emptied. Null comes
    // back while Stick is empty and for paths other than the one joystick path, which is how a
    // missing widget looks to the system.
    const Joystick* FindJoystick(const Path& path) override {
        return Stick && path.ToString() == "Hud.Controls.MoveJoystick" ? &*Stick : nullptr;
    }
    bool IsButtonHeld(const Path&) override { return false; }
    EWindowState WindowState(const Path&) override { return Hud; }
};

// The system is built from widgets and input, so both must stay declared above it. The game world
// is made by World::Create and has to be given back by hand, which TearDown does even when an
// assertion ended the test early.
class InputTest : public ::testing::Test {
protected:
    // Looks the entity up again on each call and gives Entity::Null while nothing carries the tag,
    // so a test can call it before the joystick entity exists.
    Entity Move() { return InputExtensions::FindSingleEntityWithTag(input.World, "Move"); }
    Tolvar::Identifier::PathFactory paths;
    InputContext input;
    Ecs::World& game = Ecs::World::Create();
    std::shared_ptr<FakeWidgets> widgets = std::make_shared<FakeWidgets>();
    UiInputSystem system{widgets, input,
                         std::make_shared<Tolvar::TimeImplementation>(std::make_shared<Tolvar::GameConstants>())};
    void TearDown() override { Ecs::World::Destroy(game); }
};

TEST_F(InputTest, MoveJoystickIsMadeInTheFirstFrameItsWidgetExistsAndCopiedFromTheNext) {
    system.Execute(game);
    EXPECT_EQ(Move(), Entity::Null);
    // The fields are axis, length, press time and release time. A press at 2 with a release at 1
    // means the stick is held.
    widgets->Stick = Joystick{{0.6f, 0.8f}, 1.0f, 2.0f, 1.0f};
    system.Execute(game);
    const Entity move = Move();
    ASSERT_NE(move, Entity::Null);
    // This pass only made the entity: -1 marks a press or release that is not in force, and the
    // axis length is still 0 although the widget already reports 1.
    EXPECT_FLOAT_EQ(input.World.Get<Pressed>(move).Timestamp, -1);
    EXPECT_FLOAT_EQ(input.World.Get<Released>(move).Timestamp, -1);
    EXPECT_FLOAT_EQ(input.World.Get<AxisVector>(move).Length, 0);
    EXPECT_TRUE(input.World.Has<CompenstateByCamera>(move));
    // The entity now exists, so this pass copies the widget: press time 2 and axis y 0.8.
    system.Execute(game);
    EXPECT_FLOAT_EQ(input.World.Get<Pressed>(move).Timestamp, 2.0f);
    EXPECT_FLOAT_EQ(input.World.Get<AxisVector>(move).Value.y, 0.8f);
}

// The widget's second reading and the HUD state go in; the timestamps expected on the entity come
// out. AxisCopied says whether the axis follows the widget or keeps its last value.
struct SyncCase {
    const char* Name;
    float WidgetPressed, WidgetReleased;
    EWindowState Hud;
    float Pressed, Released;
    bool AxisCopied;
};

class JoystickSync : public InputTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(JoystickSync, CopiesPressOrReleaseByTheWidgetTimesAndTheHudState) {
    const SyncCase& c = GetParam();
    widgets->Stick = Joystick{{1, 0}, 0.5f, 1.0f, 0.5f};
    // Two passes are needed before the case starts: the first makes the entity, the second copies
    // the held stick, leaving axis (1, 0) with length 0.5 as the old value to compare against.
    system.Execute(game);
    system.Execute(game);  // held: the axis is (1, 0)
    widgets->Stick = Joystick{{0, -1}, 0.9f, c.WidgetPressed, c.WidgetReleased};
    widgets->Hud = c.Hud;
    system.Execute(game);
    const Entity move = Move();
    EXPECT_FLOAT_EQ(input.World.Get<Pressed>(move).Timestamp, c.Pressed);
    EXPECT_FLOAT_EQ(input.World.Get<Released>(move).Timestamp, c.Released);
    const AxisVector axis = input.World.Get<AxisVector>(move);
    // A skipped copy leaves the old axis in place instead of zeroing it: y stays 0 and length
    // stays 0.5.
    EXPECT_FLOAT_EQ(axis.Value.y, c.AxisCopied ? -1.0f : 0.0f);
    EXPECT_FLOAT_EQ(axis.Length, c.AxisCopied ? 0.9f : 0.5f);
}

// The stick counts as held when press time >= release time and the HUD is active, so 3 against 3
// is still a press. At 3 against 4 Pressed falls to -1 and Released takes 4. Behind a window the
// held stick (3 against 2) is treated as released, with the widget's own release time 2.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickSync,
                         ::testing::Values(SyncCase{"Held", 3, 2, EWindowState::Active, 3, -1, true},
                                           SyncCase{"PressEqualsRelease", 3, 3, EWindowState::Active, 3, -1, true},
                                           SyncCase{"Released", 3, 4, EWindowState::Active, -1, 4, false},
                                           SyncCase{"HeldBehindAWindow", 3, 2, EWindowState::Background, -1, 2, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InputTest, TheDebugKeysPushTheJoystickWhileTheHudIsActive) {
    struct KeysCase {
        const char* Name;
        std::vector<Platform::KeyCode> Held;
        EWindowState Hud;
        Platform::Vector2 Axis;  // zero: no push
    };
    using K = Platform::KeyCode;
    const KeysCase cases[] = {
        {"None", {}, EWindowState::Active, {0, 0}},
        {"D", {K::D}, EWindowState::Active, {1, 0}},
        {"DWinsOverA", {K::A, K::D}, EWindowState::Active, {1, 0}},
        {"SWinsOverW", {K::W, K::S}, EWindowState::Active, {0, -1}},
        {"AW", {K::A, K::W}, EWindowState::Active, {-1, 1}},
        {"BehindAWindow", {K::D}, EWindowState::Background, {0, 0}},
    };
    Platform::InputState keys;
    auto time = std::make_shared<Tolvar::TimeImplementation>(std::make_shared<Tolvar::GameConstants>());
    UiInputSystem withKeys{widgets, input, time, &keys};
    // With press 0 and release 1 the widget itself never gives a press, so a Pressed time of 0 or
    // more in the loop can only come from the keys.
    widgets->Stick = Joystick{{0, 0}, 0, 0, 1};  // released
    // Makes the joystick entity, without which Move() in the loop would be null.
    withKeys.Execute(game);
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops the keys of the previous case, so that only this case's keys are held.
        keys.Reset();
        for (K key : c.Held) keys.SetKey(key, true);
        widgets->Hud = c.Hud;
        // A released stick keeps its last axis, so the push of the previous case would still be
        // there if it were not zeroed by hand.
        input.World.Get<AxisVector>(Move()) = AxisVector{{0, 0}, 0};
        withKeys.Execute(game);
        const AxisVector& axis = input.World.Get<AxisVector>(Move());
        EXPECT_EQ(axis.Value, c.Axis);
        const bool pushed = c.Axis.x != 0 || c.Axis.y != 0;
        // A push has length 10 whatever its direction: A with W gives (-1, 1), which is not
        // normalised, and still 10.
        EXPECT_EQ(axis.Length, pushed ? 10.0f : 0.0f);
        EXPECT_EQ(input.World.Get<Pressed>(Move()).Timestamp >= 0, pushed) << "a push counts as pressed";
    }
}

TEST_F(InputTest, RequestHelpersFindCloseAndRefuseAmbiguity) {
    int called = 0;
    Entity a = InputExtensions::OpenDefferedWindow(input.World, "Shop", [&] { ++called; });
    Entity b = InputExtensions::OpenDefferedWindow(input.World, "Shop");
    // Caught by hand because the message matters too: it carries the number of matches, 2 here.
    try {
        InputExtensions::FindSingleEntityWithDefferedWindow(input.World, "Shop");
        FAIL();
    } catch (const Ecs::EntityLookupException& e) {
        EXPECT_STREQ(e.what(), "Found more than one (2) Entities with tag 'Shop'!");
    }
    ASSERT_NE(InputExtensions::FindCallback(input.World, a), nullptr);
    // Close sets the entity variable it is given to Null, so the handle is copied first to look at
    // the request afterwards.
    Entity kept = a;
    InputExtensions::Close(a);
    EXPECT_EQ(a, Entity::Null);
    EXPECT_TRUE(input.World.Has<Complete>(kept));
    EXPECT_EQ(InputExtensions::FindCallback(input.World, kept), nullptr);
    EXPECT_EQ(called, 0);  // closing drops the callback without running it
    const Entity destroyed = b;
    // With true the request is destroyed at once instead of being marked Complete and left alive.
    InputExtensions::Close(b, true);
    EXPECT_FALSE(input.World.IsAlive(destroyed));
    Entity none = Entity::Null;
    // Closing a null request must do nothing; a throw here would fail the test.
    InputExtensions::Close(none, true);

    const Entity c1 = input.World.Create(Current{});
    EXPECT_EQ(InputExtensions::FindCurrentWindow(input.World), c1);
    // A second Current makes the lookup ambiguous, and it throws instead of picking one.
    input.World.Create(Current{});
    try {
        InputExtensions::FindCurrent(input.World);
        FAIL();
    } catch (const Ecs::EntityLookupException& e) {
        EXPECT_STREQ(e.what(), "Found more than 1 (2) Entities with Current component!");
    }
}

TEST_F(InputTest, TagLookupsNeverAnswerWithAnEntityOfAnotherWorld) {
    const Entity inInput = input.World.Create(Tag{"Player"});
    EXPECT_EQ(InputExtensions::FindSingleEntityWithTag(input.World, "Player"), inInput);
    // The same tag exists, but in the input world, so a search of the game world must come back
    // empty.
    EXPECT_EQ(InputExtensions::FindSingleEntityWithTag(game, "Player"), Entity::Null);
    const Entity inGame = game.Create(Tag{"Player"});
    EXPECT_EQ(InputExtensions::FindSingleEntityWithTag(game, "Player"), inGame);
    Ecs::EntityPooledList& tagged = InputExtensions::FindEntitiesWithTag(input.World, "Player");
    EXPECT_EQ(tagged.List().size(), 1u);
    tagged.Dispose();
}

}  // namespace
