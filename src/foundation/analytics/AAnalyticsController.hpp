// Base of the analytics builders. Failed calls throw AnalyticsException and leave the builder as it
// was. Flush hands the provider the builder's own parameter map (directly or innermost in fresh
// nested maps) and empties it once the provider returns.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The builder keeps its parameter map as a JSON value of its own (derived builders fill it directly),
// so this header, unlike the analytics interfaces, needs the full JSON type.
#include <nlohmann/json.hpp>

#include "foundation/analytics/IAnalytics.hpp"

namespace Tolvar::Analytics {

class AnalyticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Seconds since the application started; by default the current PlayerLoop's real time since start-up.
using RealtimeClock = std::function<double()>;

// Fixed-point text with `precision` decimals ("F2" style, '.' as the separator).
std::string FormatFixed(double value, int precision);

class AAnalyticsController : public IAnalytics {
public:
    using IAnalytics::RetrieveValue;
    using IAnalytics::SetParameter;
    using IAnalytics::StoreValue;

    explicit AAnalyticsController(std::shared_ptr<IAnalyticsProvider> provider, RealtimeClock clock = {});

    IAnalytics& Create(const std::string& eventName) override;
    IAnalytics& Create(const std::string& eventName, const AnalyticsMap& parameters) override;
    IAnalytics& SubEvent(const std::string& eventName) override;
    IAnalytics& StoreValue(const std::string& storageKey, const std::string& value) override;
    IAnalytics& StoreValue(const std::string& storageKey, std::int32_t value) override;
    IAnalytics& StoreValue(const std::string& storageKey, float value, int precision = 2) override;
    bool HasValue(const std::string& storageKey) const override;
    IAnalytics& StoreAndRetrieveValue(const std::string& storageKey, const std::string& value,
                                      const std::string& asParameter) override;
    IAnalytics& RetrieveValue(const std::string& storageKey, const std::string& asParameter,
                              bool andRemove = false) override;
    IAnalytics& TryRetrieveValue(const std::string& storageKey, const std::string& asParameter,
                                 const std::string& defaultValue, bool andRemove = false) override;
    void RetrieveValue(const std::string& storageKey, std::string& value, bool andRemove = false) override;
    std::string GetValue(const std::string& storageKey) const override;
    IAnalytics& SetParameter(const std::string& parameterName, const std::string& value) override;
    IAnalytics& SetParameter(const std::string& parameterName, std::int32_t value) override;
    IAnalytics& SetParameter(const std::string& parameterName, float value, int precision = 2) override;
    IAnalytics& AddTimestamp() override;
    void Flush() override;
    void Revenue(const std::string& productId, std::int64_t price, const std::string& currency,
                 const std::string& receipt) override;

    std::string EventName;
    std::vector<std::string> EventChild;
    std::map<std::string, std::string> Storage;
    AnalyticsMap Parameters = AnalyticsMap::object();

protected:
    double Now() const;

private:
    std::shared_ptr<IAnalyticsProvider> _provider;
    RealtimeClock _clock;
};

}  // namespace Tolvar::Analytics
