// The statistics store's service: increments, reads and groups counters, and tells the event
// handler after every increment. Increment and Get are a hash lookup; GetGroup scans and allocates.
#pragma once

#include <memory>

#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"

namespace Tolvar::Statistics {

class StatisticsManager final : public IStatistics {
public:
    StatisticsManager(std::shared_ptr<IInternalStatisticsEventHandler> events,
                      std::shared_ptr<StatisticsDictionary> database);

    void Print() override;
    void Increment(const StatisticsId& parameter, double value = 1.0) override;
    bool Has(const StatisticsId& key) const override;
    StatisticsEntry Get(const StatisticsId& key) const override;
    bool TryGet(const StatisticsId& key, StatisticsEntry& result) const override;
    StatisticsDictionary GetGroup(const StatisticsId& key) const override;

private:
    std::shared_ptr<IInternalStatisticsEventHandler> _events;
    std::shared_ptr<StatisticsDictionary> _database;
};

struct StatisticsExtensions {
    static StatisticsEntry IncrementAndGet(IStatistics& self, const StatisticsId& id, int value = 1) {
        self.Increment(id, value);
        return self.Get(id);
    }
};

}  // namespace Tolvar::Statistics
