// The forge, workshop, inventory, player upgrade and settings windows opened through the window stack
// over their shipped views and the shipped game data: what their rows and labels show, what a press
// does to the game, and how each window closes.
#include <algorithm>

#include "GameWindowsFixture.hpp"
#include "platform/services/OsServices.hpp"
#include "trade/Premium.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/InventoryWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/SettingsWindow.hpp"
#include "ui/windows/UpgradeWindow.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace WindowsTest {
namespace {

using Names = std::vector<std::string>;

// The rows of a list in display order.
template <class Row, class List>
std::vector<Row*> ShownRows(const List& list) {
    // Walks the container's children by index and skips those without a Row component or switched
    // off, so an index into the result counts visible rows and not children. The pointers are
    // borrowed from the list's game objects, which still own them.
    std::vector<Row*> rows;
    const Platform::Transform& container = list.Parts.Container.Require();
    for (int i = 0; i < container.GetChildCount(); ++i) {
        Platform::GameObject& child = container.GetChild(i).GetGameObject();
        if (auto* row = child.GetComponent<Row>(); row != nullptr && child.IsActiveSelf()) rows.push_back(row);
    }
    return rows;
}

// Reports an interstitial as ready and the other kinds as not. A shown interstitial is not
// answered here: its callback is queued, so the test decides when the ad ends and with which
// result.
class Ads final : public Tolvar::Advertising::IAds {
public:
    bool IsShowing() const override { return false; }
    bool IsReadyInterstitial() const override { return true; }
    bool IsReadyRewarded() const override { return false; }
    bool IsAvailableRewarded() const override { return false; }
    bool IsReadyOfferWall() const override { return false; }
    void SetOnShowAd(std::function<void(bool)>) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void Initialize() override {}
    void ShowInterstitial(Tolvar::Advertising::ShowCallback onComplete) override {
        // The callback is moved in and stays pending until a test calls it.
        Interstitials.push_back(std::move(onComplete));
    }
    void RequestInterstitial() override {}
    void ShowRewarded(Tolvar::Advertising::ShowCallback) override {}
    void ShowOfferWall(Tolvar::Advertising::ShowCallback) override {}
    std::vector<Tolvar::Advertising::ShowCallback> Interstitials;
};

// Starts without premium and permits the offer: CanShowPremiumOffer and IncrementTryShow both
// answer true, so nothing in the storage holds the offer back.
class Premium final : public Tolvar::Trade::IPremiumStorage {
public:
    bool GetPremiumState() override { return On; }
    bool CanShowPremiumOffer() override { return true; }
    bool OneTimeProductsReceived() override { return false; }
    void EnablePremium() override { On = true; }
    bool IncrementTryShow() override { return true; }
    void OnPremiumProductsReceived() override {}
    bool On = false;
};

// Adds the texts the expectations are written against, two services for the premium test and a
// count of the pop-up requests. The worlds, the storage and the window stack come from
// GameWindows.
class GameWindowsTest : public GameWindows {
protected:
    GameWindowsTest() {
        // The {0} and {1} places are filled by the window code, so the expected strings below
        // check the number as well as the chosen key: "Stone axe {0}" has to come out as "Stone
        // axe 1".
        texts->Values["Forge.Axe.Common"] = "Stone axe {0}";
        texts->Values["Forge.Axe.Uncommon"] = "Iron axe {0}";
        texts->Values["Window.Forge.NeedUpgradeByLevel"] = "Needs forge level {0}.";
        texts->Values["Window.Forge.Tool.Speed"] = "Power";
        texts->Values["Window.Manufacture.Create"] = "Make";
        texts->Values["Window.Manufacture.Take"] = "Collect";
        texts->Values["Window.Manufacture.RequireLevel"] = "Needs workshop level {0}";
        texts->Values["Resource.Planks.Name"] = "Planks";
        texts->Values["Upgrade.Speed"] = "Swift feet";
        texts->Values["Upgrade.Speed.Description"] = "Speed {0} -> {1}";
        texts->Values["Upgrade.Production.Description"] = "Faster work {0} -> {1}";
        texts->Values["Window.Manufacture.Upgrade"] = "Needs house level {0}";
    }
    // Counts the requests present in the input world under this name. A pop-up is asked for by
    // creating an entity there, so a test can check the request without the window itself opening.
    std::size_t PopUps(const std::string& name) {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Input::PopUpWindow>();
        std::vector<Entity> requests;
        input->World.GetEntities(query, requests);
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](Entity e) {
            return input->World.Get<Ecs::Input::PopUpWindow>(e).Name == name;
        }));
    }

    // Registered by the interstitial test alone; the other tests here compose the windows without
    // an ad service or premium provider of their own.
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<Premium> premium = std::make_shared<Premium>();
};

