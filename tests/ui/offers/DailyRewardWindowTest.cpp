// The daily-reward window over its shipped view and the shipped catalogue: the rows and their one button
// each, a claim that gives the day's reward once and asks for a save, days that are not open, the next
// day opening on the next date, and the patron and close buttons.
#include "OfferWindowsFixture.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/OfferFakes.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/offers/DailyRewardWindow.hpp"
#include "ui/offers/OffersInstaller.hpp"

namespace Ui::Testing {
namespace {

using namespace Ui::DailyRewardWindow;
using Window = Ui::DailyRewardWindow::DailyRewardWindow;

// Answers every id, and echoes the key after "text " so that an assertion can tell which key a
// label asked for. Only "Daily.Reward.Day" carries a {0}, which is what lets a test see the day
// number being put in.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Identifier::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Identifier::LocalizationId& id) const override {
        return id.ToString() == "Daily.Reward.Day" ? "Day {0}" : "text " + id.ToString();
    }
    bool TryGet(const Tolvar::Identifier::LocalizationId& id, std::string& result) const override {
        result = Get(id);
        return true;
    }
};

// Counts the requests and writes nothing, so a test can tell one save from none or two.
class Saves final : public Ecs::Game::Save::ISave {
public:
    int Requests = 0;
    void Save(bool) override { ++Requests; }
};

// The bag arrives by value and nobody else here takes it over, so it is disposed at once.
class Popups final : public Ecs::Game::INotEnoughCurrencyPresenter {
public:
    void Open(Ecs::Game::Bag bag, bool) override { bag.Dispose(); }
};

class DailyReward : public OfferWindows {
protected:
    DailyReward() {
        Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Game.Icons.get());
        RegisterOfferWindowComponents(registry);
        // The container sits behind a static accessor and outlives a test, so each test puts a new
        // one with eight new cells there. Amounts counted from zero depend on this.
        Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
        for (int i = 0; i < 8; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
        // Noon on 4 May is the starting point the timer figures are worked out from. The clock is
        // set before the calendar starts, because the calendar was built over this same clock.
        time->SetLocal(2026, 5, 4, 12);
        calendar->Start();
        InstallOfferWindows(installer);
        // The lambda runs inside Compose, before the base registers its own services and installs
        // the window groups. Registering the fixture's own pointers keeps the tests and the scope
        // on the same calendar, shop and save counter.
        Compose([this](ContainerBuilder& b) {
            b.RegisterInstance(trade).As<Tolvar::Trade::ITradeDatabase>();
            b.RegisterInstance(std::make_shared<Texts>()).As<Tolvar::Localization::ILocalization>();
            b.RegisterInstance(shop);
            b.RegisterInstance(calendar);
            b.RegisterInstance(saves).As<Ecs::Game::Save::ISave>();
        });
    }

