/*
 * Turns each report into one JSON object and hands it to Record, which appends it as a line to the
 * log file and keeps it in a bounded list in memory. Nothing is recorded until Activate has been
 * called. Start-up answers take another path: the device id is read or made on the calling thread,
 * then a thread per request runs the callback, and a later request or WaitForAnswers joins it.
 */
#include "platform/services/AnalyticsService.hpp"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/files/FileIo.hpp"

namespace Platform::Services {

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::filesystem::path folder, Preferences& preferences)
    : _folder(std::move(folder)), _preferences(preferences) {}

// A std::thread destroyed while joinable ends the program, so pending answers are joined first.
JsonLinesAnalyticsService::~JsonLinesAnalyticsService() { WaitForAnswers(); }

void JsonLinesAnalyticsService::Activate(const AnalyticsConfig& config) {
    _config = config;
    _activated = true;
}

void JsonLinesAnalyticsService::ReportEvent(const std::string& name) { Record({{"kind", "event"}, {"name", name}}); }

void JsonLinesAnalyticsService::ReportEvent(const std::string& name, const std::string& parametersJson) {
    AnalyticsRecord record = {{"kind", "event"}, {"name", name}};
    // With exceptions off, bad text gives a discarded value instead of a throw.
    auto parsed = AnalyticsRecord::parse(parametersJson, nullptr, false);
    // The SDK takes any text; what is not JSON is logged as the text it was.
    if (parsed.is_discarded())
        record["parametersText"] = parametersJson;
    else
        record["parameters"] = std::move(parsed);
    Record(std::move(record));
}

void JsonLinesAnalyticsService::ReportRevenue(const AnalyticsRevenue& revenue) {
    Record({{"kind", "revenue"},
            {"priceMicros", revenue.PriceMicros},
            {"currency", revenue.Currency},
            {"productId", revenue.ProductId},
            {"quantity", revenue.Quantity},
            {"receipt",
             {{"data", revenue.Receipt.Data},
              {"transactionId", revenue.Receipt.TransactionId},
              {"signature", revenue.Receipt.Signature}}},
            {"payload", revenue.Payload}});
}

void JsonLinesAnalyticsService::ReportAdRevenue(double amount, const std::string& currencyCode,
                                                const std::string& network) {
    Record({{"kind", "adRevenue"}, {"amount", amount}, {"currency", currencyCode}, {"network", network}});
}

void JsonLinesAnalyticsService::Record(AnalyticsRecord record) {
    if (!_activated) {
        ++_dropped;
        return;
    }
    // Compact output escapes line breaks inside strings, so a record stays on one line; bytes that
    // are not valid UTF-8 are replaced, where the default would throw.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    bool written = false;
    try {
        Files::EnsureDirectory(_folder);
        if (std::FILE* file = std::fopen(LogFile().c_str(), "ab")) {
            written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
            // The close comes first in the condition so that it runs even after a short write; it
            // also flushes, so a full disk may show only here.
            written = std::fclose(file) == 0 && written;
        }
    } catch (const Files::FileError&) {
        written = false;
    }
    // A full or read-only disk must not break the game's reporting: the record stays in memory.
    if (!written && _writeFailures++ == 0) Platform::Log::Error("Analytics: cannot append to " + LogFile().string());
    _recent.push_back(std::make_shared<const AnalyticsRecord>(std::move(record)));
    if (_recent.size() > MemoryLimit) _recent.pop_front();
}

std::vector<AnalyticsRecord> JsonLinesAnalyticsService::Recent() const {
    std::vector<AnalyticsRecord> copies;
    copies.reserve(_recent.size());
    for (const auto& record : _recent) copies.push_back(*record);
    return copies;
}

std::string JsonLinesAnalyticsService::DeviceId() {
    std::string id = _preferences.GetString(DeviceIdKey);
    // A missing id or one of another length is replaced; saving the new one lets the next run find
    // it.
    if (id.size() == 32) return id;
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    id.clear();
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(source)];
    _preferences.SetString(DeviceIdKey, id);
    _preferences.Save();
    return id;
}

void JsonLinesAnalyticsService::RequestStartupParams(StartupParamsCallback callback,
                                                     const std::vector<std::string>& /*identifiers*/) {
    // The id is read here, on the caller's thread: the preferences are not shared with the answer thread.
    StartupParamsResult result{DeviceId()};
    std::lock_guard lock(_threadsMutex);
    // Answers already handed over are joined here, so threads do not pile up until the service ends.
    std::erase_if(_threads, [](Answer& answer) {
        // An answer still running is left alone, so a new request does not wait for an older
        // callback.
        if (!answer.Done->load()) return false;
        answer.Thread.join();
        return true;
    });
    // The flag is shared because the Answer may move within the vector while its thread still has
    // to set it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    _threads.push_back({std::thread([callback = std::move(callback), result = std::move(result), done] {
                            if (callback) callback(result, std::string());
                            done->store(true);
                        }),
                        done});
}

void JsonLinesAnalyticsService::WaitForAnswers() {
    std::vector<Answer> threads;
    {
        // Taken out under the lock but joined outside it, so a callback that makes a new request
        // cannot deadlock with this wait. Not to be called from a callback: a thread cannot join
        // itself.
        std::lock_guard lock(_threadsMutex);
        threads.swap(_threads);
    }
    for (auto& answer : threads) answer.Thread.join();
}

}  // namespace Platform::Services
