// An analytics provider that records what the builder delivers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/analytics/IAnalyticsProvider.hpp"

// Keeps analytics calls in memory so that a test can compare what was delivered. Both Log
// overloads append to one list in call order, and a call without parameters stays distinct from
// one with an empty map. Revenue goes to a second list as joined text, while ad revenue and the
// statistics switch are ignored.
struct RecordedEvent {
    std::string Name;
    std::optional<Tolvar::Analytics::AnalyticsMap> Parameters;
};

class RecordingProvider final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    std::vector<RecordedEvent> Events;
    std::vector<std::string> Revenues;

    void Log(const std::string& eventName) override { Events.push_back({eventName, std::nullopt}); }
    void Log(const std::string& eventName, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Events.push_back({eventName, parameters});
    }
    void Revenue(const std::string& productId, std::int64_t price, const std::string& currency,
                 const std::string& receipt) override {
        Revenues.push_back(productId + "|" + std::to_string(price) + "|" + currency + "|" + receipt);
    }
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};
