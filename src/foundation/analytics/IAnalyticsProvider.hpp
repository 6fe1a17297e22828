// The sink of analytics events. Parameter maps are JSON objects whose members keep insertion order;
// a nested event carries one single-member object per sub-event, the parameters innermost.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tolvar::Analytics {

using AnalyticsMap = nlohmann::ordered_json;

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;
    virtual void Log(const std::string& eventName) = 0;
    // The map is only borrowed for the call: the builder empties it right after.
    virtual void Log(const std::string& eventName, const AnalyticsMap& parameters) = 0;
    virtual void Revenue(const std::string& productId, std::int64_t price, const std::string& currency,
                         const std::string& receipt) = 0;
    // `currency` is the revenue amount, `currencyCode` its currency.
    virtual void AdRevenue(const std::string& adSourceName, double currency, const std::string& currencyCode) = 0;
    virtual void AllowStatisticsSending(bool allowed) = 0;
};

}  // namespace Tolvar::Analytics
