// Connects the analytics builder to the analytics SDK: activation from the authored settings at the
// project scope's initialize step, events with their parameters as JSON text, revenue and
// advertisement revenue. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/analytics/IAnalyticsProvider.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/services/AnalyticsService.hpp"

namespace Tolvar::Analytics::Wrappers {

struct AnalyticsServiceSettings {
    bool ExceptionsReporting = false;
    // The SDK's API key: configuration, never committed (empty in the repository).
    std::string AndroidKey;
    std::string IosKey;
    int SessionTimeoutSec = 300;
    bool Logs = false;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = false;
    bool LocationTracking = false;

    const std::string& Key() const { return AndroidKey; }
};

class AnalyticsServiceWrapper final : public IAnalyticsProvider, public Platform::Di::IInitializable {
public:
    AnalyticsServiceWrapper(AnalyticsServiceSettings settings,
                            std::shared_ptr<Platform::Services::IAnalyticsService> service);

    void Initialize() override;
    bool IsInitialized() const { return _service->IsActivated(); }

    void Log(const std::string& eventName) override;
    void Log(const std::string& eventName, const AnalyticsMap& parameters) override;
    // `receipt` must be a JSON object; its "Store", "Payload" and "TransactionID" members are read.
    void Revenue(const std::string& productId, std::int64_t priceMicros, const std::string& currency,
                 const std::string& receipt) override;
    void AdRevenue(const std::string& adSourceName, double currency, const std::string& currencyCode) override;
    // Not supported: always throws std::logic_error.
    void AllowStatisticsSending(bool allowed) override;

    // Calls `action` with the device-id hash, possibly on the SDK's own thread.
    void RequestAnalyticsDeviceId(std::function<void(const std::string&)> action);

private:
    AnalyticsServiceSettings _settings;
    std::shared_ptr<Platform::Services::IAnalyticsService> _service;
};

}  // namespace Tolvar::Analytics::Wrappers
