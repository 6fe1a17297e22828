// The "NoAds" and "NotEnoughResources" pop-ups opened over a root window from their shipped views:
// the missing amounts read from the request (its bag disposed and removed), the from-shop flag, and
// where each button leads; and the placeholder that covers a simulated advertisement's show.
#include "OfferWindowsFixture.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::Testing {
namespace {

using Ui::NotEnoughResourcesOfferWindow::NotEnoughResourcesOfferPanel;
using Ui::NotEnoughResourcesOfferWindow::NotEnoughResourcesOfferPresenter;
using ShortWindow = Ui::NotEnoughResourcesOfferWindow::NotEnoughResourcesOfferWindow;

class PopUpWindows : public OfferWindows {
protected:
    PopUpWindows() {
        // Set before Compose, so the icons are in place before a window is drawn. The pointer is
        // borrowed from data, which lives as long as the fixture.
        Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Game.Icons.get());
        Compose();
    }

    TradeTests::ShippedData data;
    ItemId wood = ItemId::Create("Resource", "Wood", "Block");
    ItemId stone = ItemId::Create("Resource", "Stone", "Block");
};

TEST_F(PopUpWindows, AShortUpgradeListsTheMissingAmountsAndItsPurchaseOpensTheShop) {
    const Entity request = Request({{wood, 30}, {stone, 5}}, std::nullopt);
    // Taken after Request has rented its array, so a return of that array shows as exactly one
    // more free.
    const std::size_t free = BagItemArrayPool::FreeCount();
    Open<ShortWindow>(request);
    // The root and the pop-up.
    ASSERT_EQ(stack->Stack().size(), 2u);
    auto presenter = scope->Resolve<NotEnoughResourcesOfferPresenter>();
    EXPECT_EQ(presenter->Items(), (std::vector<Ecs::Game::Price>{{wood, 30}, {stone, 5}}));
    EXPECT_EQ(presenter->Reward.Value(), presenter->Items());
    // The request carries no flag at all here, and that reads as not from the shop.
    EXPECT_FALSE(presenter->IsFromShop);
    EXPECT_FALSE(input->World.Has<Ecs::Game::Bag>(request)) << "the bag was taken off the request";
    EXPECT_EQ(BagItemArrayPool::FreeCount(), free + 1) << "and its array returned";

    auto window = scope->Resolve<ShortWindow>();
    Click(*window->Panels().Get<NotEnoughResourcesOfferPanel>(), "Purchase");
    // The purchase button closes this window and leaves one request for the shop. The shop itself
    // does not open, as this fixture only records the request.
    EXPECT_EQ(stack->Stack().size(), 1u);
    EXPECT_EQ(ShopRequests(), 1u);
}

TEST_F(PopUpWindows, FromTheShopPurchaseOnlyGoesBackAndARequestWithoutABagListsNothing) {
    Open<ShortWindow>(Request({{wood, 1}}, true));
    auto presenter = scope->Resolve<NotEnoughResourcesOfferPresenter>();
    EXPECT_TRUE(presenter->IsFromShop);
    auto window = scope->Resolve<ShortWindow>();
    Click(*window->Panels().Get<NotEnoughResourcesOfferPanel>(), "Purchase");
    EXPECT_EQ(stack->Stack().size(), 1u);
    // The player came from the shop, so going back is enough and no second request is made.
    EXPECT_EQ(ShopRequests(), 0u);

    // The presenter resolved above serves this opening too. It still held one wood and a true
    // flag, so the checks below show that both are replaced, even by a request without a bag.
    Open<ShortWindow>(Request({}, false));
    EXPECT_TRUE(presenter->Items().empty());
    EXPECT_FALSE(presenter->IsFromShop);
    Click(*window->Panels().Get<NotEnoughResourcesOfferPanel>(), "Close");
    EXPECT_EQ(stack->Stack().size(), 1u);
}

// Three windows are on the stack, and one press of Close has to bring it to 1. Closing just the
// top window would leave 2.
TEST_F(PopUpWindows, NoAdsClosesEveryWindowAboveTheRoot) {
    Open<ShortWindow>(Request({}, std::nullopt));
    const Entity message = Ecs::Input::InputExtensions::OpenPopUpWindow(input->World, "NoAds");
    Open<NoAdsWindow::NoAdsWindow>(message);
    ASSERT_EQ(stack->Stack().size(), 3u);
    auto window = scope->Resolve<NoAdsWindow::NoAdsWindow>();
    Click(*window->Panels().Get<NoAdsWindow::NoAdsPanel>(), "Close");
    EXPECT_EQ(stack->Stack().size(), 1u);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(message)) << "the request is completed on hide";
}

using Ui::SimulatedAdvertisementWindow::SimulatedAdvertisementPlaceholder;
using PlaceholderWindow = Ui::SimulatedAdvertisementWindow::SimulatedAdvertisementWindow;
using Platform::Services::AdKind;

// Composes in ComposeOver and not in a constructor, because the service's settings differ between
// tests. Each test has to call it first: service and placeholder are null until then.
class SimulatedAdvertisement : public OfferWindows {
protected:
    void ComposeOver(bool timedEvents) {
        Platform::Services::SimulatedAdService::Settings settings;
        // With automatic events the service plays a show through by itself as Update moves it on.
        // Without them a test raises each event by hand.
        settings.AutoEvents = timedEvents;
        service = std::make_shared<Platform::Services::SimulatedAdService>(settings);
        service->SetReady(AdKind::Rewarded, "R", true);
        Compose([this](ContainerBuilder& b) { b.RegisterInstance(service).As<Platform::Services::IAdService>(); });
        placeholder = scope->Resolve<SimulatedAdvertisementPlaceholder>();
    }
    // Moves the service and the frame loop together in steps of a sixtieth of a second, the
    // service first, so that the frame can react to what it raised. Part of a step counts as a
    // whole one: 0.02 seconds takes two steps.
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            service->Update(1.0f / 60.0f);
            loop.RunFrame();
        }
    }

    std::shared_ptr<Platform::Services::SimulatedAdService> service;
    std::shared_ptr<SimulatedAdvertisementPlaceholder> placeholder;
};

// A rewarded show and an interstitial one (which mutes the game as long) are covered alike.
TEST_F(SimulatedAdvertisement, EitherKindOfShowIsCoveredByThePlaceholderUntilItEnds) {
    ComposeOver(true);
    service->SetReady(AdKind::Interstitial, "I", true);
    // Both kinds run one after the other in the same scope, so the second round also shows that
    // the first left the placeholder ready for another show.
    for (const auto& [kind, unit] : {std::pair{AdKind::Rewarded, "R"}, std::pair{AdKind::Interstitial, "I"}}) {
        service->Show(kind, unit);
        Seconds(0.05f);
        const Ecs::EntityReference request = placeholder->Request();
        ASSERT_TRUE(request.IsAlive()) << unit << ": asked for as the show starts";
        EXPECT_EQ(input->World.Get<Ecs::Input::PopUpWindow>(request.Entity).Name, "SimulatedAdvertisement");
        // The placeholder only makes the request, so the test opens the window for it, as it does
        // for the other pop-ups.
        Open<PlaceholderWindow>(request.Entity);
        EXPECT_EQ(stack->Stack().back(), scope->Resolve<PlaceholderWindow>());
        // Adding up the steps, this is 0.05 + 1.5 = 1.55 seconds into the show, and the cover must
        // still be on top. One second later, at 2.55, the show is over.
        Seconds(1.5f);
        EXPECT_EQ(stack->Stack().back(), scope->Resolve<PlaceholderWindow>()) << unit << ": for the whole show";
        Seconds(1.0f);
        EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request.Entity));
        // The request is marked complete first, and the window needs some more frames to leave the
        // stack.
        loop.RunFrames(30);
        EXPECT_EQ(stack->Stack().size(), 1u) << unit << ": gone with the show";
    }
}

TEST_F(SimulatedAdvertisement, AServiceThatStandsForANetworkShowsNoPlaceholder) {
    ComposeOver(false);
    service->Show(AdKind::Rewarded, "R");
    // The event is raised by hand, as it would come from a network, and it must not bring up the
    // cover.
    service->Raise(AdKind::Rewarded, Platform::Services::AdEvent::Displayed);
    EXPECT_FALSE(placeholder->Request().IsAlive());
}

}  // namespace
}  // namespace Ui::Testing
