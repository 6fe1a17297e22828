// The shop window over its shipped view and the shipped catalogue: which drawers show in which order and
// what they read, buying a shelf product with exactly enough crystals and with too few, the premium row
// closing the shop, a bundle bought here giving way to the next at the next opening with the drawers
// reused, and the drawers' thresholds.
#include <functional>
#include <set>

#include "OfferWindowsFixture.hpp"
#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/OfferFakes.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/offers/OffersInstaller.hpp"
#include "ui/offers/ShopWindow.hpp"

namespace Ui::Testing {
namespace {

using namespace Ui::ShopWindow;
using Window = Ui::ShopWindow::ShopWindow;
using Names = std::vector<std::string>;
using Tolvar::Hoardwell::ItemIdConstants;

// Echoes the id behind a fixed prefix, so an expected label such as "text Shop.Item.Wood" proves
// which id was looked up and that it went through localization.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Identifier::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Identifier::LocalizationId& id) const override { return "text " + id.ToString(); }
    bool TryGet(const Tolvar::Identifier::LocalizationId& id, std::string& result) const override {
        result = Get(id);
        return true;
    }
};

// Keeps log calls in order as plain strings: the name alone, or the name, a space and the
// parameters as JSON. Revenue, ad revenue and the sending switch leave no trace in Sent.
class Events final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    Names Sent;
    void Log(const std::string& name) override { Sent.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Sent.push_back(name + " " + parameters.dump());
    }
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};

class Popups final : public Ecs::Game::INotEnoughCurrencyPresenter {
public:
    std::vector<std::pair<std::vector<BagItem>, bool>> Opened;
    // The items are copied out before Dispose, because the bag's contents must not be read
    // afterwards. The flag is kept beside them so a test can tell who asked for the pop-up.
    void Open(Ecs::Game::Bag bag, bool isFromShop) override {
        Opened.emplace_back(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()), isFromShop);
        bag.Dispose();
    }
};

// The answers are constant and EnablePremium does nothing, so the premium row stays at index 2 at
// each opening and the row numbers used in the tests hold.
class NoPremium final : public Tolvar::Trade::IPremiumStorage {
public:
    bool GetPremiumState() override { return false; }
    bool CanShowPremiumOffer() override { return true; }
    bool OneTimeProductsReceived() override { return false; }
    void EnablePremium() override {}
    bool IncrementTryShow() override { return false; }
    void OnPremiumProductsReceived() override {}
};

class Shop : public OfferWindows {
protected:
    // The body runs after all members below are built, so it can use cells, bundles and handler.
    // The container, its cells and the loaded bundle chain are in place before the scope is
    // composed.
    Shop() {
        Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Game.Icons.get());
        RegisterOfferWindowComponents(registry);
        Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
        for (int i = 0; i < 8; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
        bundles->Load(nullptr);
        InstallOfferWindows(installer);
        // The container receives the fixture's own shared objects, not copies. That is why a test
        // can click in the window and then read the result from shop, bundles or events.
        Compose([this](ContainerBuilder& b) {
            b.RegisterInstance(trade).As<Tolvar::Trade::ITradeDatabase>();
            b.RegisterInstance(products).As<Tolvar::Trade::IProductDatabase>();
            b.RegisterInstance(std::make_shared<Texts>()).As<Tolvar::Localization::ILocalization>();
            b.RegisterInstance(handler).As<Ecs::Game::IShopPurchaseHandler>();
            b.RegisterInstance(balance);
            b.RegisterInstance(bundles);
            b.RegisterInstance(std::make_shared<PremiumProvider>(std::make_shared<NoPremium>(), input));
            b.RegisterInstance(std::shared_ptr<Ecs::Game::GameConstants>(data.Game.Constants));
        });
    }

