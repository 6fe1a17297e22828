/*
 * Drives a touch joystick with pointer events, a hand-set clock and single frame steps, then reads
 * the outcome from the entity's Joystick component and from the scene objects. Build has to run
 * first, since it makes the scene and sets the pointers that the helpers use. Presses and drags
 * reach the component through the view and its aim part, while Update does the fading and the
 * return to rest. Drag values are in multiples of the radius, 80 units here, so they can exceed 1.
 */
#include <gtest/gtest.h>

#include "platform/core/PlayerLoop.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"
#include "ui/framework/widgets/UiWorldFixture.hpp"

namespace Ecs::Quendle::Testing {
namespace {

using Platform::Vector2;

// A screen-wide touch area on a root canvas holding the joystick: its anchor (with the visuals' group)
// and the stick. Pointer events go through the event system's hit tests, as the front ends send them.
class Joysticks : public UiWorldFixture {
protected:
    // May be called again within a test: the pointers, home and entity then refer to the newest
    // joystick.
    void Build(EAimType aim, bool fixed = false) {
        Platform::GameObject& canvasObject = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvasObject.AddComponent<Platform::Ui::Canvas>();
        Platform::GameObject& area = Platform::Ui::CreateUiObject("MoveJoystick", &canvasObject.GetTransform(), scenes);
        // Stays inactive until the view, its references and the widget part are in place, so
        // nothing that runs on activation sees a half-built joystick.
        area.SetActive(false);
        auto& areaRect = *area.GetComponent<Platform::Ui::RectTransform>();
        // Anchors in opposite corners with no extra size stretch the area over the whole canvas.
        areaRect.SetAnchorMin({0, 0});
        areaRect.SetAnchorMax({1, 1});
        areaRect.SetSizeDelta({0, 0});
        // Gives the area a graphic, which the hit tests need in order to find it.
        area.AddComponent<Platform::Ui::Image>();
        Platform::GameObject& anchor = Platform::Ui::CreateUiObject("Anchor", &area.GetTransform(), scenes);
        anchor.GetComponent<Platform::Ui::RectTransform>()->SetAnchoredPosition({-600, -300});
        auto& group = anchor.AddComponent<Platform::Ui::CanvasGroup>();
        Platform::GameObject& stick = Platform::Ui::CreateUiObject("Stick", &anchor.GetTransform(), scenes);

        view = &area.AddComponent<TouchAnchoredJoystickBehaviour>();
        view->TouchObject = Platform::Weak<Platform::Ui::CanvasGroup>::From(&group);
        view->StickTransform = Platform::Weak<Platform::Transform>::From(&stick.GetTransform());
        view->TouchTransform =
            Platform::Weak<Platform::Ui::RectTransform>::From(anchor.GetComponent<Platform::Ui::RectTransform>());
        view->ReleaseDurationRange = {0.2f, 0.5f};
        view->Fixed = fixed;
        ArchWidget& widget = area.AddComponent<ArchWidget>();
        widget.AddPart(std::make_unique<AimActionArchWidgetPart>(view, aim));
        area.SetActive(true);
        anchorTransform = &anchor.GetTransform();
        stickTransform = &stick.GetTransform();
        visuals = &group;
        // Taken while the joystick is at rest, as the anchor moves with later touches.
        home = ScreenOf(*anchorTransform);
        entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Hud.Controls.MoveJoystick"));
        // The cast is unchecked and relies on the aim part being the first part of the widget.
        part = static_cast<AimActionArchWidgetPart*>(widget.Parts().front().get());
    }
    static Vector2 ScreenOf(const Platform::Transform& t) { return {t.GetPosition().x, t.GetPosition().y}; }
    Joystick& State() { return world().Get<Joystick>(entity); }
    // Set this before sending an event: presses and releases are stamped with the time at that
    // moment.
    void At(double seconds) { loop.Time().RealtimeSinceStartup = seconds; }

