#pragma once
// IAds over the outside advertising service: one wrapper per advertisement kind, each ticked by the
// project scope every frame. A wrapper starts a show only when the service has an advertisement ready
// and its reload pause is over, silences the game while it shows, turns the service's events into one
// EShowResult and reports it from its tick (never from inside Show), then gives the sound back. Loads are
// asked for by the reload timer: at once after initialization, after a back-off of min(n, 6)^2 seconds
// following the n-th failure in a row, 300 s after an interstitial closed, 10 s after a rewarded one.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/analytics/IAnalytics.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/di/Scope.hpp"
#include "platform/services/AdService.hpp"
#include "trade/Ads.hpp"

namespace Tolvar::Advertising::AdService {

// The two ad-unit identifiers: configuration of the deployment, each 16 hexadecimal digits.
struct AdServiceSettings {
    std::string InterKey = "0000000000000001";
    std::string RewardKey = "0000000000000002";

    static bool IsAdUnitId(const std::string& text);
    // Throws std::invalid_argument naming the setting that is not an ad-unit identifier.
    void Validate() const;
};

// The reload timer of one advertisement kind.
class AdvertisePauseHandler {
public:
    explicit AdvertisePauseHandler(std::function<void()> loadAdvertise) : _loadAdvertise(std::move(loadAdvertise)) {}

    void Reset() { _attempt = 0; }
    void ScheduleAfterFailed();
    void Schedule(float seconds) { _pause = seconds; }
    // The per-frame step: counts down and asks for a load when the pause is over.
    void Refresh(float deltaTime);
    void ResetTimer() { _pause = 0.0f; }

    bool Waiting() const { return _pause > 0.0f; }
    float Pause() const { return _pause; }
    std::int32_t Attempt() const { return _attempt; }

private:
    std::int32_t _attempt = 0;
    float _pause = -1.0f;  // below 0: no load scheduled; 0: load at the next refresh
    std::function<void()> _loadAdvertise;
};

struct AdvertisePauseHandlerExtensions {
    static void ForceRequest(AdvertisePauseHandler& handler) { handler.ResetTimer(); }
};

// Refused shows are answered to their own callback at the next tick (Waiting while the interstitial's
// reload pause runs, Failed when nothing is loaded), so a show never answers from inside the call and no
// other request's callback hears it.
class RefusedShows {
public:
    RefusedShows() {
        _pending.reserve(4);
        _delivering.reserve(4);
    }
    void Add(ShowCallback callback, EShowResult result) {
        if (callback) _pending.emplace_back(std::move(callback), result);
    }
    void Deliver();
    void Clear() { _pending.clear(); }

private:
    std::vector<std::pair<ShowCallback, EShowResult>> _pending;
    std::vector<std::pair<ShowCallback, EShowResult>> _delivering;
};

class AdServiceInterstitial final : public Platform::Di::ITickable,
                                    public Platform::Di::IDisposable,
                                    public Platform::Services::IAdEventListener {
public:
    AdServiceInterstitial(std::shared_ptr<IAdAudio> audio, std::shared_ptr<Analytics::IAnalytics> analytics,
                          std::shared_ptr<Platform::Services::IAdService> service, AdServiceSettings settings);

    void Show(ShowCallback onComplete);
    // Starts listening to the service's interstitial events and makes the first load due.
    void SubscribeEvents();
    bool IsReady() const;

    void Tick() override;
    void Dispose() override;
    void OnAdEvent(Platform::Services::AdEvent event, const Platform::Services::AdEventData& data) override;

    const AdvertisePauseHandler& PauseHandler() const { return _pause; }
    bool InProgress() const { return _inProgress; }

private:
    EShowResult _result = EShowResult::None;
    bool _inProgress = false;
    std::shared_ptr<IAdAudio> _audio;
    std::shared_ptr<Analytics::IAnalytics> _analytics;
    std::shared_ptr<Platform::Services::IAdService> _service;
    AdServiceSettings _settings;
    AdvertisePauseHandler _pause;
    ShowCallback _onComplete;
    RefusedShows _refused;
    Platform::Subscription _events;
};

class AdServiceRewarded final : public Platform::Di::ITickable,
                                public Platform::Di::IDisposable,
                                public IRewardedAdsForceRequester,
                                public Platform::Services::IAdEventListener {
public:
    AdServiceRewarded(std::shared_ptr<IAdAudio> audio,
                      std::vector<std::shared_ptr<IRewardedAdvertisePaidHandler>> handlers,
                      std::shared_ptr<Platform::Services::IAdService> service, AdServiceSettings settings);

    void Show(ShowCallback onComplete);
    void SubscribeEvents();
    bool IsReady() const;
    void ForceRequest() override { AdvertisePauseHandlerExtensions::ForceRequest(_pause); }

    void Tick() override;
    void Dispose() override;
    void OnAdEvent(Platform::Services::AdEvent event, const Platform::Services::AdEventData& data) override;

    const AdvertisePauseHandler& PauseHandler() const { return _pause; }
    bool InProgress() const { return _inProgress; }

private:
    struct Impression {
        std::string Network;
        double Revenue = 0.0;
    };

    std::vector<Impression> _impressions;
    ShowCallback _onComplete;
    EShowResult _result = EShowResult::None;
    bool _inProgress = false;
    std::shared_ptr<IAdAudio> _audio;
    std::vector<std::shared_ptr<IRewardedAdvertisePaidHandler>> _handlers;
    std::shared_ptr<Platform::Services::IAdService> _service;
    AdServiceSettings _settings;
    AdvertisePauseHandler _pause;
    RefusedShows _refused;
    Platform::Subscription _events;
};

class AdServiceAdvertise final : public IAds {
public:
    AdServiceAdvertise(std::shared_ptr<AdServiceRewarded> rewarded, std::shared_ptr<AdServiceInterstitial> interstitial,
                       std::shared_ptr<Platform::Services::IAdService> service, AdServiceSettings settings);