    // Asks for the window through the input world, as a deferred request, and then takes the panel
    // from the resolved window. Drawer, Slot and Strip read panel, so this must run before them.
    void OpenShop() {
        Open<Window>(Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "Shop"));
        panel = scope->Resolve<Window>()->Panels().Get<ShopPanel>();
    }
    // A wrong row number throws from at(), and a row of another type throws from the reference
    // cast. A changed catalogue order therefore ends the test with an exception instead of reading
    // the wrong drawer.
    template <class T>
    T& Drawer(std::size_t row) {
        return dynamic_cast<T&>(panel->Mediator()->Active().at(row).Require());
    }
    // The row must be a shelf; in the shipped catalogue those are rows 4 and 6. Slots count from
    // 0.
    ProductDrawerBehaviour& Slot(std::size_t row, std::size_t slot) {
        return Drawer<ShopRowBehaviour>(row).Slots().at(slot).Require();
    }
    static std::string Text(const Platform::Weak<Platform::Ui::Label>& label) { return label.Require().GetText(); }
    static bool Shows(const Platform::Weak<Platform::Ui::Label>& label) {
        return label.Require().GetGameObject().IsActiveSelf();
    }
    // The currency strip's quantities, left to right.
    Names Strip() {
        auto* strip = OfferPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*panel, "Currency");
        Names shown;
        for (const auto& drawer : strip->Reserved()) shown.push_back(drawer.Require()._quantity.Require().GetText());
        return shown;
    }
    // Thirty frames pass after the click before the caller looks, so work that the window spreads
    // over frames has time to finish.
    void Buy(ProductDrawerBehaviour& slot) {
        slot._button.Require().onClick.Invoke();
        loop.RunFrames(30);
    }

    TradeTests::ShippedData data;
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> trade =
        std::make_shared<Tolvar::Trade::TradeDatabaseAsset>(data.Read(data.Trade));
    std::shared_ptr<Tolvar::Trade::ProductDatabase> products = std::make_shared<Tolvar::Trade::ProductDatabase>();
    Tolvar::Trade::ProductFactory productFactory{std::make_shared<Tolvar::Trade::PriceFactory>()};
    // Built from the objects behind trade, products and productFactory, so it has to stay below
    // all three.
    Tolvar::Trade::ProductDatabaseFiller filler{*trade, *products, productFactory};
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    // One processor serves three places: the window through the container, the purchase handler as
    // a listener, and the tests through Current.
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles =
        std::make_shared<Tolvar::Trade::BundleOfferProcessor>(trade, time,
                                                              std::make_shared<TradeTests::RecordedNotifications>());
    std::shared_ptr<Events> events = std::make_shared<Events>();
    // Its analytics controller is built over events, which is how the crystals spent in a purchase
    // end up in events->Sent.
    std::shared_ptr<CurrencyBalance> balance =
        std::make_shared<CurrencyBalance>(std::make_shared<Tolvar::Analytics::AnalyticsController>(events),
                                          std::make_shared<Tolvar::Statistics::StatisticsManager>(
                                              std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
                                              std::make_shared<Tolvar::Statistics::StatisticsDictionary>()));
    ItemId crystal = ItemIdConstants::Crystal();
    ItemId diamond = ItemIdConstants::Diamond();
    ItemId wood = ItemId::Create("Resource", "Wood", "Block");
    Tolvar::Hoardwell::ItemInstanceDatabase registryOfItems;
    Tolvar::Hoardwell::ItemsFactory instances{registryOfItems};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{*data.Game.Database, instances};
    // Declared above shop, which is constructed with it and opens it when the currency falls
    // short.
    Popups popups;
    std::shared_ptr<Ecs::Game::InventoryShop> shop = std::make_shared<Ecs::Game::InventoryShop>(stacks, popups);
    // A successful purchase is passed on to both listeners: balance reports the crystals spent,
    // and bundles moves the chain on if the product was its running offer.
    std::shared_ptr<Ecs::Game::ShopPurchaseHandler> handler = std::make_shared<Ecs::Game::ShopPurchaseHandler>(
        trade, shop, std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>>{balance, bundles});
    std::shared_ptr<ShopPanel> panel;
};

