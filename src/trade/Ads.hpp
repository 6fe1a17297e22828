#pragma once
// The game's view of advertisements: the facade IAds with its show results, the audio hook that silences
// the game while one shows, the forced rewarded load and the advertisement-revenue hook.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/analytics/IAnalyticsProvider.hpp"
#include "platform/services/AdAudioProxy.hpp"

namespace Tolvar::Advertising {

enum class EShowResult : std::int32_t { None = 0, Failed = 1, Skipped = 2, Finished = 3, Waiting = 4 };

const char* ToString(EShowResult result);

using ShowCallback = std::function<void(EShowResult)>;

class IAds {
public:
    virtual ~IAds() = default;
    virtual bool IsShowing() const = 0;
    virtual bool IsReadyInterstitial() const = 0;
    virtual bool IsReadyRewarded() const = 0;
    virtual bool IsAvailableRewarded() const = 0;
    virtual bool IsReadyOfferWall() const = 0;
    virtual void SetOnShowAd(std::function<void(bool)> onShowAd) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void Initialize() = 0;
    // The result never arrives from inside the call: a later frame's tick reports it.
    virtual void ShowInterstitial(ShowCallback onComplete) = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowRewarded(ShowCallback onComplete) = 0;
    virtual void ShowOfferWall(ShowCallback onComplete) = 0;
};

using Platform::Services::IAdAudio;

// The registered IAdAudio: forwards to the game scope's mute while one is there, else does nothing.
class AdAudioProxy final : public IAdAudio {
public:
    void StopAll() override { Platform::Services::AdAudioProxy::StopAll(); }
    void Resume() override { Platform::Services::AdAudioProxy::Resume(); }
};

class IRewardedAdsForceRequester {
public:
    virtual ~IRewardedAdsForceRequester() = default;
    // A rewarded advertisement is loaded at the next tick, whatever the reload pause.
    virtual void ForceRequest() = 0;
};

class IRewardedAdvertisePaidHandler {
public:
    virtual ~IRewardedAdvertisePaidHandler() = default;
    virtual void OnAdvertisePaid(const std::string& adNetwork, double revenue, const std::string& currencyCode) = 0;
};

namespace Handlers {

// Hands every advertisement revenue to the analytics service as one revenue record.
class DefaultAdvertisePaidHandler final : public IRewardedAdvertisePaidHandler {
public:
    explicit DefaultAdvertisePaidHandler(std::shared_ptr<Analytics::IAnalyticsProvider> analytics)
        : _analytics(std::move(analytics)) {}
    void OnAdvertisePaid(const std::string& adNetwork, double revenue, const std::string& currencyCode) override {
        _analytics->AdRevenue(adNetwork, revenue, currencyCode);
    }

private:
    std::shared_ptr<Analytics::IAnalyticsProvider> _analytics;
};

}  // namespace Handlers

}  // namespace Tolvar::Advertising
