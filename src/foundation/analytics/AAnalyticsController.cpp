/*
 * Collects one analytics event at a time through chained calls and hands it to the provider on
 * Flush. Create names the event, SubEvent adds nesting levels, and the parameter setters fill
 * Parameters, turning numbers into text first. Storage is a separate text store whose values can
 * be copied into Parameters; it outlives Flush, which resets the name, children and parameters. An
 * empty EventName means that no event is open, and both Flush and the Create that takes parameters
 * depend on that.
 */
#include "foundation/analytics/AAnalyticsController.hpp"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/PlayerLoop.hpp"

namespace Tolvar::Analytics {
namespace {

// Set during static initialization, so the fallback time counts from about program load.
const auto ProcessStart = std::chrono::steady_clock::now();

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart).count();
}

constexpr std::size_t MaxEventChildren = 3;

}  // namespace

std::string FormatFixed(double value, int precision) {
    if (precision < 0) throw AnalyticsException("Precision must not be negative");
    return fmt::format("{:.{}f}", value, precision);
}

AAnalyticsController::AAnalyticsController(std::shared_ptr<IAnalyticsProvider> provider, RealtimeClock clock)
    : _provider(std::move(provider)), _clock(std::move(clock)) {
    if (!_provider) throw AnalyticsException("Analytics provider is missing");
}

// An injected clock wins, then the current player loop's time, then the process clock, so there is
// a time even without a loop.
double AAnalyticsController::Now() const {
    if (_clock) return _clock();
    if (auto* loop = Platform::PlayerLoop::Current()) return loop->Time().RealtimeSinceStartup;
    return SecondsSinceProcessStart();
}

IAnalytics& AAnalyticsController::Create(const std::string& eventName) {
    // Parameters and children gathered so far are kept and go out under the new name.
    EventName = eventName;
    return *this;
}

IAnalytics& AAnalyticsController::Create(const std::string& eventName, const AnalyticsMap& parameters) {
    if (!EventName.empty())
        throw AnalyticsException("Flush \"" + EventName + "\" event before create new \"" + eventName + "\"!");
    if (!parameters.is_object()) throw AnalyticsException("Event parameters must be a map");
    // Merging into a copy keeps Parameters intact if an insertion throws; for equal names the new
    // value wins.
    AnalyticsMap merged = Parameters;
    for (const auto& [name, value] : parameters.items()) merged[name] = value;
    Parameters = std::move(merged);
    EventName = eventName;
    return *this;
}

IAnalytics& AAnalyticsController::SubEvent(const std::string& eventName) {
    if (EventChild.size() >= MaxEventChildren)
        throw AnalyticsException("Event children count is larger than 2! Analytics work best at 5(2+3) level deep.");
    EventChild.push_back(eventName);
    return *this;
}

IAnalytics& AAnalyticsController::StoreValue(const std::string& storageKey, const std::string& value) {
    Storage[storageKey] = value;
    return *this;
}

IAnalytics& AAnalyticsController::StoreValue(const std::string& storageKey, std::int32_t value) {
    Storage[storageKey] = std::to_string(value);
    return *this;
}

IAnalytics& AAnalyticsController::StoreValue(const std::string& storageKey, float value, int precision) {
    // The right side is evaluated first, so a negative precision throws before an entry is created
    // or changed.
    Storage[storageKey] = FormatFixed(value, precision);
    return *this;
}

bool AAnalyticsController::HasValue(const std::string& storageKey) const { return Storage.count(storageKey) > 0; }

IAnalytics& AAnalyticsController::StoreAndRetrieveValue(const std::string& storageKey, const std::string& value,
                                                        const std::string& asParameter) {
    Storage[storageKey] = value;
    Parameters[asParameter] = value;
    return *this;
}

IAnalytics& AAnalyticsController::RetrieveValue(const std::string& storageKey, const std::string& asParameter,
                                                bool andRemove) {
    std::string value;
    // Throws for a missing key before Parameters is touched.
    RetrieveValue(storageKey, value, andRemove);
    Parameters[asParameter] = value;
    return *this;
}

IAnalytics& AAnalyticsController::TryRetrieveValue(const std::string& storageKey, const std::string& asParameter,
                                                   const std::string& defaultValue, bool andRemove) {
    if (!HasValue(storageKey)) {
        // The default goes into Parameters only; Storage still lacks the key.
        Parameters[asParameter] = defaultValue;
        return *this;
    }
    return RetrieveValue(storageKey, asParameter, andRemove);
}

void AAnalyticsController::RetrieveValue(const std::string& storageKey, std::string& value, bool andRemove) {
    auto it = Storage.find(storageKey);
    if (it == Storage.end()) throw AnalyticsException("Parameter " + storageKey + " not stored!");
    // Copied out first, because erase invalidates the iterator.
    value = it->second;
    if (andRemove) Storage.erase(it);
}

std::string AAnalyticsController::GetValue(const std::string& storageKey) const {
    auto it = Storage.find(storageKey);
    // Throws a std::out_of_range, which a handler for AnalyticsException does not catch.
    if (it == Storage.end())
        throw std::out_of_range("The given key '" + storageKey + "' was not present in the dictionary.");
    return it->second;
}

IAnalytics& AAnalyticsController::SetParameter(const std::string& parameterName, const std::string& value) {
    Parameters[parameterName] = value;
    return *this;
}

IAnalytics& AAnalyticsController::SetParameter(const std::string& parameterName, std::int32_t value) {
    Parameters[parameterName] = std::to_string(value);
    return *this;
}

IAnalytics& AAnalyticsController::SetParameter(const std::string& parameterName, float value, int precision) {
    Parameters[parameterName] = FormatFixed(value, precision);
    return *this;
}

IAnalytics& AAnalyticsController::AddTimestamp() {
    // A time of 7.256 seconds is sent as the text 7.26.
    Parameters["timestamp"] = FormatFixed(static_cast<float>(Now()), 2);
    return *this;
}

void AAnalyticsController::Flush() {
    if (EventName.empty()) throw AnalyticsException("Create event before flush it.");
    if (!EventChild.empty()) {
        AnalyticsMap nested = Parameters;
        // Built from the innermost level outwards: children a and b with parameters {k: v} give
        // {b: {k: v}}, then {a: {b: {k: v}}}, which is logged under EventName.
        for (auto it = EventChild.rbegin(); it != EventChild.rend(); ++it) {
            AnalyticsMap level = AnalyticsMap::object();
            level[*it] = std::move(nested);
            nested = std::move(level);
        }
        _provider->Log(EventName, nested);
    } else if (!Parameters.empty()) {
        _provider->Log(EventName, Parameters);
    } else {
        _provider->Log(EventName);
    }
    // If the provider throws, these lines are skipped, so the event stays open and can be flushed
    // again.
    EventChild.clear();
    Parameters = AnalyticsMap::object();
    EventName.clear();
}

// Goes straight to the provider, whatever event is open; the price is passed on unscaled.
void AAnalyticsController::Revenue(const std::string& productId, std::int64_t price, const std::string& currency,
                                   const std::string& receipt) {
    _provider->Revenue(productId, price, currency, receipt);
}

}  // namespace Tolvar::Analytics