TEST_F(Shop, TheRowsShowInCatalogueOrderWithWhatTheirProcessorsGive) {
    // Seven is an amount that no price here uses, so the 7 read from the strip at the end can come
    // only from the cells.
    shop->Add(crystal, 7);
    OpenShop();
    // The list of types fixes the row numbers for all tests of this fixture: 1 is the bundle, 2
    // the premium row, 4 and 6 the shelves, and 0, 3 and 5 the headers.
    std::vector<EShopRowType> types;
    for (const auto& drawer : panel->Mediator()->Active()) types.push_back(drawer.Require().Type());
    using T = EShopRowType;
    EXPECT_EQ(types,
              (std::vector<T>{T::Header, T::OfferBundle, T::PremiumBundle, T::Header, T::Row, T::Header, T::Row}));
    EXPECT_EQ(Text(Drawer<ShopHeaderRowBehaviour>(0)._label), "text Shop.Header.Offers");

    auto& bundle = Drawer<ShopBundleDrawerBehaviour>(1);
    EXPECT_EQ(Text(bundle._headerLabel), "text Offer.Starter.Name");
    EXPECT_EQ(Text(bundle._priceLabel), "50");
    EXPECT_EQ(Text(bundle._priceLabelPrevious), "90");
    EXPECT_EQ(Text(bundle._flagLabel), "Sale");
    // Two full days read as 48 hours; the label has no part for days.
    EXPECT_EQ(Text(bundle._durationLabel), "48:00:00");
    EXPECT_EQ(bundle.Product().Text(), "Product.Bundle.Starter");
    EXPECT_EQ(bundle._reward.at(2)->_quantity->GetText(), "30") << "planks, the third item";

    auto& premium = Drawer<ShopPremiumDrawerBehaviour>(2);
    EXPECT_EQ(Text(premium._headerLabel), "text Premium.Header");
    EXPECT_EQ(Text(premium._priceLabel), "300");
    EXPECT_EQ(Text(premium._labels.at(2)), "text Premium.Line.3");

    // Resources: four products, no previous prices; the exchange shelf has three, the big pouch on sale.
    EXPECT_EQ(Slot(4, 0).Product().Text(), "Product.Wood.50");
    // Two different quantities sit in one slot: this one is the wood received, 50, and the one
    // inside Price is the crystals asked, 10.
    EXPECT_EQ(Text(Slot(4, 0)._quantity), "50");
    EXPECT_EQ(Text(Slot(4, 0).Price->_quantity), "10");
    EXPECT_EQ(Text(Slot(4, 0)._label), "text Shop.Item.Wood");
    EXPECT_FALSE(Shows(Slot(4, 0).Previous));
    // The fourth product fills the last slot of this shelf. The same slot of the exchange shelf
    // has no product and is checked as hidden below.
    EXPECT_TRUE(Slot(4, 3).GetGameObject().IsActiveSelf());
    // The sale shows in two places of the same slot, the old price and the flag. Slot 0 beside it
    // has no flag, so the flag belongs to the product and not to the shelf.
    EXPECT_EQ(Text(Slot(6, 1).Previous), "120");
    EXPECT_TRUE(Slot(6, 1)._flagParent->IsActiveSelf());
    EXPECT_FALSE(Slot(6, 0)._flagParent->IsActiveSelf());
    EXPECT_FALSE(Slot(6, 3).GetGameObject().IsActiveSelf()) << "a slot without a product stays hidden";
    EXPECT_EQ(Strip(), (Names{"7", "0"})) << "crystals, then diamonds";
}

