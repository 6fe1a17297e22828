// The analytics SDK of the game: activation, events, revenue, advertisement revenue and the
// start-up parameters that carry the device id.
//
// JsonLinesAnalyticsService is our own implementation of that interface: every report after
// activation appends one JSON line to "analytics.jsonl" in the given folder and is kept in memory
// (the newest `MemoryLimit` records). Reports before activation are dropped, as an unactivated SDK
// would; DroppedCount counts them. A line that cannot be written is logged once and counted, never thrown.
// The device id is a generated 32-hex-digit id kept in the stored preferences ("Analytics.DeviceId");
// RequestStartupParams answers on a thread of its own, never inside the call: callers hop back to the
// main thread themselves. The service joins those threads when destroyed.
// All other operations: main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/Preferences.hpp"

namespace Platform::Services {

struct AnalyticsConfig {
    std::string ApiKey;
    int SessionTimeoutSec = 0;
    bool Logs = false;
    bool LocationTracking = false;
};

struct AnalyticsReceipt {
    std::string Data;
    std::string TransactionId;
    std::string Signature;
};

struct AnalyticsRevenue {
    std::int64_t PriceMicros = 0;
    std::string Currency;
    std::string ProductId;
    int Quantity = 1;
    AnalyticsReceipt Receipt;
    std::string Payload;
};

struct StartupParamsResult {
    std::string DeviceIdHash;
};

// One report as written to the log: {"kind": "event"|"revenue"|"adRevenue", ...}.
using AnalyticsRecord = nlohmann::ordered_json;

using StartupParamsCallback = std::function<void(const StartupParamsResult&, const std::string& errorReason)>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void Activate(const AnalyticsConfig& config) = 0;
    virtual bool IsActivated() const = 0;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const std::string& parametersJson) = 0;
    virtual void ReportRevenue(const AnalyticsRevenue& revenue) = 0;
    virtual void ReportAdRevenue(double amount, const std::string& currencyCode, const std::string& network) = 0;
    virtual void RequestStartupParams(StartupParamsCallback callback, const std::vector<std::string>& identifiers) = 0;
};

class JsonLinesAnalyticsService final : public IAnalyticsService {
public:
    static constexpr std::size_t MemoryLimit = 256;
    static constexpr const char* DeviceIdKey = "Analytics.DeviceId";

    JsonLinesAnalyticsService(std::filesystem::path folder, Preferences& preferences);
    ~JsonLinesAnalyticsService() override;
    JsonLinesAnalyticsService(const JsonLinesAnalyticsService&) = delete;
    JsonLinesAnalyticsService& operator=(const JsonLinesAnalyticsService&) = delete;

    void Activate(const AnalyticsConfig& config) override;
    bool IsActivated() const override { return _activated; }
    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const std::string& parametersJson) override;
    void ReportRevenue(const AnalyticsRevenue& revenue) override;
    void ReportAdRevenue(double amount, const std::string& currencyCode, const std::string& network) override;
    void RequestStartupParams(StartupParamsCallback callback, const std::vector<std::string>& identifiers) override;

    // Copies of the newest records, oldest first.
    std::vector<AnalyticsRecord> Recent() const;
    const AnalyticsConfig& Config() const { return _config; }
    std::size_t DroppedCount() const { return _dropped; }
    // Records that could not be appended to the file (logged once); they are still kept in memory.
    std::size_t WriteFailures() const { return _writeFailures; }
    std::filesystem::path LogFile() const { return _folder / "analytics.jsonl"; }
    // Waits for every pending start-up answer to have been handed over.
    void WaitForAnswers();

private:
    void Record(AnalyticsRecord record);
    std::string DeviceId();

    std::filesystem::path _folder;
    Preferences& _preferences;
    AnalyticsConfig _config;
    bool _activated = false;
    std::size_t _dropped = 0;
    std::size_t _writeFailures = 0;
    std::deque<std::shared_ptr<const AnalyticsRecord>> _recent;
    std::mutex _threadsMutex;
    struct Answer {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<Answer> _threads;
};

}  // namespace Platform::Services
