// The shared analytics event builder: one pending event (a name, up to three sub-events, text
// parameters in the order first set) and a store of named values that outlives events.
// Every caller builds and flushes its event in one uninterrupted run of calls on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/analytics/IAnalyticsProvider.hpp"

namespace Tolvar::Analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual IAnalytics& Create(const std::string& eventName) = 0;
    virtual IAnalytics& Create(const std::string& eventName, const AnalyticsMap& parameters) = 0;
    virtual IAnalytics& SubEvent(const std::string& eventName) = 0;
    virtual IAnalytics& StoreValue(const std::string& storageKey, const std::string& value) = 0;
    virtual IAnalytics& StoreValue(const std::string& storageKey, std::int32_t value) = 0;
    virtual IAnalytics& StoreValue(const std::string& storageKey, float value, int precision = 2) = 0;
    virtual bool HasValue(const std::string& storageKey) const = 0;
    virtual IAnalytics& StoreAndRetrieveValue(const std::string& storageKey, const std::string& value,
                                              const std::string& asParameter) = 0;
    virtual IAnalytics& RetrieveValue(const std::string& storageKey, const std::string& asParameter,
                                      bool andRemove = false) = 0;
    virtual IAnalytics& TryRetrieveValue(const std::string& storageKey, const std::string& asParameter,
                                         const std::string& defaultValue, bool andRemove = false) = 0;
    virtual void RetrieveValue(const std::string& storageKey, std::string& value, bool andRemove = false) = 0;
    virtual std::string GetValue(const std::string& storageKey) const = 0;
    virtual IAnalytics& SetParameter(const std::string& parameterName, const std::string& value) = 0;
    virtual IAnalytics& SetParameter(const std::string& parameterName, std::int32_t value) = 0;
    virtual IAnalytics& SetParameter(const std::string& parameterName, float value, int precision = 2) = 0;
    virtual IAnalytics& AddTimestamp() = 0;
    virtual void Flush() = 0;
    virtual void Revenue(const std::string& productId, std::int64_t price, const std::string& currency,
                         const std::string& receipt) = 0;

    // Keeps string literals away from the bool/int overloads.
    IAnalytics& SetParameter(const std::string& parameterName, const char* value) {
        return SetParameter(parameterName, std::string(value));
    }
    IAnalytics& StoreValue(const std::string& storageKey, const char* value) {
        return StoreValue(storageKey, std::string(value));
    }
};

}  // namespace Tolvar::Analytics