    Platform::PlayerLoop loop;
    Platform::Ui::EventSystem events{scenes};
    TouchAnchoredJoystickBehaviour* view = nullptr;
    AimActionArchWidgetPart* part = nullptr;
    Platform::Transform* anchorTransform = nullptr;
    Platform::Transform* stickTransform = nullptr;
    Platform::Ui::CanvasGroup* visuals = nullptr;
    Vector2 home;
    Entity entity = Entity::Null;
};

TEST_F(Joysticks, FollowsTheFingerOutToTheRadiusAndKeepsTheDirectionOnRelease) {
    Build(EAimType::Manual);
    EXPECT_FALSE(State().IsHeld());
    EXPECT_FLOAT_EQ(visuals->alpha, 0.5f);

    At(1.0);
    events.PointerDown(home);
    EXPECT_NEAR(State().Value.Magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(State().IsHeld());
    EXPECT_FLOAT_EQ(State().Pressed, 1.0f);

    // 160 units are two radii, so the value is 2, but the knob stops at the rim, 80 units out.
    events.PointerMove({home.x + 160, home.y});
    EXPECT_NEAR(State().Value.x, 2.0f, 1e-4f);
    EXPECT_NEAR(State().Value.y, 0.0f, 1e-4f);
    EXPECT_NEAR(stickTransform->GetLocalPosition().x, 80.0f, 1e-3f);
    EXPECT_NEAR(State().Distance, 2.0f, 1e-4f);

    view->Update();
    EXPECT_FLOAT_EQ(visuals->alpha, 0.75f);  // pressed: halfway to opaque each frame

    At(2.0);
    events.PointerUp({home.x + 160, home.y});
    EXPECT_FALSE(State().IsHeld());
    EXPECT_FLOAT_EQ(State().Released, 2.0f);
    // The value outlives the touch, so IsHeld has to be asked whether the stick is in use.
    EXPECT_NEAR(State().Value.x, 2.0f, 1e-4f);
}

TEST_F(Joysticks, ReleaseLastsLongerTheFartherTheBaseMovedFromHome) {
    struct Case {
        float fromHome;
        float duration;
    };
    // The time grows evenly with the distance and levels off at three radii, 240 units. Each
    // result is 0.06 above a point in the release range: 0.2 at home, 0.35 halfway at 120, 0.5
    // from 240 on.
    for (const Case c : {Case{0.0f, 0.26f}, Case{120.0f, 0.41f}, Case{240.0f, 0.56f}, Case{400.0f, 0.56f}}) {
        Build(EAimType::Manual);
        const Vector2 touch{home.x + c.fromHome, home.y};
        // The base jumps to the touch, so pressing and releasing at one point leaves it exactly
        // fromHome away.
        events.PointerDown(touch);
        events.PointerUp(touch);
        EXPECT_NEAR(view->ReleaseDuration(), c.duration, 1e-4f) << c.fromHome;
    }
}

TEST_F(Joysticks, AFixedBaseStaysAndReleasesInTheShortestTime) {
    Build(EAimType::Manual, true);
    events.PointerDown({home.x + 300, home.y});
    EXPECT_NEAR(ScreenOf(*anchorTransform).x, home.x, 1e-3f);
    // Without a jump the press itself is already a push: 300 / 80 = 3.75.
    EXPECT_NEAR(State().Value.x, 300.0f / 80.0f, 1e-4f);
    events.PointerUp({home.x + 300, home.y});
    EXPECT_NEAR(view->ReleaseDuration(), 0.26f, 1e-4f);
}

TEST_F(Joysticks, TheReleaseAnimationBringsTheBaseHomeAndFadesIt) {
    Build(EAimType::Manual);
    At(1.0);
    events.PointerDown({home.x + 400, home.y});
    // Another 40 units pull the knob half a radius off centre, so it has a way to spring back.
    events.PointerMove({home.x + 440, home.y});
    At(2.0);
    events.PointerUp({home.x + 440, home.y});
    // The base ended 400 units from home, past the 240 limit, so the whole release takes 0.56
    // seconds and this is 0.28 into it.
    At(2.0 + view->ReleaseDuration() / 2.0);
    view->Update();
    EXPECT_NEAR(ScreenOf(*anchorTransform).x, home.x, 1e-2f);  // home after half the animation
    EXPECT_NEAR(visuals->alpha, 0.5f, 1e-4f);
    EXPECT_GT(stickTransform->GetLocalPosition().x, 0.0f);  // the stick still springs back
    At(2.0 + view->ReleaseDuration());
    view->Update();
    EXPECT_NEAR(stickTransform->GetLocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(Joysticks, AutoAimReportsPressesOnlyAndALostTouchRestartsTheDistance) {
    Build(EAimType::Auto);
    events.PointerDown({home.x + 100, home.y});
    EXPECT_NEAR(ScreenOf(*anchorTransform).x, home.x + 100, 1e-3f);  // the base jumps under the finger
    events.PointerMove({home.x + 300, home.y});
    EXPECT_FLOAT_EQ(State().Value.Magnitude(), 0.0f);
    // The press point is taken before the base jumps: the drag counts from where it was seen then.
    EXPECT_NEAR(view->TouchDistance, 1.25f, 1e-4f);
    view->Update();  // with Auto the frame step, not the drag, reports the distance
    EXPECT_NEAR(State().Distance, 1.25f, 1e-4f);
    // A second down without an up (a lost touch).
    view->OnPointerDown(Platform::Ui::PointerEventData{0, {500, 300}, {}, {500, 300}, nullptr});
    // The new press starts from zero even though no release cleared the old drag.
    EXPECT_FLOAT_EQ(view->TouchDistance, 0.0f);
}

// The keys hold the stick, and its knob shows their push as a finger's drag would.
TEST_F(Joysticks, VirtualAxesHoldAndReleaseTheStickWithoutAFinger) {
    Build(EAimType::Manual);
    At(1.0);
    // An axis of 1 stands for a push out to the rim, with no pointer event involved.
    part->SetVirtualAxes({0.0f, 1.0f});
    EXPECT_TRUE(State().IsHeld());
    EXPECT_FLOAT_EQ(State().Value.y, 1.0f);
    EXPECT_NEAR(stickTransform->GetLocalPosition().y, view->Radius(), 1e-3f);
    At(1.5);
    part->SetVirtualAxes({-1.0f, 0.0f});
    view->Update();
    // Changing direction at 1.5 while still held must not stamp a new press.
    EXPECT_FLOAT_EQ(State().Pressed, 1.0f);  // one press for the whole hold
    EXPECT_FLOAT_EQ(State().Value.x, -1.0f);
    EXPECT_NEAR(stickTransform->GetLocalPosition().x, -view->Radius(), 1e-3f);
    EXPECT_NEAR(stickTransform->GetLocalPosition().y, 0.0f, 1e-3f);
    // This push has length 1, since 0.36 + 0.64 = 1, so the knob stays on the rim, now on a slant.
    part->SetVirtualAxes({0.6f, 0.8f});
    EXPECT_NEAR(stickTransform->GetLocalPosition().x, 0.6f * view->Radius(), 1e-3f);
    At(2.0);
    // Zero axes count as letting go and start the same timed release as lifting a finger.
    part->SetVirtualAxes({0.0f, 0.0f});
    EXPECT_FALSE(State().IsHeld());
    EXPECT_FLOAT_EQ(State().Released, 2.0f);
    At(2.0 + view->ReleaseDuration());
    view->Update();
    EXPECT_NEAR(stickTransform->GetLocalPosition().x, 0.0f, 1e-3f) << "the knob springs back";
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