TEST_F(Shop, AProductBoughtWithExactlyEnoughCrystalsGivesItsItemsOnceAndRefreshesTheStrip) {
    // Equal to the price of 10, the lowest balance that may buy. A strict comparison in the shop
    // would turn this purchase away.
    shop->Add(crystal, 10);
    OpenShop();
    Buy(Slot(4, 0));
    EXPECT_EQ(shop->Count(crystal), 0);
    // Exactly one pack of 50. A click handled twice could not hide here as 100 wood.
    EXPECT_EQ(shop->Count(wood), 50);
    // The shop was not reopened, so the strip has to follow the purchase by itself, from 10 down
    // to 0.
    EXPECT_EQ(Strip(), (Names{"0", "0"}));
    EXPECT_TRUE(popups.Opened.empty());
    // The shelf's buy point: an item of the shop.
    EXPECT_EQ(events->Sent, (Names{R"(currency.balance {"crystal_spent":{"shop.item":"Product.Wood.50"}})",
                                   R"(currency.balance {"crystal_spent":{"Shop.Crystal.Spent":"10"}})",
                                   R"(currency.balance {"crystal_spent":{"All.Crystal.Spent":"10"}})"}));
    // The window on top of the stack is compared by identity with the resolved one.
    EXPECT_EQ(stack->Stack().back(), scope->Resolve<Window>()) << "the shop stays open";
}

TEST_F(Shop, TooFewCrystalsTakeNothingAndAskForTheNotEnoughResourcesPopUpFromTheShop) {
    // The product costs 40, so 39 is the highest balance that must be refused.
    shop->Add(crystal, 39);
    OpenShop();
    Buy(Slot(6, 0));
    // Both sides are checked, because a purchase that took the crystals first and failed later
    // would leave less than 39.
    EXPECT_EQ(shop->Count(crystal), 39);
    EXPECT_EQ(shop->Count(diamond), 0);
    ASSERT_EQ(popups.Opened.size(), 1u);
    EXPECT_TRUE(popups.Opened[0].second) << "from the shop";
    ASSERT_EQ(popups.Opened[0].first.size(), 1u);
    // The pop-up is given the missing part, 40 - 39 = 1, and not the full price.
    EXPECT_EQ(popups.Opened[0].first[0].Quantity, 1) << "one crystal short";
    // Nothing was spent, so the listeners must not have been told of a success.
    EXPECT_TRUE(events->Sent.empty());
}

TEST_F(Shop, BuyingThePremiumRowClosesTheShopEvenWithoutTheCrystals) {
    // No crystals are added first, so the price of 300 cannot be paid and the click leads to the
    // pop-up.
    OpenShop();
    auto& premium = Drawer<ShopPremiumDrawerBehaviour>(2);
    premium._button.Require().onClick.Invoke();
    loop.RunFrames(30);
    EXPECT_EQ(popups.Opened.size(), 1u);
    // Closing follows the click on the premium row and not the outcome of the purchase. This
    // differs from a shelf product, where the shop stays on top.
    EXPECT_NE(stack->Stack().back(), scope->Resolve<Window>());
}

