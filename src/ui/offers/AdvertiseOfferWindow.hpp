#pragma once
// The window "AdvertiseOffer": the current small advertise offer's reward, and a watch button that plays
// a rewarded advertisement and, when it was watched to the end, gives the reward, counts the view and
// marks the offer watched. With no advertisement ready it waits up to 5 s under the "Wait" pop-up,
// then tells the player through "NoAds". Answers arrive on a later frame; main thread only.

#include <memory>
#include <vector>

#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/di/EntryPoints.hpp"
#include "trade/Ads.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/offers/OfferAnalytics.hpp"
#include "ui/offers/SmallOffers.hpp"

namespace Ui::AdvertiseOfferWindow {

using Ecs::Game::Price;

class AdvertiseOfferPresenter {
public:
    AdvertiseOfferPresenter() { _items.reserve(4); }
    Tolvar::Quendle::MutableProperty<std::vector<Price>> Reward;
    const std::vector<Price>& Items() const { return _items; }
    std::vector<Price>& Items() { return _items; }

private:
    std::vector<Price> _items;
};

// Its waits and the advertisement's answer end with the scope: an answer that arrives later is dropped.
class AdvertiseOfferModel final : public Platform::Di::IDisposable {
public:
    static constexpr float WaitSeconds = 5.0f;

    AdvertiseOfferModel(std::shared_ptr<AdvertiseOfferPresenter> presenter,
                        std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                        std::shared_ptr<Tolvar::Advertising::IAds> ads, std::shared_ptr<Ecs::Game::InventoryShop> shop,
                        std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                        std::shared_ptr<Tolvar::Trade::SmallOfferModel> smallOfferModel,
                        std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                        std::shared_ptr<Ecs::Input::InputContext> input,
                        std::shared_ptr<Tolvar::Advertising::IRewardedAdsForceRequester> forceRequester,
                        std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> analytics);
    ~AdvertiseOfferModel() override { _alive.Cancel(); }
    AdvertiseOfferModel(const AdvertiseOfferModel&) = delete;
    AdvertiseOfferModel& operator=(const AdvertiseOfferModel&) = delete;
    void Dispose() override { _alive.Cancel(); }

    bool AdsReady() const;
    void OnOpen(Ecs::Entity request);
    void OnClose();
    void TryShowAd();
    void OnShowAd();
    void OnNotReady();
    void OnComplete(Tolvar::Advertising::EShowResult result);
    void GiveReward();

    bool IsShowing() const { return _isShowing; }

private:
    void InternalShowAd();
    Platform::Task<> OnNotReadyInternal();
    Platform::Task<> OnCompleteInternal(Tolvar::Advertising::EShowResult result);
    void Click();

    Tolvar::Trade::SmallOffer _current;
    Ecs::Entity _waitEntity = Ecs::Entity::Null;
    bool _isShowing = false;
    std::shared_ptr<AdvertiseOfferPresenter> _presenter;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Tolvar::Advertising::IAds> _ads;
    std::shared_ptr<Ecs::Game::InventoryShop> _shop;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
    std::shared_ptr<Tolvar::Trade::SmallOfferModel> _smallOfferModel;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    std::shared_ptr<Tolvar::Advertising::IRewardedAdsForceRequester> _forceRequester;
    std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> _analytics;
    Platform::CancellationSource _alive;
};

class AdvertiseOfferPanel final : public Ecs::Quendle::AFadingPanel,
                                  public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "AdvertiseOffer";
    AdvertiseOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                        std::shared_ptr<AdvertiseOfferPresenter> presenter, std::shared_ptr<AdvertiseOfferModel> model,
                        std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void Redraw(const std::vector<Price>& reward);

    std::shared_ptr<AdvertiseOfferPresenter> _presenter;
    std::shared_ptr<AdvertiseOfferModel> _model;
    Platform::Subscription _reward;  // while the panel has focus
};

class AdvertiseOfferWindow final : public Ecs::Quendle::ArchWindow {
public:
    AdvertiseOfferWindow() : ArchWindow(Bag::Create<AdvertiseOfferPanel>("AdvertiseOffer")) {}
};

}  // namespace Ui::AdvertiseOfferWindow

namespace Ui {

// After the small offers in the "AdvertiseOffer" group: the presenter, the panel with its model and the
// window, on the view address the installer's field holds.
void RegisterAdvertiseOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui
