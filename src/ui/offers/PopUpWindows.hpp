#pragma once
// Pop-ups other windows request by name in the input world:
// - "NoAds": no rewarded advertisement could be loaded; its one button returns to the root window.
// - "SimulatedAdvertisement": while the advertising service only pretends (no network on this build),
//   the show time of a rewarded or an interstitial advertisement (the game is muted all along) is
//   covered by a window that says no advertisement is shown; the placeholder asks for it when the show
//   starts and completes it when the show ends.
// - "NotEnoughResources": the amounts a purchase or an upgrade lacks (the request's Bag, which the
//   window disposes) and the way into the shop; a request flagged as from the shop only goes back,
//   since the shop is already beneath.
// Both fade in with the open sound and out with the close sound, completing their request on hide.
// Main thread only.

#include <memory>
#include <vector>

#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "game/world/QuestData.hpp"
#include "platform/di/Scope.hpp"
#include "platform/services/AdService.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::NoAdsWindow {

class NoAdsModel {
public:
    explicit NoAdsModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows) : _windows(std::move(windows)) {}
    // Closes every window above the root, the advertise offer window included.
    void OnClose();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
};

class NoAdsPanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "NoAds";
    NoAdsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<NoAdsModel> model,
               std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Open(const Ecs::Entity& message) override { _request = message; }
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void OnClose();

    std::shared_ptr<NoAdsModel> _model;
};

class NoAdsWindow final : public Ecs::Quendle::ArchWindow, public Tolvar::Quendle::IPopUp {
public:
    NoAdsWindow() : ArchWindow(Bag::Create<NoAdsPanel>("NoAds")) {}
};

}  // namespace Ui::NoAdsWindow

namespace Ui::SimulatedAdvertisementWindow {

// Game scope: hears the rewarded and interstitial shows of a simulated advertising service for the life
// of the scope (one show runs at a time: the game is muted while it does).
class SimulatedAdvertisementPlaceholder final : public Platform::Di::IInitializable,
                                                public Platform::Di::IDisposable,
                                                public Platform::Services::IAdEventListener {
public:
    static constexpr const char* WindowName = "SimulatedAdvertisement";
    SimulatedAdvertisementPlaceholder(std::shared_ptr<Platform::Services::IAdService> service,
                                      std::shared_ptr<Ecs::Input::InputContext> input)
        : _service(std::move(service)), _input(std::move(input)) {}
    // Listens only to a simulated service: a real network shows its own advertisement.
    void Initialize() override;
    void Dispose() override;
    void OnAdEvent(Platform::Services::AdEvent event, const Platform::Services::AdEventData& data) override;
    // The request of the window now asked for; null when none is.
    Ecs::EntityReference Request() const { return _request; }

private:
    void Finish();

    std::shared_ptr<Platform::Services::IAdService> _service;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    Platform::Subscription _events;
    Platform::Subscription _interstitialEvents;
    Ecs::EntityReference _request = Ecs::EntityReference::Null;
};

// Goes back once its request is complete or gone.
class SimulatedAdvertisementPanel final : public Ecs::Quendle::AFadingPanel,
                                          public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "SimulatedAdvertisement";
    SimulatedAdvertisementPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows);
    ~SimulatedAdvertisementPanel() override;

    void Open(const Ecs::Entity& request) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}

private:
    void OnUpdate();

    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::weak_ptr<Tolvar::Quendle::WindowBus> _bus;
    Ecs::EntityReference _advertisement = Ecs::EntityReference::Null;
    bool _leaving = false;
    bool _raised = false;
};

class SimulatedAdvertisementWindow final : public Ecs::Quendle::ArchWindow, public Tolvar::Quendle::IPopUp {
public:
    SimulatedAdvertisementWindow() : ArchWindow(Bag::Create<SimulatedAdvertisementPanel>("SimulatedAdvertisement")) {}
};

}  // namespace Ui::SimulatedAdvertisementWindow

namespace Ui::NotEnoughResourcesOfferWindow {

using Ecs::Game::Price;

class NotEnoughResourcesOfferPresenter {
public:
    NotEnoughResourcesOfferPresenter() { _items.reserve(5); }
    // Fires with the missing amounts of the latest request that carried a bag.
    Tolvar::Quendle::MutableProperty<std::vector<Price>> Reward;
    bool IsFromShop = false;
    // The amounts of the latest request (empty after one without a bag).
    std::vector<Price>& Items() { return _items; }

private:
    std::vector<Price> _items;
};

class NotEnoughResourcesOfferModel {
public:
    NotEnoughResourcesOfferModel(std::shared_ptr<NotEnoughResourcesOfferPresenter> presenter,
                                 std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                 std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                 std::shared_ptr<Ecs::Input::InputContext> input);

    // Reads the request: the from-shop flag, and the bag, which it lists, disposes and removes.
    void OnOpen(Ecs::Entity request);
    void OnClose();
    // Back, then the shop unless it is already beneath.
    void OnPurchase();

private:
    std::shared_ptr<NotEnoughResourcesOfferPresenter> _presenter;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Input::InputContext> _input;
};

class NotEnoughResourcesOfferPanel final : public Ecs::Quendle::AFadingPanel,
                                           public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "NotEnoughResourcesOffer";
    NotEnoughResourcesOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                 std::shared_ptr<NotEnoughResourcesOfferPresenter> presenter,
                                 std::shared_ptr<NotEnoughResourcesOfferModel> model,
                                 std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void Redraw(const std::vector<Price>& reward);

    std::shared_ptr<NotEnoughResourcesOfferPresenter> _presenter;
    std::shared_ptr<NotEnoughResourcesOfferModel> _model;
    Platform::Subscription _reward;  // while the panel has focus
};

class NotEnoughResourcesOfferWindow final : public Ecs::Quendle::ArchWindow, public Tolvar::Quendle::IPopUp {
public:
    NotEnoughResourcesOfferWindow() : ArchWindow(Bag::Create<NotEnoughResourcesOfferPanel>("NotEnoughResources")) {}
};

}  // namespace Ui::NotEnoughResourcesOfferWindow

namespace Ui {

// The "NoAds" and "NotEnoughResources" groups of the user-interface installer, with the view
// addresses its fields hold. The "NoAds" group also holds the simulated advertisement's placeholder
// and its window (view "Window.SimulatedAdvertisement"), the other pop-up of a missing advertisement.
void RegisterNoAdsWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);
void RegisterNotEnoughResourcesWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui
