/*
 * Builds each event under Key and the location's name, then flushes it. Visits and mining first
 * add one to a statistics counter and send the total that comes back, so the number includes the
 * current occurrence; deaths and full inventories touch no counter.
 */
#include "telemetry/LocationAnalytics.hpp"

#include <utility>

#include <fmt/format.h>

#include "foundation/statistics/StatisticsManager.hpp"

namespace Ecs::Game::Analytics {

using Tolvar::Identifier::StatisticsId;
using Tolvar::Identifier::StatisticsIdForms;
using Tolvar::Statistics::StatisticsExtensions;

LocationAnalytics::LocationAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                     std::shared_ptr<Tolvar::Statistics::IStatistics> statistics)
    : _analytics(std::move(analytics)), _statistics(std::move(statistics)) {}

// The callback carries no location, so StartLocation stands in for it.
void LocationAnalytics::OnDeath(const AgentId& agentId) { Died(StartLocation, agentId.ToString()); }

void LocationAnalytics::Died(std::string_view location, const std::string& killer) {
    _analytics->Create(Key).SubEvent(std::string(location)).SetParameter("died", killer).Flush();
}

void LocationAnalytics::Visit(std::string_view location) {
    const double total =
        StatisticsExtensions::IncrementAndGet(*_statistics, StatisticsId::Create(location, "Visit"), 1).Total;
    _analytics->Create(Key).SubEvent(std::string(location)).SetParameter("visit", fmt::format("{}", total)).Flush();
}

void LocationAnalytics::MineResources(std::string_view location, const std::string& target, std::uint16_t index) {
    // The cast wraps an index above 32767, 40000 becoming -25536, but distinct indexes stay
    // distinct. The target is not part of the counter, so two targets with the same index share
    // one total.
    const StatisticsId counter = StatisticsIdForms::Create(location, "Resource", static_cast<std::int16_t>(index));
    const double total = StatisticsExtensions::IncrementAndGet(*_statistics, counter, 1).Total;
    // The parameter name keeps the unsigned index: target "ore" with index 40000 is sent as
    // "ore#40000".
    _analytics->Create(Key)
        .SubEvent(std::string(location))
        .SubEvent("resources")
        .SetParameter(fmt::format("{0}#{1}", target, index), fmt::format("{}", total))
        .Flush();
}

void LocationAnalytics::InventoryFull(std::string_view location) {
    _analytics->Create(Key).SubEvent(std::string(location)).SetParameter("inventory", "weight.full").Flush();
}

}  // namespace Ecs::Game::Analytics