// The bundle bought here moves the chain on: it stays listed while the shop is open and the next
// offer replaces it at the next opening, so the discounted Starter cannot be bought twice.
TEST_F(Shop, TheBundleBoughtHereIsReplacedByTheNextOfferWhenTheShopOpensAgainWithTheDrawersReused) {
    // Enough for the bundle at 50 and the wood at 10, so no step of this test fails for lack of
    // crystals.
    shop->Add(crystal, 1000);
    OpenShop();
    // The addresses serve as identities only; they are compared later and never followed.
    std::vector<const AShopBehaviour*> first;
    for (const auto& drawer : panel->Mediator()->Active()) first.push_back(drawer.Get());
    Drawer<ShopBundleDrawerBehaviour>(1)._button.Require().onClick.Invoke();
    loop.RunFrames(30);
    EXPECT_EQ(shop->Count(crystal), 950);
    // The chain has already moved on here, while the open row still shows Starter. Rows are built
    // at opening, so the two disagree until the shop is opened again.
    EXPECT_EQ(bundles->Current->Id.Text(), "Offer.Builder");
    EXPECT_EQ(Text(Drawer<ShopBundleDrawerBehaviour>(1)._headerLabel), "text Offer.Starter.Name")
        << "a purchase does not rebuild the rows";
    // The handler tells bundles about this purchase too. The processor must compare the product
    // with its running offer, or any wood bought would skip a bundle.
    Buy(Slot(4, 0));
    EXPECT_EQ(bundles->Current->Id.Text(), "Offer.Builder") << "a shelf product leaves the chain alone";
    Click(*panel, "Close");
    OpenShop();
    std::vector<const AShopBehaviour*> again;
    for (const auto& drawer : panel->Mediator()->Active()) again.push_back(drawer.Get());
    // The sizes are compared first because a set drops duplicates. The sets then ignore order,
    // since a reused drawer may come back in another row of its type.
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::set<const AShopBehaviour*>(again.begin(), again.end()),
              std::set<const AShopBehaviour*>(first.begin(), first.end()))
        << "no drawer was made again";
    EXPECT_EQ(Text(Drawer<ShopBundleDrawerBehaviour>(1)._headerLabel), "text Offer.Builder.Name");
    // A header may have served another row before, so its text must be written anew. Row 3 is
    // checked because three headers share one type and could be swapped.
    EXPECT_EQ(Text(Drawer<ShopHeaderRowBehaviour>(3)._label), "text Shop.Header.Resources");
}