    // Makes the request entity, opens the window for it and keeps the panel. Row and the
    // assertions need this to have run, since request and panel are null before it.
    void OpenWindow() {
        request = Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "DailyReward");
        Open<Window>(request);
        panel = scope->Resolve<Window>()->Panels().Get<DailyRewardPanel>();
    }
    // The row drawer now showing day `day` (rows are drawn in day order).
    DailyRewardDrawerBehaviour& Row(std::size_t day) {
        // The cast is unchecked: it holds as long as this panel's mediator makes no other kind of
        // drawer.
        auto& active = panel->Mediator()->ActiveElements();
        return *static_cast<DailyRewardDrawerBehaviour*>(active.at(day));
    }
    // The names of the buttons that show in a half.
    static std::vector<std::string> Shown(const DailyRewardDayDrawerBehaviour& half) {
        // Names come out in the order of the table below, so comparing with a one-element list
        // also proves that the other three buttons are off. A half with two buttons on would give,
        // say, {"vip", "available"} and fail.
        std::vector<std::string> shown;
        const std::pair<const char*, const Platform::Weak<Platform::Ui::Button>*> buttons[] = {
            {"recieved", &half._recievedButton},
            {"vip", &half._vipButton},
            {"unavailable", &half._unavailableButton},
            {"available", &half._availableButton}};
        for (const auto& [name, button] : buttons)
            if (button->Require().GetGameObject().IsActiveSelf()) shown.push_back(name);
        return shown;
    }
    // Invokes the click handler directly, with no pointer involved, then runs two frames so that
    // the rows can be redrawn before they are read.
    void Press(const Platform::Weak<Platform::Ui::Button>& button) {
        button.Require().onClick.Invoke();
        loop.RunFrames(2);
    }
    // Counts the pop-up requests of that name in the input world. Two presses that each ask for
    // the same window count as two.
    std::size_t PopUps(const char* name) {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Input::PopUpWindow>();
        std::vector<Entity> found;
        input->World.GetEntities(query, found);
        return static_cast<std::size_t>(std::count_if(found.begin(), found.end(), [&](Entity e) {
            return input->World.Get<Ecs::Input::PopUpWindow>(e).Name == name;
        }));
    }

    // The order of these members matters, as they are initialised from top to bottom: trade reads
    // from data, calendar takes trade and time, cells needs cellRegistry and instances, and shop
    // needs stacks and popups.
    TradeTests::ShippedData data;
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> trade =
        std::make_shared<Tolvar::Trade::TradeDatabaseAsset>(data.Read(data.Trade));
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    std::shared_ptr<Ecs::Game::Save::DailyRewardSave> calendar =
        std::make_shared<Ecs::Game::Save::DailyRewardSave>(trade, time);
    std::shared_ptr<Saves> saves = std::make_shared<Saves>();
    ItemId wood = ItemId::Create("Resource", "Wood", "Block");
    ItemId stone = ItemId::Create("Resource", "Stone", "Block");
    Tolvar::Hoardwell::ItemInstanceDatabase registryOfItems;
    Tolvar::Hoardwell::ItemsFactory instances{registryOfItems};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{*data.Game.Database, instances};
    Popups popups;
    std::shared_ptr<Ecs::Game::InventoryShop> shop = std::make_shared<Ecs::Game::InventoryShop>(stacks, popups);
    Entity request = Entity::Null;
    std::shared_ptr<DailyRewardPanel> panel;
};

using Names = std::vector<std::string>;

TEST_F(DailyReward, EachDayIsARowWithOneButtonPerRewardAndOnlyTheFirstDayOpen) {
    OpenWindow();
    // An assert and not an expect, because the calls to Row below need all seven rows to be there.
    ASSERT_EQ(panel->Mediator()->ActiveElements().size(), 7u);
    EXPECT_EQ(Shown(Row(0)._regular.Require()), Names{"available"});
    EXPECT_EQ(Shown(Row(0)._vip.Require()), Names{"vip"}) << "nobody is a patron";
    for (std::size_t day = 1; day < 7; ++day) {
        EXPECT_EQ(Shown(Row(day)._regular.Require()), Names{"unavailable"}) << day;
        EXPECT_EQ(Shown(Row(day)._vip.Require()), Names{"vip"}) << day;
    }
    EXPECT_EQ(Row(0)._regular->_dayLabel->GetText(), "Day 1") << "the number where the text puts it";
    EXPECT_EQ(Row(6)._regular->_dayLabel->GetText(), "Day 7");
    EXPECT_EQ(Row(0)._regular->_availableLabel->GetText(), "text Daily.Reward.Available");
    // Each day has two rewards, the regular one at day * 2 and the patron one at day * 2 + 1. For
    // row 2 that is 2 * 2 + 1 = 5, and seven days use the indices 0 to 13.
    EXPECT_EQ(Row(2)._vip->Day().RewardIndex, 5);
    EXPECT_EQ(Row(0)._regular->_reward->_quantity->GetText(), "30") << "day 1 gives 30 logs";
    EXPECT_EQ(context->World().Get<Ecs::Quendle::LabelText>(OfferPanels::Child(*panel, "ExpiredTimer")).ToString(),
              "text Daily.Reward.Reset\n12:00:00")
        << "noon: twelve hours to the next day";
}

