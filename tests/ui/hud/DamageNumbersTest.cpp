// Damage numbers: the queue drawn at the camera update, the ten labels in rotation, the choice of the
// four animations, the flight's end points, the hand-over of critical hits to the health bars.
#include <gmock/gmock.h>

#include "HudWorldFixture.hpp"
#include "ui/hud/DamageNumbers.hpp"
#include "ui/hud/HealthBars.hpp"

namespace HudWorldTest {
namespace {

using Ui::HudWindow::DamageDrawerAnimation;
using Ui::HudWindow::DamageDrawerBehaviour;
using Ui::HudWindow::DamageIndicatorModel;
using Ui::HudWindow::HealthBarsModel;

// Builds a flight whose parts can be worked out by hand: alpha and scale stay at 1, the parabola
// adds nothing, and the position runs linearly from 0 to 1. The normal multiplier and the two
// offsets act on different axes or amounts, so each one can be told apart in the end points.
std::shared_ptr<DamageDrawerAnimation> Animation(float duration) {
    auto a = std::make_shared<DamageDrawerAnimation>();
    a->_duration = duration;
    a->_alphaCurve = Platform::Tweening::AnimationCurve::Constant(0, 1, 1);
    a->_scaleCurve = Platform::Tweening::AnimationCurve::Constant(0, 1, 1);
    a->_positionCurve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
    a->_parabollaCurve = Platform::Tweening::AnimationCurve::Constant(0, 1, 0);
    a->_normalMultiply = {2, 2, 2};
    a->_offset = {0, 1, 0};
    a->_offsetDestination = {0, 0, 5};
    return a;
}

class DamageNumbersTest : public HudWorldFixture {
protected:
    // Sets up one label by hand as the template the model works from. The four animations already
    // exist here, because member initializers run before the constructor's body.
    DamageNumbersTest() {
        Platform::GameObject& panel = Object("Panel");
        Ecs::Quendle::ArchWidget& widget = MakeWidget("DamageLabel", &panel.GetTransform());
        Platform::GameObject& object = widget.GetGameObject();
        auto& label = object.AddComponent<Platform::Ui::Label>();
        auto& drawer = object.AddComponent<DamageDrawerBehaviour>();
        drawer._label = Platform::Weak<Platform::Ui::Label>::From(&label);
        drawer._animationPlayer = player;
        drawer._animationPlayerCritical = playerCritical;
        drawer._animationEnemy = enemy;
        drawer._animationEnemyCritical = enemyCritical;
        // The template has to be registered under the panel's path before Build, which gets no
        // widget, just the world and the path "Hud.DamageIndicator".
        Ecs::Quendle::QuendleArchetypes::CreateWidgetAt(world(), widget,
                                                        Ecs::Quendle::Path::Parse("Hud.DamageIndicator.DamageLabel"));
        model.Build(world(), Ecs::Quendle::Path::Parse("Hud.DamageIndicator"));
    }

    // Every hit shares one position and an upward normal. Target is not set here, so a test that
    // cares who was hit fills it in itself.
    static DamageValue Hit(int value, bool critical = false, bool toPlayer = false) {
        DamageValue v;
        v.Value = value;
        v.IsCritical = critical;
        v.ToPlayer = toPlayer;
        v.Position = {10, 0, 0};
        v.Normal = {0, 1, 0};
        return v;
    }
    std::string Text(int index) { return model.Drawer(index)->_label.Require().GetText(); }

