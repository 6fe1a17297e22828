/*
 * Checks the analytics service that writes one JSON object per line to a log file and keeps recent
 * records in memory. Reports count once the service is activated; earlier ones are dropped and
 * counted. Tests compare the file's lines with exact text and the in-memory records through JSON
 * access. Startup parameters are answered on another thread, so those tests wait for the answers
 * before reading what the callback stored.
 */
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files/FileIo.hpp"
#include "platform/services/AnalyticsService.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Services;

namespace {
// A newline at the end of the file adds no empty entry, because getline reports a further line
// only if there is text after it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::istringstream text(Platform::Files::ReadWholeText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(JsonLinesAnalyticsService, WritesOneLinePerReportAfterActivation) {
    TempFolder temp;
    Preferences preferences(temp.Path / "preferences.json");
    // Locals are destroyed in reverse order, so the preferences and the folder outlive the service
    // that was given them.
    JsonLinesAnalyticsService service(temp.Path, preferences);
    service.ReportEvent("before");
    EXPECT_EQ(service.DroppedCount(), 1u);
    EXPECT_FALSE(service.IsActivated());

    service.Activate({"key", 300, false, false});
    EXPECT_TRUE(service.IsActivated());
    service.ReportEvent("a");
    // The parameters are passed as JSON text but must be stored as nested JSON, not as a quoted
    // string; the last check of this test reads into them.
    service.ReportEvent("progress", R"({"player":{"level":"7"},"b":"1"})");
    service.ReportRevenue({990000, "USD", "premium", 1, {"GooglePlay", "T1", ""}, "payload"});
    service.ReportAdRevenue(0.25, "USD", "network");

    auto lines = Lines(service.LogFile());
    // Four lines, not five: the report made before activation is not written later.
    ASSERT_EQ(lines.size(), 4u);
    // The lines are compared as text, so the order of the fields is part of the format.
    EXPECT_EQ(lines[0], R"({"kind":"event","name":"a"})");
    EXPECT_EQ(lines[1], R"({"kind":"event","name":"progress","parameters":{"player":{"level":"7"},"b":"1"}})");
    EXPECT_EQ(lines[2], R"({"kind":"revenue","priceMicros":990000,"currency":"USD","productId":"premium",)"
                        R"("quantity":1,"receipt":{"data":"GooglePlay","transactionId":"T1","signature":""},)"
                        R"("payload":"payload"})");
    EXPECT_EQ(lines[3], R"({"kind":"adRevenue","amount":0.25,"currency":"USD","network":"network"})");
    auto recent = service.Recent();
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[1]["parameters"]["player"]["level"], "7");
}

TEST(JsonLinesAnalyticsService, KeepsOnlyTheNewestRecordsInMemory) {
    TempFolder temp;
    Preferences preferences(temp.Path / "preferences.json");
    JsonLinesAnalyticsService service(temp.Path, preferences);
    service.Activate({});
    // Events are named 0, 1, 2 and so on. With three more than the limit, records 0 to 2 leave
    // memory and the front is 3, while the file keeps the full count.
    for (std::size_t i = 0; i < JsonLinesAnalyticsService::MemoryLimit + 3; ++i) service.ReportEvent(std::to_string(i));
    auto recent = service.Recent();
    ASSERT_EQ(recent.size(), JsonLinesAnalyticsService::MemoryLimit);
    EXPECT_EQ(recent.front()["name"], "3");
    EXPECT_EQ(Lines(service.LogFile()).size(), JsonLinesAnalyticsService::MemoryLimit + 3);
}

TEST(JsonLinesAnalyticsService, DeviceIdIsKeptInPreferencesAndAnsweredOnAnotherThread) {
    TempFolder temp;
    Preferences preferences(temp.Path / "preferences.json");
    std::string first, second;
    std::thread::id answeredOn;
    {
        JsonLinesAnalyticsService service(temp.Path, preferences);
        service.RequestStartupParams(
            [&](const StartupParamsResult& result, const std::string&) {
                // Runs on the answering thread and writes to locals of the test, so these must
                // outlive the service, and the test reads them after WaitForAnswers.
                first = result.DeviceIdHash;
                answeredOn = std::this_thread::get_id();
            },
            {});
        service.WaitForAnswers();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    // Loads the file afresh, which proves that the id reached the disk and not just the first
    // preferences object.
    Preferences reloaded(temp.Path / "preferences.json");
    EXPECT_EQ(reloaded.GetString(JsonLinesAnalyticsService::DeviceIdKey), first);
    JsonLinesAnalyticsService again(temp.Path, reloaded);
    again.RequestStartupParams(
        [&](const StartupParamsResult& result, const std::string&) { second = result.DeviceIdHash; }, {});
    again.WaitForAnswers();
    EXPECT_EQ(second, first);
}

TEST(JsonLinesAnalyticsService, AnUnwritableLogKeepsRecordsInMemory) {
    TempFolder temp;
    Preferences preferences(temp.Path / "preferences.json");
    // A file where the log's folder should be.
    Platform::Files::WriteFileAtomic(temp.Path / "blocked", std::string_view("x"));
    // The log folder's path is taken by a plain file, so writing the log must fail. Each report
    // then adds one write failure, yet still lands in memory and does not throw.
    JsonLinesAnalyticsService service(temp.Path / "blocked", preferences);
    service.Activate({});
    EXPECT_NO_THROW(service.ReportEvent("a"));
    EXPECT_NO_THROW(service.ReportEvent("b"));
    EXPECT_EQ(service.WriteFailures(), 2u);
    EXPECT_EQ(service.Recent().size(), 2u);
}