using namespace Ui::ForgeWindow;

TEST_F(GameWindowsTest, TheForgeForgesTheNextAxeFromTheStorageAndClosesByItsButton) {
    ComposeWindows();
    // Exactly the price of the first axe, so both counts must reach 0 after forging. The 15 stone
    // also fall short of the pickaxe's 30, which keeps the second row's button off although its 20
    // wood are covered.
    PutInBase(Item("Resource.Wood.Block"), 30);
    PutInBase(Item("Resource.Stone.Block"), 15);
    const Entity request = Request("Forge", forge);
    auto& panel = OpenWindow<ForgeWindow, ForgePanel>(request);
    // The top of the stack comes first: the forge lies over the root window.
    EXPECT_EQ(Windows(), (Names{"Forge", "Root"}));
    auto rows = ShownRows<ForgeDrawerBehaviour>(*panel.List());
    ASSERT_EQ(rows.size(), 4u) << "axe, pickaxe, sword and bow lines";
    ForgeDrawerBehaviour& axe = *rows[0];
    EXPECT_EQ(Text(axe._recipeLabel), "Stone axe 1");
    // The value of the axe in hand, an arrow sprite, then the value of the axe on offer. The tags
    // are part of the label's text, so the comparison includes them.
    EXPECT_EQ(Text(axe._toolSpeed), "Power: 5 <sprite name=ArrowRightGreen> <style=UpgradeGreen>8</style>");
    EXPECT_TRUE(axe._toolContainer->IsActiveSelf());
    EXPECT_FALSE(axe._weaponContainer->IsActiveSelf());
    EXPECT_TRUE(axe._button->IsInteractable());
    EXPECT_FALSE(rows[1]->_button->IsInteractable()) << "the pickaxe needs 20 wood and 30 stone";

    Press(axe._button, loop);
    // The sheet keys its tools by instrument type, so the forged axe is found in the axe's slot.
    EXPECT_EQ(sheet->Characteristics.Tools.at(Ecs::Game::EInstrumentType::Axe).Id, Item("Tool.Axe.1"));
    EXPECT_EQ(InBase(Item("Resource.Wood.Block")), 0);
    EXPECT_EQ(InBase(Item("Resource.Stone.Block")), 0);
    EXPECT_EQ(statistics->Totals["Tool.Axe.1.Produced"], 1.0);
    EXPECT_EQ(reports->Lines, (Names{"PlayerWeapon Tool.Axe.1"}));
    // The rows are collected again after the press, so the checks read what the list shows now and
    // do not lean on the earlier set.
    rows = ShownRows<ForgeDrawerBehaviour>(*panel.List());
    EXPECT_EQ(Text(rows[0]->_recipeLabel), "Iron axe 2") << "the row now offers the steel axe";
    EXPECT_TRUE(rows[0]->_blocked->GetGameObject().IsActiveSelf()) << "which needs the forge upgraded once";
    // Levels are stored from 0 and shown from 1. The label's 2 means a stored level of 1, the
    // value the next test gives the forge to unlock this same row.
    EXPECT_EQ(Text(rows[0]->_blockedLabel), "Needs forge level 2.");

    Press(panel, "Close");
    EXPECT_EQ(Windows(), (Names{"Root"}));
    // Closing marks the request entity as complete, which is how the side that asked for the
    // window can tell that it is over.
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));
}

TEST_F(GameWindowsTest, AToolForgedWithDiamondsIsReportedAsDiamondsSpentOnCrafting) {
    ComposeWindows();
    // Puts the axe straight into the sheet instead of forging it. With that axe held and the
    // forge's stored level at 1, the first row offers Tool.Axe.2, which costs diamonds. This is
    // done before the window opens, so its first drawing already sees it.
    Ecs::Game::PlayerCharacteristicsInitializer(*sheet, *data.Database)
        .AddTool(data.Database->GetTool(Item("Tool.Axe.1")));
    game->World.Get<Ecs::Game::ManufactureLevel>(forge).Value = 1;
    PutInBase(Item("Resource.Planks"), 20);
    PutInBase(Item("Resource.Iron.Ingot"), 8);
    PutInBase(Item("Resource.Diamond"), 2);
    auto& panel = OpenWindow<ForgeWindow, ForgePanel>(Request("Forge", forge));
    Press(ShownRows<ForgeDrawerBehaviour>(*panel.List())[0]->_button, loop);
    EXPECT_EQ(sheet->Characteristics.Tools.at(Ecs::Game::EInstrumentType::Axe).Id, Item("Tool.Axe.2"));
    // One forging sends three events. The size is asserted first because the lines below index
    // into the list.
    ASSERT_EQ(events->Sent.size(), 3u);
    // The first event names where the diamonds went, by workplace and tool; the last one carries
    // the amount, 2, written as text.
    EXPECT_EQ(events->Sent[0],
              R"(currency.balance {"diamond_spent":{"craft":{"Manufacture.Forge":{"Tool.Axe.2":"Tool.Axe.2"}}}})");
    EXPECT_EQ(events->Sent[2], R"(currency.balance {"diamond_spent":{"All.Diamond.Spent":"2"}})");
}