    // Four equal but separate objects: the test of the choice compares addresses, so sharing one
    // object would let a wrong choice pass.
    std::shared_ptr<DamageDrawerAnimation> player = Animation(1), playerCritical = Animation(1), enemy = Animation(1),
                                           enemyCritical = Animation(1);
    DamageIndicatorModel model;
};

TEST_F(DamageNumbersTest, TheLabelsAreTheTemplateAndNineCopiesEachAWidgetOfItsOwn) {
    // ASSERT rather than EXPECT, since the lines below go through these pointers. Drawer 0 is the
    // template, and the last copy is found under the suffix 9.
    for (int i = 0; i < DamageIndicatorModel::PoolSize; ++i) ASSERT_NE(model.Drawer(i), nullptr) << i;
    EXPECT_NE(Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(
                  world(), Ecs::Quendle::Path::Parse("Hud.DamageIndicator.DamageLabel.9")),
              Ecs::Entity::Null);
    EXPECT_NE(model.Drawer(1), model.Drawer(2));
    EXPECT_FALSE(model.Drawer(0)->GetGameObject().IsActiveSelf());
}

TEST_F(DamageNumbersTest, HitsWaitForTheCameraUpdateAndAreDrawnInOrderOnTheNextLabels) {
    model.Draw(Hit(5));
    model.Draw(Hit(1500));
    // Draw leaves the labels untouched; they change in CameraUpdate, which empties the queue.
    EXPECT_FALSE(model.Drawer(0)->GetGameObject().IsActiveSelf());
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Queued(), 0u);
    EXPECT_EQ(Text(0), "5");
    // Values in the thousands are shortened: 1500 / 1000 = 1.5, written "1.5k".
    EXPECT_EQ(Text(1), "1.5k");
    EXPECT_TRUE(model.Drawer(0)->GetGameObject().IsActiveSelf());
    // Labels 0 and 1 are taken, so the next hit goes to label 2: the rotation carries on between
    // updates and does not restart with each one.
    model.Draw(Hit(7));
    model.CameraUpdate(converter);
    EXPECT_EQ(Text(2), "7");
}

// Only ten numbers can show: a HUD covered for long keeps the ten newest, not every hit.
TEST_F(DamageNumbersTest, ElevenHitsBeforeOneCameraUpdateShowTheTenNewest) {
    for (int i = 1; i <= 11; ++i) model.Draw(Hit(i));
    EXPECT_EQ(model.Queued(), 10u);
    model.CameraUpdate(converter);
    // Hit 1 was pushed out by hit 11, so label 0 shows 2 and label 9 shows 11.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(i), std::to_string(i + 2));
    // Ten labels were used, so the next index wraps round to 0, the label holding the oldest
    // number.
    model.Draw(Hit(99));
    model.CameraUpdate(converter);
    EXPECT_EQ(Text(0), "99") << "the rotation goes on from the oldest label";
}

TEST_F(DamageNumbersTest, TheAnimationFollowsTargetAndCritical) {
    struct Case {
        bool critical, toPlayer;
        const DamageDrawerAnimation* expected;
    };
    // All four pairs of the two flags, each with its own animation; a mix-up of the flags' order
    // would fail the two middle rows.
    const Case cases[] = {{false, false, enemy.get()},
                          {true, false, enemyCritical.get()},
                          {false, true, player.get()},
                          {true, true, playerCritical.get()}};
    for (const Case& c : cases)
        EXPECT_EQ(&model.Drawer(0)->GetAnimation(Hit(1, c.critical, c.toPlayer)), c.expected)
            << c.critical << c.toPlayer;
}

TEST_F(DamageNumbersTest, WithoutScatterTheFlightEndsAtTheHitPlusNormalAndOffsetAndFadesOutInactive) {
    model.Draw(Hit(3));
    model.CameraUpdate(converter);
    DamageDrawerBehaviour& drawer = *model.Drawer(0);
    // Source = position (10, 0, 0) + normal (0, 1, 0) times 2 + offset (0, 1, 0), which gives y =
    // 2 + 1 = 3.
    EXPECT_EQ(drawer.Source(), (Vector3{10, 3, 0}));
    // The destination uses the same base (10, 2, 0) but adds the destination offset (0, 0, 5) in
    // place of the start offset.
    EXPECT_EQ(drawer.Destination(), (Vector3{10, 2, 5}));
    // Half of the one-second flight: y falls linearly from 3 to 2, so it is near 2.5 here.
    Advance(0.5f);
    const Vector2 half = drawer.GetComponent<Platform::Ui::RectTransform>()->GetAnchoredPosition();
    EXPECT_GT(half.y, 2.0f);
    EXPECT_LT(half.y, 3.0f);
    // 1.1 s in all, past the duration of 1 s, so the label has ended its flight and is switched
    // off.
    Advance(0.6f);
    EXPECT_FALSE(drawer.GetGameObject().IsActiveSelf());
}

TEST_F(DamageNumbersTest, CriticalHitsAreHandedToTheHealthBars) {
    DamageValue critical = Hit(4, true);
    // The two hits differ in their critical flag and target alone, so the set's content shows
    // which one was handed over.
    critical.Target = Ecs::Entity{7, 0};
    DamageValue plain = Hit(4);
    plain.Target = Ecs::Entity{8, 0};
    model.Draw(critical);
    model.Draw(plain);
    // The hand-over happens when the queue is drawn, not when the hit is queued. The set is
    // reached through a static function, which is how the health bars get at it without knowing
    // this model.
    EXPECT_FALSE(HealthBarsModel::RecievedCriticalDamage().Contains(critical.Target));
    model.CameraUpdate(converter);
    EXPECT_TRUE(HealthBarsModel::RecievedCriticalDamage().Contains(critical.Target));
    EXPECT_FALSE(HealthBarsModel::RecievedCriticalDamage().Contains(plain.Target));
}

}  // namespace
}  // namespace HudWorldTest
