// Fans counter changes out to the listeners that accept them, in subscription order. After Dispose
// the list is empty, Subscribe fails and Unsubscribe does nothing. A listener's failure reaches the
// caller of Increment (the entry is already stored).
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/statistics/IStatistics.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Tolvar::Statistics {

class StatisticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StatisticsEventEventHandler final : public IStatisticsEventHandler,
                                          public IInternalStatisticsEventHandler,
                                          public Platform::Di::IDisposable {
public:
    explicit StatisticsEventEventHandler(std::vector<std::shared_ptr<IStatisticsChangedListener>> listeners = {});

    void Subscribe(std::shared_ptr<IStatisticsChangedListener> listener) override;
    void Unsubscribe(const std::shared_ptr<IStatisticsChangedListener>& listener) override;
    void OnStatisticsChanged(const StatisticsId& parameter, const StatisticsEntry& entry) override;
    void Dispose() override;

    std::size_t ListenerCount() const { return _listeners.size(); }

private:
    bool _disposed = false;
    std::vector<std::shared_ptr<IStatisticsChangedListener>> _listeners;
};

}  // namespace Tolvar::Statistics