TEST_F(GameWindowsTest, AWatchedInterstitialAfterTheForgeBringsThePremiumOffer) {
    // The extra registrations go into the container before the windows are resolved from it. The
    // provider gets the input world, so its offer arrives there as a pop-up request that PopUps
    // can count.
    ComposeWindows([this](Platform::Di::ContainerBuilder& b) {
        b.RegisterInstance(ads).As<Tolvar::Advertising::IAds>();
        b.RegisterInstance(std::make_shared<Ui::PremiumProvider>(premium, input));
    });
    OpenWindow<ForgeWindow, ForgePanel>(Request("Forge", forge));
    // Opening the forge is enough to ask for the interstitial; no press is needed. The assertion
    // also guards the index on the next line.
    ASSERT_EQ(ads->Interstitials.size(), 1u);
    ads->Interstitials[0](Tolvar::Advertising::EShowResult::Finished);
    // The offer is looked for two frames after the ad's answer, not in the same call.
    loop.RunFrames(2);
    EXPECT_EQ(PopUps("PremiumOffer"), 1u);
}

using namespace Ui::ManufactureWindow;

TEST_F(GameWindowsTest, TheWorkshopStartsARecipeCountsItDownAndCollects) {
    ComposeWindows();
    // Ten blocks against a price of four: the row shows "10/4", and 6 remain once the recipe is
    // started.
    PutInBase(Item("Resource.Wood.Block"), 10);
    auto& panel = OpenWindow<ManufactureWindow, ManufacturePanel>(Request("Manufacture", workshop));
    auto rows = ShownRows<ManufactureDrawerBehaviour>(*panel.List());
    ASSERT_EQ(rows.size(), 2u) << "planks and ingots";
    ManufactureDrawerBehaviour& planks = *rows[0];
    EXPECT_EQ(Text(planks._recipeName), "Planks");
    EXPECT_EQ(Text(planks._craftLabel), "Make");
    EXPECT_EQ(Text(planks._duration), "8") << "under a minute only the seconds";
    EXPECT_EQ(planks._price[0]->_quantity->GetText(), "10/4") << "held before needed, as the house's";
    EXPECT_TRUE(rows[1]->_blocked->GetGameObject().IsActiveSelf()) << "ingots need the workshop upgraded";
    EXPECT_EQ(Text(rows[1]->_blockedLabel), "Needs workshop level 2");

    Press(planks._craft, loop);
    // The price is taken at the start, not at collection: 10 - 4 = 6.
    EXPECT_EQ(InBase(Item("Resource.Wood.Block")), 6);
    EXPECT_EQ(planks.State(), ERecipeState::InProgress);
    EXPECT_TRUE(planks._speedUp->GetGameObject().IsActiveSelf());
    EXPECT_EQ(reports->Lines, (Names{"PlayerCraft Manufacture.Workshop Resource.Planks 1"}));

    // The row counts down on frame time; a press is judged on the wall clock.
    loop.RunFrames(8 * 60 + 5);
    // 8 * 60 + 5 = 485 frames cover the eight seconds at sixty frames a second, with five to
    // spare. The test's clock gets its eight seconds only afterwards, so the row reached this
    // state by its own countdown.
    EXPECT_EQ(planks.State(), ERecipeState::Finished);
    EXPECT_EQ(Text(planks._craftLabel), "Collect");
    // Without this step the press would still find time left on the clock and be taken for a
    // speed-up instead of a collection.
    clock->Now += 8.0;
    Press(planks._craft, loop);
    EXPECT_EQ(InBase(Item("Resource.Planks")), 2);
    // Counts collections and not pieces: the recipe gave two planks, yet the total is 1.
    EXPECT_EQ(statistics->Totals["Resource.Planks.Recipe"], 1.0);
    EXPECT_EQ(planks.State(), ERecipeState::NotStarted);
}

