#pragma once
// The "locations" events: deaths by killer, visits, mined resource objects and the full bag, each
// under the location's name. Visits and mined objects are counted in the statistics and sent with the
// new total.

#include <memory>
#include <string>

#include "combat/DamageContracts.hpp"
#include "foundation/analytics/IAnalytics.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/AnalyticsContracts.hpp"

namespace Ecs::Game::Analytics {

class LocationAnalytics final : public IOnDeathListener, public ILocationAnalytics {
public:
    static constexpr const char* Key = "locations";

    LocationAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                      std::shared_ptr<Tolvar::Statistics::IStatistics> statistics);

    void OnDeath(const AgentId& agentId) override;
    void Died(std::string_view location, const std::string& killer) override;
    void Visit(std::string_view location) override;
    // One counter per scene identifier, whatever the template.
    void MineResources(std::string_view location, const std::string& target, std::uint16_t index) override;
    void InventoryFull(std::string_view location) override;

private:
    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
};

}  // namespace Ecs::Game::Analytics