    const std::string& InterKey() const { return _settings.InterKey; }
    const std::string& RewardKey() const { return _settings.RewardKey; }

    bool IsShowing() const override { return _isShowing; }
    bool IsReadyInterstitial() const override { return _interstitial->IsReady(); }
    bool IsReadyRewarded() const override { return _rewarded->IsReady(); }
    bool IsAvailableRewarded() const override { return _rewarded->IsReady(); }
    bool IsReadyOfferWall() const override { return _isReadyOfferWall; }
    void SetOnShowAd(std::function<void(bool)> onShowAd) override;
    void ShowBanner() override;
    void HideBanner() override;
    // Starts the service over the next frames; nobody awaits it.
    void Initialize() override;
    void ShowInterstitial(ShowCallback onComplete) override { _interstitial->Show(std::move(onComplete)); }
    void RequestInterstitial() override;
    void ShowRewarded(ShowCallback onComplete) override { _rewarded->Show(std::move(onComplete)); }
    void ShowOfferWall(ShowCallback onComplete) override;

private:
    Platform::Task<> Start();

    bool _isShowing = false;
    bool _isReadyOfferWall = false;
    std::shared_ptr<AdServiceRewarded> _rewarded;
    std::shared_ptr<AdServiceInterstitial> _interstitial;
    std::shared_ptr<Platform::Services::IAdService> _service;
    AdServiceSettings _settings;
    Platform::Task<> _start;  // owned, so an ended scope ends the start too
};

// Registers the facade, both wrappers, the audio forwarder and the revenue handler in the project scope.
// The scope must hold the IAdService, the AdServiceSettings and the analytics (IAnalytics, and
// IAnalyticsProvider for the revenue handler).
struct AdServiceInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Advertising::AdService

namespace Ecs::Game {

// The game scope's start of the advertising service.
class AdServiceInitializer final : public Platform::Di::IInitializable {
public:
    explicit AdServiceInitializer(std::shared_ptr<Tolvar::Advertising::AdService::AdServiceAdvertise> ads)
        : _ads(std::move(ads)) {}
    void Initialize() override {
        if (_ads) _ads->Initialize();
    }

private:
    std::shared_ptr<Tolvar::Advertising::AdService::AdServiceAdvertise> _ads;
};

// A scope without the advertising facade (a test's game scope) has nothing to start.
void RegisterAdServiceInitializer(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game
