// The death window's rules: the revive price per level, the lost share of each bag stack, a paid
// revive in place, an accepted death at the delivery point with the drops, and the shortfall pop-up.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "ui/windows/DeathWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::DeathWindow;

// Stands in for the world's item drop and keeps the last call's arguments. The span only views the
// caller's items, so they are copied for reading after the call.
class Drops final : public IResourceDrop {
public:
    void CreateItems(std::span<const BlockResource> items, Platform::Vector3 position) override {
        Items.assign(items.begin(), items.end());
        At = position;
    }
    std::vector<BlockResource> Items;
    Platform::Vector3 At{};
};

class DeathWindowTest : public WindowsTest::WindowsFixture {
protected:
    // Each test starts with a dead player of 100 maximum health who loses a quarter of each stack,
    // and with one delivery point at (10, 0, 10) whose offset is (0, 0, 1).
    DeathWindowTest() {
        sheet->Set(ECharacteristic::HealthMaximum, 100.0);
        sheet->Set(ECharacteristic::ResourceLostMultiplier, 0.25);
        sheet->Reset();
        game.Add(player, Dead{});
        game.Add(player, Alive{false});
        point = game.Create(Position(Platform::Vector3(10, 0, 10)),
                            ResourceDisposalPoint{2.0f, Platform::Vector3(0, 0, 1)});
    }
    DeathModel::Services Services() {
        DeathModel::Services s;
        s.Presenter = presenter;
        s.Shop = shop;
        s.Input = &input;
        s.Statistics = statistics;
        s.Characteristics = sheet;
        s.StackManipulator = stacks;
        s.Drop = drops;
        s.Game = &game;
        s.Funnel = reports;
        s.Balance = balance;
        return s;
    }
    std::vector<Price> Lost() const { return presenter->Lost.Value(); }

    std::shared_ptr<DeathPresenter> presenter = std::make_shared<DeathPresenter>();
    std::shared_ptr<Drops> drops = std::make_shared<Drops>();
    Ecs::Entity point;
    // Declared last because Services() reads the presenter and the drops, which must exist by
    // then. The delivery point is created later, in the constructor body, so the model has to look
    // it up when it needs it.
    DeathModel model{Services()};
};

TEST(DeathPriceTest, TwentyCrystalsPerLevelInSinglePrecision) {
    struct Case {
        int Level;
        int Price;
    };
    // The base rule is (level + 1) * 20, so level 4 costs 100, and a negative level costs the same
    // as level 0. Levels 48, 97 and 100 cost one crystal more than the exact 980, 1960 and 2020;
    // whole-number arithmetic would change those prices.
    for (const Case c : {Case{-5, 20}, Case{0, 20}, Case{4, 100}, Case{48, 981}, Case{97, 1961}, Case{100, 2021}})
        EXPECT_EQ(DeathModel::RevivePrice(c.Level), c.Price) << "level " << c.Level;
}

TEST_F(DeathWindowTest, TheLostShareIsRoundedUpPerStackLargestFirst) {
    PutInBag(0, stone, 3);
    PutInBag(1, wood, 10);
    PutInBag(3, coal, 1);
    sheet->SetLevel(4);
    model.Redraw();
    ASSERT_EQ(Lost().size(), 3u);
    // At 0.25 the wood loses 10 * 0.25 = 2.5, rounded up to 3, while stone (0.75) and coal (0.25)
    // lose 1 each. Wood comes first although it lies in the second cell.
    EXPECT_EQ(Lost()[0], (Price{wood, 3}));
    // Stone and coal tie at 1, so only the quantities are checked and the order of equal losses
    // stays open.
    EXPECT_EQ(Lost()[1].Quantity, 1);
    EXPECT_EQ(Lost()[2].Quantity, 1);
    EXPECT_EQ(presenter->Price.Value(), (Price{crystal, 100}));
}

TEST_F(DeathWindowTest, BelowTheMultiplierNothingIsLostButThePriceIsStillSet) {
    PutInBag(0, wood, 10);
    // Ten wood at 0.005 is 0.05, which rounding up would turn into 1. Nothing being lost shows
    // that so small a multiplier is cut off before the rounding.
    sheet->Set(ECharacteristic::ResourceLostMultiplier, 0.005);
    sheet->Reset();
    model.Redraw();
    EXPECT_TRUE(Lost().empty());
    EXPECT_EQ(presenter->Price.Value(), (Price{crystal, 20})) << "no free revive at the first death";
    model.AcceptDeath();
    EXPECT_EQ(InBag(wood), 10);
    EXPECT_TRUE(drops->Items.empty());
}

TEST_F(DeathWindowTest, APaidReviveKeepsPlaceAndBagAndCountsNoDeath) {
    PutInBag(0, wood, 10);
    PutInBase(0, crystal, 50);
    model.Redraw();
    model.OnPurchase();
    // The price at the starting level is 20, so 50 crystals become 30. The revive gives full
    // health, where an accepted death gives half.
    EXPECT_EQ(InBase(crystal), 30);
    EXPECT_EQ(game.Get<Health>(player).Amount, 100.0);
    EXPECT_FALSE(game.Has<Dead>(player));
    EXPECT_TRUE(game.Get<Alive>(player).IsYes);
    EXPECT_EQ(game.Get<Position>(player).Vector, Platform::Vector3(1, 0, 1));
    EXPECT_EQ(InBag(wood), 10);
    EXPECT_TRUE(statistics->Totals.empty());
    EXPECT_EQ(reports->Lines, (std::vector<std::string>{"DeathReviveCrystal"}));
    ASSERT_EQ(events->Sent.size(), 2u);
    // A purchase sends two events: the first counts the purchase, the second carries the crystals
    // spent.
    EXPECT_EQ(events->Sent[0], R"(currency.balance {"crystal_spent":{"death.buy":"1"}})");
    EXPECT_EQ(events->Sent[1], R"(currency.balance {"crystal_spent":{"death.spent":"20"}})");
}

TEST_F(DeathWindowTest, TooFewCrystalsOpenTheShortfallPopUpWithItsBag) {
    PutInBase(0, crystal, 5);
    model.Redraw();
    model.OnPurchase();
    EXPECT_EQ(InBase(crystal), 5);
    EXPECT_TRUE(game.Has<Dead>(player));
    const auto [name, missing] = PopUp();
    EXPECT_EQ(name, "NotEnoughResources");
    // The pop-up lists what is missing, 20 - 5 = 15, and not the whole price. The five crystals
    // stay, as a payment is made in full or not at all.
    EXPECT_EQ(missing, (std::vector<BagItem>{{crystal, 15.0}}));
    EXPECT_TRUE(reports->Lines.empty());
    EXPECT_TRUE(events->Sent.empty());
}

TEST_F(DeathWindowTest, AcceptingDeathRevivesAtTheDeliveryPointAndDropsTheLostShare) {
    PutInBag(0, wood, 10);
    PutInBag(2, stone, 3);
    model.OnClose();
    model.OnClose();
    EXPECT_TRUE(statistics->Totals.empty()) << "the death was counted as it happened, not again here";
    model.AcceptDeath();
    // Half of the maximum of 100.
    EXPECT_EQ(game.Get<Health>(player).Amount, 50.0);
    // The point's position plus its offset: (10, 0, 10) + (0, 0, 1).
    EXPECT_EQ(game.Get<Position>(player).Vector, Platform::Vector3(10, 0, 11));
    EXPECT_FALSE(game.Has<Dead>(player));
    // The drop takes exactly what leaves the bag: 10 wood lose 3 and keep 7, 3 stone lose 1 and
    // keep 2.
    EXPECT_EQ(InBag(wood), 7);
    EXPECT_EQ(InBag(stone), 2);
    ASSERT_EQ(drops->Items.size(), 2u);
    EXPECT_EQ(drops->Items[0], (BlockResource{wood, 100.0f, 3, 3}));
    EXPECT_EQ(drops->At, Platform::Vector3(1, 2, 1)) << "two units above the place of death";
    EXPECT_EQ(reports->Lines, (std::vector<std::string>{"DeathReviveAds False"}));
}

TEST_F(DeathWindowTest, TheMarkedDeliveryPointWins) {
    // Created after the fixture's point, so a search that simply takes the first point would give
    // the wrong place. Its default offset adds nothing to the position.
    const Ecs::Entity marked =
        game.Create(Position(Platform::Vector3(-5, 0, 0)), ResourceDisposalPoint{}, MainDisposalPoint{true});
    (void)marked;
    EXPECT_EQ(model.GetRevivePoint(), Platform::Vector3(-5, 0, 0));
    game.Destroy(point);
    game.Destroy(marked);
    // With no delivery point left there is no fallback place, and the lookup throws.
    EXPECT_THROW(model.GetRevivePoint(), std::logic_error);
}

}  // namespace