TEST_F(GameWindowsTest, ASpeedUpCostsACrystalPerTwentySecondsBegunAndIsReported) {
    ComposeWindows();
    PutInBase(Item("Resource.Wood.Block"), 4);
    PutInBase(Item("Currency.Crystal"), 5);
    auto& panel = OpenWindow<ManufactureWindow, ManufacturePanel>(Request("Manufacture", workshop));
    ManufactureDrawerBehaviour& planks = *ShownRows<ManufactureDrawerBehaviour>(*panel.List())[0];
    Press(planks._craft, loop);
    // Eight seconds are left, which begin a single step of twenty, so the price is one crystal and
    // 5 - 1 = 4 remain.
    EXPECT_EQ(Text(planks._speedUpPrice), "1");
    Press(planks._speedUp, loop);
    EXPECT_EQ(InBase(Item("Currency.Crystal")), 4);
    // A speed-up ends the wait but hands nothing over; the row waits for another press to collect.
    EXPECT_EQ(planks.State(), ERecipeState::Finished);
    ASSERT_FALSE(events->Sent.empty());
    EXPECT_EQ(
        events->Sent[0],
        R"(currency.balance {"crystal_spent":{"craft.boost":{"Manufacture.Workshop":{"Resource.Planks":"Resource.Planks"}}}})");
}

using namespace Ui::InventoryWindow;

TEST_F(GameWindowsTest, TheInventoryShowsTheBagAndOpensTheCharacteristicsInItsPlace) {
    ComposeWindows();
    // Two kinds of item, so two cells are expected. The second quantity has four digits, enough to
    // tell a whole number from a shortened one.
    PutInBag(Item("Resource.Wood.Block"), 5);
    PutInBag(Item("Resource.Stone.Block"), 1234);
    auto& panel = OpenWindow<InventoryWindow, InventoryPanel>(Request("Inventory"));
    const auto cells = ShownRows<InventoryItemDrawerBehaviour>(*panel.List());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->_price->_icon->GetSprite(), "Icons/Resource.Wood.Block");
    EXPECT_EQ(cells[0]->_price->_quantity->GetText(), "5");
    EXPECT_EQ(cells[1]->_price->_quantity->GetText(), "1234") << "whole numbers, not the short price form";
    auto* axe = Ui::WindowPanels::ChildBehaviour<Ui::Common::PriceDrawerBehaviour>(panel, "Item.Axe");
    // The lookup by child name gives null if the view has no such child or behaviour, so the test
    // stops here before reading the icon.
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->_icon->GetSprite(), "Icons/Tool.Axe.0");
    // Checks only that something is written, since the number depends on the item weights in the
    // game data.
    EXPECT_NE(LabelOf(panel, "Weight"), "") << "the bag's weight";

    Press(panel, "Characteristics");
    // The press leaves a request in the input world and takes the inventory off the stack. The
    // characteristics window is not opened within this test, so the root window is alone.
    EXPECT_EQ(PopUps("Characteristics"), 1u);
    EXPECT_EQ(Windows(), (Names{"Root"}));
}

using namespace Ui::UpgradeWindow;

