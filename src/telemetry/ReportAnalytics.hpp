/*
 * Declares four reporters whose only state is a shared IAnalytics and, in ImpressionAnalytics, one
 * flag. Three of them are reached through interfaces; AdAnalytics implements none, so a consumer
 * has to name the concrete class. The analytics is handed in at construction, and the shared
 * pointer keeps it alive for as long as a reporter exists.
 */
#pragma once
// The plain reports that keep no counters: bundle and death-window funnels, offer impressions, the
// interface's clicks and switches, and the advertising places (registered, never called).

#include <memory>
#include <string>

#include "foundation/analytics/IAnalytics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "ui/offers/OfferAnalytics.hpp"

namespace Ecs::Game::Analytics {

class FunnelAnalytics final : public IFunnelAnalytics {
public:
    explicit FunnelAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics);
    void BundlesImpression() override;
    void BundlesShow() override;
    void BundlesClose() override;
    void BundlesBuy(bool success) override;
    void DeathShow() override;
    void DeathReviveCrystal() override;
    // No event is defined for it.
    void DeathReviveAds(bool adsReady) override;

private:
    // The texts are raw pointers, so they must stay valid for the length of the call.
    void Send(const char* subEvent, const char* parameter, const char* value);
    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
};

// The simulated flag comes in through the constructor and is not asked of the advertising service
// for each report. RegisterGameAnalytics works it out once, when the object is made.
class ImpressionAnalytics final : public Tolvar::Trade::IImpressionAnalytics {
public:
    // `simulated`: no advertising network shows the advertisements, so their impressions say so.
    explicit ImpressionAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics, bool simulated = false);
    void Vast(const ItemId& item) override;
    void BundlesShow(const Tolvar::Trade::OfferId& offer) override;
    void BundlesClose(const Tolvar::Trade::OfferId& offer) override;
    void BundlesBuy(const Tolvar::Trade::OfferId& offer, bool success) override;

private:
    void Offer(const Tolvar::Trade::OfferId& offer, const char* parameter, const char* value);
    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
    bool _simulated;
};

class UiAnalytics final : public IUiAnalytics {
public:
    explicit UiAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics);
    void StatisticsWindow() override;
    void DisableMusic() override;
    void DisableSound() override;

private:
    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
};

class AdAnalytics final {
public:
    explicit AdAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics);
    void Vast(const std::string& resource);
    void OfferHudImpression(const std::string& offer);
    void OfferClose(const std::string& offer);
    void OfferBuy(const std::string& offer, bool success);
    void InterstitialRevive();
    void InterstitialTeleport();

private:
    // Takes the offer as plain text, where ImpressionAnalytics::Offer takes a
    // Tolvar::Trade::OfferId.
    void Offer(const std::string& offer, const char* parameter, const char* value);
    void Interstitial(const char* place);
    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
};

}  // namespace Ecs::Game::Analytics
