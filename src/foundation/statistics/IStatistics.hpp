// The statistics store's service interfaces. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/statistics/StatisticsEntry.hpp"
#include "foundation/statistics/StatisticsId.hpp"

namespace Tolvar::Statistics {

using Identifier::StatisticsId;
class StatisticsDictionary;

class IStatistics {
public:
    virtual ~IStatistics() = default;
    // Walks the store; prints nothing.
    virtual void Print() = 0;
    virtual void Increment(const StatisticsId& parameter, double value = 1.0) = 0;
    virtual bool Has(const StatisticsId& key) const = 0;
    // A missing counter reads Total 0, Count 1, Last 0 and is not created.
    virtual StatisticsEntry Get(const StatisticsId& key) const = 0;
    virtual bool TryGet(const StatisticsId& key, StatisticsEntry& result) const = 0;
    // Every counter whose name begins with the parts of `key`, in store order (a full scan).
    virtual StatisticsDictionary GetGroup(const StatisticsId& key) const = 0;
};

class IStatisticsChangedListener {
public:
    virtual ~IStatisticsChangedListener() = default;
    virtual bool Accepts(const StatisticsId& parameter) = 0;
    virtual void OnStatisticsChanged(const StatisticsId& parameter, const StatisticsEntry& entry) = 0;
};

class IStatisticsEventHandler {
public:
    virtual ~IStatisticsEventHandler() = default;
    virtual void Subscribe(std::shared_ptr<IStatisticsChangedListener> listener) = 0;
    virtual void Unsubscribe(const std::shared_ptr<IStatisticsChangedListener>& listener) = 0;
};

class IInternalStatisticsEventHandler {
public:
    virtual ~IInternalStatisticsEventHandler() = default;
    virtual void OnStatisticsChanged(const StatisticsId& parameter, const StatisticsEntry& entry) = 0;
};

}  // namespace Tolvar::Statistics
