/*
 * Maps UI and advertising moments to fixed event paths with literal parameter names and values.
 * Each class holds a shared analytics builder; a report creates an event, adds its sub-events and
 * parameters, and flushes it. Private helpers carry the common path, leaving the public methods to
 * choose the words. Nothing is counted or remembered between calls, so repeated calls send
 * repeated reports.
 */
#include "telemetry/ReportAnalytics.hpp"

#include <utility>

namespace Ecs::Game::Analytics {

namespace {

// Spells success flags with a capital letter; the lower-case "true" in DeathReviveCrystal is a
// separate literal that does not pass through here.
const char* Flag(bool value) { return value ? "True" : "False"; }

// These names are shared by ImpressionAnalytics and AdAnalytics, so changing one alters the
// reports of both.
constexpr const char* VastEvent = "ad.impression.vast";
constexpr const char* OfferEvent = "ad.impression.offer";
constexpr const char* AdPlace = "ad_place";
// Spelled so on the wire: the reports already collected use this name.
constexpr const char* HudResource = "hud.resourse";

}  // namespace

FunnelAnalytics::FunnelAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics)
    : _analytics(std::move(analytics)) {}

// Covers events with exactly one sub-event and one text parameter.
void FunnelAnalytics::Send(const char* subEvent, const char* parameter, const char* value) {
    _analytics->Create("funnel").SubEvent(subEvent).SetParameter(parameter, value).Flush();
}

void FunnelAnalytics::BundlesImpression() { Send("bundles", "hud_impression", "impression"); }
void FunnelAnalytics::BundlesShow() { Send("bundles", "show.window", "impression"); }
void FunnelAnalytics::BundlesClose() { Send("bundles", "close", "close"); }
void FunnelAnalytics::BundlesBuy(bool success) {
    // Built by hand because "buy.crystal" sits a level below "bundles", deeper than Send reaches.
    _analytics->Create("funnel")
        .SubEvent("bundles")
        .SubEvent("buy.crystal")
        .SetParameter("success", Flag(success))
        .Flush();
}
void FunnelAnalytics::DeathShow() { Send("death.window", "show.window", "impression"); }
void FunnelAnalytics::DeathReviveCrystal() { Send("death.window", "revive.crystal", "true"); }
void FunnelAnalytics::DeathReviveAds(bool) {}

ImpressionAnalytics::ImpressionAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics, bool simulated)
    : _analytics(std::move(analytics)), _simulated(simulated) {}

void ImpressionAnalytics::Vast(const ItemId& item) {
    // The event is left open so the next statement can add to it through the same builder. Another
    // Create must not come between this line and the Flush.
    _analytics->Create(VastEvent).SubEvent(AdPlace).SetParameter(HudResource, item.ToString());
    // The parameter is left out when not simulated, rather than sent as "False".
    if (_simulated) _analytics->SetParameter("simulated", "True");
    _analytics->Flush();
}

// An offer id with no text form yields an empty sub-event name, and the report is still sent.
void ImpressionAnalytics::Offer(const Tolvar::Trade::OfferId& offer, const char* parameter, const char* value) {
    _analytics->Create(OfferEvent)
        .SubEvent(AdPlace)
        .SubEvent(offer.ToString().value_or(std::string()))
        .SetParameter(parameter, value)
        .Flush();
}

void ImpressionAnalytics::BundlesShow(const Tolvar::Trade::OfferId& offer) {
    Offer(offer, "hud_impression", "impression");
}
void ImpressionAnalytics::BundlesClose(const Tolvar::Trade::OfferId& offer) {
    Offer(offer, "click.close", "click.close");
}
void ImpressionAnalytics::BundlesBuy(const Tolvar::Trade::OfferId& offer, bool success) {
    Offer(offer, "click.buy", Flag(success));
}

UiAnalytics::UiAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics) : _analytics(std::move(analytics)) {}

void UiAnalytics::StatisticsWindow() { _analytics->Create("ui").SetParameter("click.stat", "show.window").Flush(); }
// Music and sound share the "settings" parameter; the value tells which one was switched off.
void UiAnalytics::DisableMusic() { _analytics->Create("ui").SetParameter("settings", "music.off").Flush(); }
void UiAnalytics::DisableSound() { _analytics->Create("ui").SetParameter("settings", "volume.off").Flush(); }

AdAnalytics::AdAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics) : _analytics(std::move(analytics)) {}

void AdAnalytics::Vast(const std::string& resource) {
    _analytics->Create(VastEvent).SubEvent(AdPlace).SetParameter(HudResource, resource).Flush();
}

// Takes the offer as ready text, so it is used as the sub-event name unchanged.
void AdAnalytics::Offer(const std::string& offer, const char* parameter, const char* value) {
    _analytics->Create(OfferEvent).SubEvent(AdPlace).SubEvent(offer).SetParameter(parameter, value).Flush();
}

// The value repeats the parameter name, while ImpressionAnalytics::BundlesShow sends "impression"
// under the same name.
void AdAnalytics::OfferHudImpression(const std::string& offer) { Offer(offer, "hud_impression", "hud_impression"); }
void AdAnalytics::OfferClose(const std::string& offer) { Offer(offer, "click.close", "click.close"); }
void AdAnalytics::OfferBuy(const std::string& offer, bool success) { Offer(offer, "click.buy", Flag(success)); }

// The place serves as both parameter name and value, as in "revive.selected" set to
// "revive.selected".
void AdAnalytics::Interstitial(const char* place) {
    _analytics->Create("ad.impression.interstitial").SubEvent(AdPlace).SetParameter(place, place).Flush();
}

void AdAnalytics::InterstitialRevive() { Interstitial("revive.selected"); }
void AdAnalytics::InterstitialTeleport() { Interstitial("location.teleported"); }

}  // namespace Ecs::Game::Analytics
