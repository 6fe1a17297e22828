// Loot labels: the queue merged by item, five distinct items per camera update, more of an item on a
// young label, the stacking index, and the top panel's punch set.
#include <gmock/gmock.h>

#include "HudWorldFixture.hpp"
#include "ui/hud/LootLabels.hpp"

namespace HudWorldTest {
namespace {

using Ui::HudWindow::DamageDrawerAnimation;
using Ui::HudWindow::LootDrawerBehaviour;
using Ui::HudWindow::LootLabelModel;

// Drives a loot label model through its queue, its camera updates and tween time. The constructor
// places one label widget in the UI world, builds the model from the path above it, and puts a
// player at (4, 0, 0). Draw queues an item, CameraUpdate moves queued items on to labels, and
// Advance ages those labels. Results are read from the drawers and from the punch set that the
// model shares with the test.
class LootLabelsTest : public HudWorldFixture {
protected:
    LootLabelsTest() {
        animation->_duration = 1.0f;
        animation->_positionCurve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
        // The offset lifts the start of label 0 from the player's y 0 to y 1, while its end stays
        // at y 0. The multiplier 3 is the height that the stacking index scales.
        animation->_normalMultiply = {0, 3, 0};
        animation->_offset = {0, 1, 0};
        Platform::GameObject& panel = Object("Panel");
        Ecs::Quendle::ArchWidget& widget = MakeWidget("LootLabel", &panel.GetTransform());
        auto& label = widget.GetGameObject().AddComponent<Platform::Ui::Label>();
        auto& drawer = widget.GetGameObject().AddComponent<LootDrawerBehaviour>();
        drawer._label = Platform::Weak<Platform::Ui::Label>::From(&label);
        drawer._animation = animation;
        Ecs::Quendle::QuendleArchetypes::CreateWidgetAt(world(), widget,
                                                        Ecs::Quendle::Path::Parse("Hud.LootLabel.LootLabel"));
        model.Build(world(), Ecs::Quendle::Path::Parse("Hud.LootLabel"));
        AddPlayer({4, 0, 0});
    }

    static BagItem Item(const char* b, double quantity) { return {ItemId::Create("Resource", b), quantity}; }
    LootDrawerBehaviour& Drawer(int i) { return *model.Drawer(i); }
    std::string Text(int i) { return Drawer(i)._label.Require().GetText(); }

    std::shared_ptr<DamageDrawerAnimation> animation = std::make_shared<DamageDrawerAnimation>();
    // Declared before the model, which is constructed from it and must not outlive it.
    LootLabelModel::PunchSet punches;
    LootLabelModel model{game, punches};
};

TEST_F(LootLabelsTest, PickUpsOfOneItemInOneFrameShowOneLabelWithTheSum) {
    for (int i = 0; i < 3; ++i) model.Draw(Item("Wood", 2));
    EXPECT_EQ(model.Queued(), 1u);
    model.CameraUpdate(converter);
    EXPECT_EQ(Text(0), "6");
    EXPECT_EQ(Drawer(0).Bag.Quantity, 6.0);
    EXPECT_EQ(Drawer(1).Bag.Quantity, 0.0);
    EXPECT_TRUE(punches.contains(ItemId::Create("Resource", "Wood")));
}

TEST_F(LootLabelsTest, SixItemsShowFiveLabelsAndTheSixthAtTheNextCameraUpdate) {
    // The order matters: Coal is fifth and lands on drawer 4, Gem is sixth and stays queued.
    for (const char* b : {"Wood", "Stone", "Gold", "Iron", "Coal", "Gem"}) model.Draw(Item(b, 1));
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Queued(), 1u);
    EXPECT_EQ(Drawer(4).Bag.Id, ItemId::Create("Resource", "Coal"));
    EXPECT_FALSE(punches.contains(ItemId::Create("Resource", "Gem")));
    // No tween time has passed, so the five labels just filled are still busy when Gem arrives.
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Queued(), 0u);
    EXPECT_EQ(Drawer(0).Bag.Id, ItemId::Create("Resource", "Gem")) << "the oldest label is taken over";
    EXPECT_TRUE(punches.contains(ItemId::Create("Resource", "Gem")));
}

TEST_F(LootLabelsTest, MoreOfAnItemJoinsItsLabelOnlyWhileTheLabelIsYoung) {
    model.Draw(Item("Wood", 1));
    model.CameraUpdate(converter);
    Advance(0.1f);
    ASSERT_LE(Drawer(0).Progress, 0.4f);
    model.Draw(Item("Wood", 2));
    model.CameraUpdate(converter);
    EXPECT_EQ(Text(0), "3");
    EXPECT_EQ(Drawer(1).Bag.Quantity, 0.0) << "no second label";
    // Only 0.3 of a duration of 1.0 has passed, yet progress must already be above 0.4, so it does
    // not follow elapsed time one to one.
    Advance(0.2f);
    ASSERT_GT(Drawer(0).Progress, 0.4f);
    model.Draw(Item("Wood", 5));
    model.CameraUpdate(converter);
    EXPECT_EQ(Text(0), "3");
    EXPECT_EQ(Drawer(1).Bag.Quantity, 5.0);
}

TEST_F(LootLabelsTest, LabelsShownTogetherRiseFromDifferentHeights) {
    model.Draw(Item("Wood", 1));
    model.Draw(Item("Stone", 1));
    model.CameraUpdate(converter);
    // Gold comes one update later, while labels 0 and 1 are busy, and so takes index 2.
    model.Draw(Item("Gold", 1));
    model.CameraUpdate(converter);
    // Index 2 with two labels busy: the start is 0.5 x 2 x 3 higher, the end 2 x 3 higher, than index 0's.
    EXPECT_EQ(Drawer(0).Source(), (Vector3{4, 1, 0}));
    EXPECT_EQ(Drawer(2).Source(), (Vector3{4, 4, 0}));
    EXPECT_EQ(Drawer(0).Destination(), (Vector3{4, 0, 0}));
    EXPECT_EQ(Drawer(2).Destination(), (Vector3{4, 6, 0}));
}

TEST_F(LootLabelsTest, AFinishedLabelIsFreeAndInactive) {
    model.Draw(Item("Wood", 1));
    model.CameraUpdate(converter);
    // Just past the duration of 1.0, so the tween ends; quantity 0 then marks the label as free.
    Advance(1.1f);
    EXPECT_EQ(Drawer(0).Bag.Quantity, 0.0);
    EXPECT_FALSE(Drawer(0).GetGameObject().IsActiveSelf());
    EXPECT_EQ(model.GetFirstEmpty(), 0);
}

}  // namespace
}  // namespace HudWorldTest