// The drawers' edges, each a case over the shop's own drawers: the bundle's timer at 0 and once its
// 0.4 s run out, the previous price at the 0.01 threshold, the compact shelf price, a second Begin over
// an open slot and clicks after Clear.
TEST_F(Shop, TheDrawersThresholds) {
    OpenShop();
    const Ecs::Game::IconId icon = Ecs::Game::Convert<Ecs::Game::IconId>(crystal);
    const ProductId wood50("Product.Wood.50");
    // Act changes a drawer and Read describes the result as one string, which is compared with
    // Expected. Name appears only in the message of a failed case.
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::function<std::string()> Read;
        std::string Expected;
    };
    // The drawer is looked up anew at each call, so a case depends on the row number and not on a
    // reference kept from an earlier one.
    auto bundle = [this]() -> ShopBundleDrawerBehaviour& { return Drawer<ShopBundleDrawerBehaviour>(1); };
    auto shelf = [this]() -> ShopRowBehaviour& { return Drawer<ShopRowBehaviour>(4); };
    // A missing object counts as hidden. Only the object's own switch is read, so an inactive
    // parent would go unnoticed.
    auto shown = [](const Platform::GameObject* object) -> std::string {
        return object != nullptr && object->IsActiveSelf() ? "shown" : "hidden";
    };
    // One product in the first slot with the price and previous price given.
    auto priced = [&](double price, double previous) {
        // The inner lambda copies what it uses because it runs long after priced has returned,
        // when references to price and previous would dangle. Clear comes before Begin because a
        // slot that is still open refuses a second Begin.
        return [=] { shelf().Clear().Begin(wood50).SetPrice(icon, price, previous).Flush(); };
    };
    auto previous = [&] { return shown(&Slot(4, 0).Previous.Require().GetGameObject()); };
    auto price = [this] { return Text(Slot(4, 0).Price->_quantity); };
    // Serves two cases in turn: first as a mark for refused or accepted, then as a real count of
    // clicks.
    int clicks = 0;
    // The cases run in this order on one open shop, and what one leaves behind is there for the
    // next. Each Act therefore sets the state its own Read looks at.
    const Case cases[] = {
        {"timer at 0 is hidden", [&] { bundle().SetDuration(0.0f); },
         [&] { return shown(bundle()._durationContainer.Get()); }, "hidden"},
        {"timer at 0.4 reads 1", [&] { bundle().SetDuration(0.4f); },
         [&] { return shown(bundle()._durationContainer.Get()) + " " + Text(bundle()._durationLabel); }, "shown 1"},
        {"timer 0.4 s after it ran out still reads 1",
         [&] {
             // The drawer's per-frame step, as the scene runs it.
             const Platform::Subscription step =
                 loop.Add(Platform::LoopPhase::Update, "BundleTimer", [&] { bundle().Update(); });
             bundle().SetDuration(0.4f);
             // The frames must outlast the 0.4 s, which Read confirms by the sign of the
             // countdown.
             loop.RunFrames(48);
         },
         [&] {
             // "over" proves that the countdown passed zero, so the text 1 is not just a timer
             // still running. Running out neither hides the container nor changes the label,
             // unlike SetDuration(0), which hides it.
             return shown(bundle()._durationContainer.Get()) + " " + Text(bundle()._durationLabel) +
                    (bundle().Countdown() < 0.0f ? " over" : " running");
         },
         "shown 1 over"},
        {"bundle previous price 0.01 is shown", [&] { bundle().SetPrice(icon, 50, 0.01); },
         [&] {
             // The limit is inclusive: 0.01 is shown and 0.009 is not. Unlike the shelf, the
             // bundle writes the decimals out.
             return shown(&bundle()._priceLabelPrevious.Require().GetGameObject()) + " " +
                    Text(bundle()._priceLabelPrevious);
         },
         "shown 0.01"},
        {"bundle previous price 0.009 is not", [&] { bundle().SetPrice(icon, 50, 0.009); },
         [&] { return shown(&bundle()._priceLabelPrevious.Require().GetGameObject()); }, "hidden"},
        // The shelf's compact amount has no decimals below 1000: shown, as 0.
        {"shelf previous price 0.01 is shown", priced(10, 0.01),
         [&] { return previous() + " " + Text(Slot(4, 0).Previous); }, "shown 0"},
        {"shelf previous price 0.009 is not", priced(10, 0.009), previous, "hidden"},
        {"a price of 250", priced(250, 0), price, "250"},
        {"a price of 1500", priced(1500, 0), price, "1.5k"},
        {"Begin over an open slot",
         [&] {
             // The first Begin leaves the slot open on purpose, with no Flush yet.
             shelf().Clear().Begin(wood50);
             try {
                 shelf().Begin(wood50);
                 // Reached only if the second Begin did not throw. The value -1 then reads as
                 // "accepted" and fails the case.
                 clicks = -1;
             } catch (const std::exception&) {
                 clicks = 1;
             }
             // Finishes the product that the first Begin started; the refused call must not have
             // spoiled the row.
             shelf().Flush();
         },
         [&] { return std::string(clicks == 1 ? "refused" : "accepted"); }, "refused"},
        {"clicks after Clear",
         [&] {
             // The case before left 1 here, which would otherwise be counted as a click.
             clicks = 0;
             shelf().Clear().Begin(wood50).Subscribe([&clicks](const ProductId&) { ++clicks; }).Flush();
             shelf().Clear();
             // The buttons are invoked directly, although their slots are hidden. A count of 0
             // thus shows that Clear removed the callback and did not merely hide the button.
             for (const auto& slot : shelf().Slots()) slot.Require()._button.Require().onClick.Invoke();
         },
         [&] {
             std::string slots;
             // Takes the first letter of "shown" or "hidden", so the four hidden slots read
             // "hhhh".
             for (const auto& slot : shelf().Slots()) slots += shown(&slot.Require().GetGameObject())[0];
             return std::to_string(clicks) + " " + slots;
         },
         "0 hhhh"},
    };
    for (const Case& c : cases) {
        c.Act();
        EXPECT_EQ(c.Read(), c.Expected) << c.Name;
    }
}

}  // namespace
}  // namespace Ui::Testing