TEST_F(GameWindowsTest, BuyingAPlayerUpgradeMovesItsLevelAndPriceAndReportsIt) {
    ComposeWindows();
    // The first level's price in wood, to the block: it reads "20" before the press and the
    // storage holds 0 after it.
    PutInBase(Item("Resource.Wood.Block"), 20);
    PutInBase(Item("Resource.Stone.Block"), 10);
    auto& panel = OpenWindow<UpgradeWindow, UpgradePanel>(Request("Upgrade"));
    auto rows = ShownRows<UpgradeDrawerBehaviour>(*panel.List());
    ASSERT_EQ(rows.size(), 4u);
    UpgradeDrawerBehaviour& speed = *rows[0];
    EXPECT_EQ(Text(speed._name), "Swift feet");
    EXPECT_EQ(Text(speed._levels), "0/3");
    EXPECT_EQ(Text(speed._description), "Speed 0 -> 0.4");
    EXPECT_EQ(speed._price[0]->_quantity->GetText(), "20");
    EXPECT_EQ(Text(rows[3]->_description), "Faster work 0% -> 10%") << "production in percent";

    Press(speed._button, loop);
    EXPECT_EQ(sheet->GetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Speed")), 1);
    EXPECT_EQ(InBase(Item("Resource.Wood.Block")), 0);
    // The same row object is read again: a purchase redraws level, price and lock in place.
    EXPECT_EQ(Text(speed._levels), "1/3");
    EXPECT_EQ(speed._price[0]->_quantity->GetText(), "15") << "level 2 costs 15 planks";
    EXPECT_TRUE(speed._blocked->GetGameObject().IsActiveSelf()) << "and needs the house upgraded once";
    EXPECT_EQ(Text(speed._blockedLabel), "Needs house level 2");
    EXPECT_EQ(statistics->Totals["Upgrade.Player"], 1.0);
    EXPECT_EQ(reports->Lines, (Names{"PlayerUpgrade Upgrade.Speed 1"}));

    // Pressing the lock buys nothing; it asks for the structure's upgrade window through the input
    // world.
    Press(speed._blocked, loop);
    EXPECT_EQ(PopUps("UpgradeStructure"), 1u) << "a locked row opens the house's upgrade";
    Press(panel, "Close");
    EXPECT_EQ(Windows(), (Names{"Root"}));
}

using namespace Ui::SettingsWindow;

TEST_F(GameWindowsTest, SettingsSwitchTheMusicStepTheLanguageAndCopyTheIdOnceItCame) {
    ComposeWindows();
    // Set before the window opens, so the presenter and the knob start from "on" and the first
    // press has to turn the music off.
    sound->SetMusicEnabled(true);
    auto& panel = OpenWindow<SettingsWindow, SettingsPanel>(Request("Settings"));
    // The presenter the panel is bound to, taken from the same scope, so its values can be
    // compared with what the view shows.
    auto values = scope->Resolve<SettingsPresenter>();
    EXPECT_TRUE(values->Music.Value());
    EXPECT_EQ(LabelOf(panel, "Language"), "English");
    auto* music = Ui::WindowPanels::ChildBehaviour<ToggleButtonBehaviour>(panel, "ToggleMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Progress(), 1.0f) << "the knob slid to on";

    Press(panel, "ToggleMusic");
    // One press has to reach the presenter's value, the stored setting, the playing music, the
    // report and the knob; each is checked by itself because one could change without the others.
    EXPECT_FALSE(values->Music.Value());
    EXPECT_FALSE(sound->MusicEnabled());
    EXPECT_EQ(speakers.MusicStops, 1);
    EXPECT_EQ(reports->Lines, (Names{"DisableMusic"}));
    EXPECT_EQ(music->Progress(), 0.0f);

    Press(panel, "NextLanguage");
    EXPECT_EQ(LabelOf(panel, "Language"), "Russian");

    // The clipboard is shared by the whole process. It is emptied here so that an earlier text
    // cannot upset the next check, and again at the end so that this test leaves none behind.
    Platform::Services::Clipboard::Reset();
    Press(panel, "IdContainer");
    EXPECT_EQ(Platform::Services::Clipboard::GetText(), "") << "no id yet";
    // The id arrives while the window is already open, so the label must follow the answer without
    // being opened again.
    userIds->Answer("device-7");
    EXPECT_EQ(LabelOf(panel, "IdLabel"), "device-7");
    Press(panel, "IdContainer");
    EXPECT_EQ(Platform::Services::Clipboard::GetText(), "device-7");
    Platform::Services::Clipboard::Reset();

    Press(panel, "Close");
    EXPECT_EQ(Windows(), (Names{"Root"}));
}

}  // namespace
}  // namespace WindowsTest

namespace WindowsTest {
namespace {

// Each window is built over its view once it opened; ending the scope disposes the presenters before
// the stack lets the windows go, and no panel may fail on that.
TEST_F(GameWindowsTest, EveryGameWindowOpensOverItsViewAndTheScopeEndsCleanly) {
    ComposeWindows();
    // Each window name with the structure it is opened for; Null where the window is not about a
    // structure.
    const std::vector<std::pair<std::string, Entity>> requests{
        {"Forge", forge},          {"Manufacture", workshop},  {"Inventory", Entity::Null},
        {"Upgrade", Entity::Null}, {"Settings", Entity::Null}, {"Characteristics", Entity::Null},
        {"Storage", Entity::Null}, {"UpgradeStructure", house}};
    for (const auto& [name, structure] : requests) {
        const auto type = Tolvar::Quendle::WindowTypes::Find(name);
        // Stops at an unknown name, before the empty optional would be dereferenced.
        ASSERT_TRUE(type.has_value()) << name;
        // Opening is asynchronous: the task is let go and the thirty frames below carry it to its
        // end. Back is handled likewise, so one window is gone before the next opens.
        stack->Open(*type, Request(name, structure)).Forget();
        loop.RunFrames(30);
        EXPECT_EQ(Windows().front(), name);
        stack->Back().Forget();
        loop.RunFrames(30);
    }
    // The scope is disposed while the stack still exists, and the pointer is then cleared so that
    // no ended scope is left in the fixture.
    scope->Dispose();
    scope.reset();
}

}  // namespace
}  // namespace WindowsTest