TEST_F(DailyReward, ClaimingGivesTheRewardOnceAsksForASaveAndShowsItTaken) {
    OpenWindow();
    Press(Row(0)._regular->_availableButton);
    EXPECT_EQ(shop->Count(wood), 30);
    // Only the lowest bit is set, for the reward at index 0.
    EXPECT_EQ(calendar->Days, 0x01u);
    EXPECT_EQ(saves->Requests, 1);
    EXPECT_EQ(Shown(Row(0)._regular.Require()), Names{"recieved"});

    // Goes to the model directly, since the row no longer shows the button that would make a
    // second claim.
    auto model = scope->Resolve<DailyRewardModel>();
    model->OnRegularClicked(0);
    EXPECT_EQ(shop->Count(wood), 30) << "a second claim gives nothing";
    // Days not open, patron rewards (odd indices) and indices past the calendar give nothing either.
    for (int index : {2, 12, 1, -2, 14, 99}) model->OnRegularClicked(index);
    // Index 2 is the second day's regular reward, which is stone, so a claim let through too early
    // would show up here. Of the indices tried, -2 and 14 are even and lie just outside 0 to 13,
    // so a test for odd numbers alone would not stop them.
    EXPECT_EQ(shop->Count(stone), 0);
    EXPECT_EQ(calendar->Days, 0x01u);
    EXPECT_EQ(saves->Requests, 1);
}

TEST_F(DailyReward, TheNextDateOpensTheNextDayAtTheNextOpening) {
    OpenWindow();
    Press(Row(0)._regular->_availableButton);
    time->SetLocal(2026, 5, 5, 0, 5);
    // Opens the model again for the same request, which makes it look at the calendar under the
    // new date while the window stays on the stack.
    scope->Resolve<DailyRewardModel>()->Open(request);
    loop.RunFrames(2);
    EXPECT_EQ(Shown(Row(0)._regular.Require()), Names{"recieved"});
    EXPECT_EQ(Shown(Row(1)._regular.Require()), Names{"available"});
    EXPECT_EQ(Shown(Row(2)._regular.Require()), Names{"unavailable"});
    Press(Row(1)._regular->_availableButton);
    EXPECT_EQ(shop->Count(stone), 30);
}

TEST_F(DailyReward, TheRenewTimerCountsDownToLocalMidnightAndThenOpensTheNextDay) {
    OpenWindow();
    const auto timer = [&] {
        return context->World().Get<Ecs::Quendle::LabelText>(OfferPanels::Child(*panel, "ExpiredTimer")).ToString();
    };
    time->SetLocal(2026, 5, 4, 23, 58);
    // Two minutes to midnight less half a second leaves 119.5 seconds, shown as 00:01:59. The half
    // second keeps the checks away from exact second boundaries.
    time->Now += 0.5;
    loop.RunFrames(2);
    EXPECT_EQ(timer(), "text Daily.Reward.Reset\n00:01:59") << "whole seconds, rounded down";
    // Leaves 0.5 seconds, which rounds down to zero while the old date still holds, so the second
    // day must stay shut.
    time->Now += 119.0;
    loop.RunFrames(2);
    EXPECT_EQ(timer(), "text Daily.Reward.Reset\n00:00:00");
    EXPECT_EQ(Shown(Row(1)._regular.Require()), Names{"unavailable"});
    // Past midnight the open window shows the new day without being opened again.
    time->Now += 1.0;
    // The clock is now half a second past midnight, so 86399.5 seconds remain and the label reads
    // 23:59:59.
    loop.RunFrames(2);
    EXPECT_EQ(timer(), "text Daily.Reward.Reset\n23:59:59");
    // Nothing was claimed on the first day in this test, so the date alone opens the second.
    EXPECT_EQ(Shown(Row(1)._regular.Require()), Names{"available"});
}

TEST_F(DailyReward, PatronButtonsOpenTheSettingsAndCloseMarksTheRequestBack) {
    OpenWindow();
    Press(Row(3)._vip->_vipButton);
    Click(*panel, "VipButton");
    // One request comes from the row's patron button and one from the panel's own, and neither
    // gives a reward.
    EXPECT_EQ(PopUps("Settings"), 2u);
    EXPECT_EQ(shop->Count(wood), 0);
    Click(*panel, "Close");
    EXPECT_TRUE(input->World.Has<Ecs::Input::Back>(request));
}

}  // namespace
}  // namespace Ui::Testing
