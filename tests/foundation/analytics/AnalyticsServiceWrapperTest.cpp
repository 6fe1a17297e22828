/*
 * Checks the way from the event builder through the service wrapper to a log of JSON lines, and
 * the parts around it: revenue receipts, device facts, regional consent, the device id and
 * container set-up. The service writes to a temporary folder, so tests can read back exactly what
 * was stored. Consent status and device id live in preferences, which the tests also use to set up
 * or inspect state. Device facts and the web consent provider are static, so the tests that change
 * them reset them at the end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RecordingProvider.hpp"
#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/analytics/AnalyticsServiceWrapper.hpp"
#include "foundation/analytics/Gdpr.hpp"
#include "foundation/analytics/SystemInfoAnalyticsExtension.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/services/DeviceFacts.hpp"
#include "support/TempFolder.hpp"

using namespace Tolvar::Analytics;
using namespace Tolvar::Analytics::Wrappers;
using namespace Tolvar::Analytics::Gdpr;
using Platform::Services::JsonLinesAnalyticsService;
using Platform::Services::Preferences;

namespace {
class WrapperTest : public ::testing::Test {
protected:
    // The order of these members matters: the preferences need the folder, the service needs both,
    // and the wrapper needs the service. They are destroyed in reverse, so the folder goes last.
    TempFolder Temp;
    Preferences Prefs{Temp.Path / "preferences.json"};
    std::shared_ptr<JsonLinesAnalyticsService> Service = std::make_shared<JsonLinesAnalyticsService>(Temp.Path, Prefs);
    // The settings are given by position. The only true flag is the last one, which the first test
    // reads back as LocationTracking.
    std::shared_ptr<AnalyticsServiceWrapper> Wrapper = std::make_shared<AnalyticsServiceWrapper>(
        AnalyticsServiceSettings{false, "key", "", 300, false, false, false, true}, Service);
};
}  // namespace

TEST_F(WrapperTest, ActivatesFromSettingsAndWritesJsonLines) {
    EXPECT_FALSE(Wrapper->IsInitialized());
    // Creating the wrapper does not activate the service; this call does, and hands the settings
    // over.
    Wrapper->Initialize();
    EXPECT_TRUE(Wrapper->IsInitialized());
    EXPECT_EQ(Service->Config().ApiKey, "key");
    EXPECT_EQ(Service->Config().SessionTimeoutSec, 300);
    EXPECT_TRUE(Service->Config().LocationTracking);

    AnalyticsController builder(Wrapper);
    builder.Create("progress").SubEvent("player").SetParameter("level", 7).Flush();
    // The quote inside the value must be escaped in the file, or the line would not be valid JSON.
    builder.Create("ui").SetParameter("settings", "music.off").SetParameter("quote", "a\"b").Flush();
    builder.Create("start").Flush();
    Wrapper->AdRevenue("network", 0.5, "USD");
    // The service is still alive when the file is read, so each record must have reached the file
    // by now. The "start" event has no parameters, and its line leaves the key out altogether.
    EXPECT_EQ(Platform::Files::ReadWholeText(Service->LogFile()),
              R"({"kind":"event","name":"progress","parameters":{"player":{"level":"7"}}})"
              "\n"
              R"({"kind":"event","name":"ui","parameters":{"settings":"music.off","quote":"a\"b"}})"
              "\n"
              R"({"kind":"event","name":"start"})"
              "\n"
              R"({"kind":"adRevenue","amount":0.5,"currency":"USD","network":"network"})"
              "\n");
    EXPECT_THROW(Wrapper->AllowStatisticsSending(true), std::logic_error);
}

TEST_F(WrapperTest, RevenueReadsTheReceipt) {
    Wrapper->Initialize();
    Wrapper->Revenue("premium", 990000, "USD", R"({"Store":"GooglePlay","Payload":"p"})");
    auto record = Service->Recent().back();
    EXPECT_EQ(record["receipt"]["data"], "GooglePlay");
    // The receipt text has no transaction id; that gives an empty string, not an error.
    EXPECT_EQ(record["receipt"]["transactionId"], "");
    EXPECT_EQ(record["payload"], "p");
    EXPECT_EQ(record["quantity"], 1);
    // Valid JSON that is not an object is refused by the wrapper, while text that cannot be parsed
    // lets the JSON library's own exception through.
    EXPECT_THROW(Wrapper->Revenue("premium", 1, "USD", "[1]"), std::invalid_argument);
    EXPECT_THROW(Wrapper->Revenue("premium", 1, "USD", "not json"), nlohmann::json::exception);
    // Only the first purchase is recorded; the two failed calls left nothing behind.
    EXPECT_EQ(Service->Recent().size(), 1u);
}

TEST(SystemInfoAnalytics, MemoryBucketsAndDeviceFacts) {
    struct Case {
        int Megabytes;
        const char* Bucket;
    };
    // Sizes go to the nearest bucket, and a tie goes down: 768 lies halfway between 512 and 1024
    // and gives "512", while 769 gives "1024". Above 3584, the midpoint of 3072 and 4096,
    // everything shares the last bucket.
    for (auto [megabytes, bucket] :
         {Case{100, "512"}, Case{768, "512"}, Case{769, "1024"}, Case{1280, "1024"}, Case{1792, "1536"},
          Case{2560, "2048"}, Case{3584, "3072"}, Case{3585, "4096+"}, Case{4096, "4096+"}, Case{9000, "4096+"}}) {
        EXPECT_EQ(SystemInfoAnalyticsExtension::FlattenMemorySize(megabytes), bucket) << megabytes;
    }
    Platform::Services::DeviceFacts facts;
    facts.SystemMemorySize = 2000;
    facts.ProcessorCount = 8;
    Platform::Services::Device::Set(facts);
    auto provider = std::make_shared<RecordingProvider>();
    AnalyticsController builder(provider);
    SystemInfoAnalyticsExtension::AddSystemInfoAnalytics(builder.Create("device")).Flush();
    const auto& parameters = *provider->Events.back().Parameters;
    // Parameters keep the order in which they were added, so the first key can be checked.
    EXPECT_EQ(parameters.begin().key(), "deviceModel");
    EXPECT_EQ(parameters["processorCount"], "8");
    // 2000 lies between the midpoints 1792 and 2560, so it is reported as 2048.
    EXPECT_EQ(parameters["memory"], "2048");
    EXPECT_EQ(parameters.size(), 12u);
    // The facts are shared by the whole process; without the reset, later tests would see this
    // made-up device.
    Platform::Services::Device::Reset();
}

namespace {
// Answers each Get with whatever Reply holds at that moment, so a test can change the answer
// between lookups without a network.
class FakeHttp final : public Platform::Services::IHttpClient {
public:
    Platform::Services::HttpResponse Reply;
    std::vector<std::string> Urls;
    std::unique_ptr<Platform::Services::IHttpRequest> PostForm(const std::string&,
                                                               const Platform::Services::HttpForm&) override {
        return nullptr;
    }
    Platform::Services::HttpResponse Get(const std::string& url, long timeoutMs) override {
        // Address and timeout are kept in one string, so a single comparison checks both.
        Urls.push_back(url + " " + std::to_string(timeoutMs));
        return Reply;
    }
};
}  // namespace

TEST(Gdpr, ConsentFollowsTheRegionAndAFailedLookupLeavesItUnset) {
    TempFolder temp;
    auto prefs = std::make_shared<Preferences>(temp.Path / "preferences.json");
    auto http = std::make_shared<FakeHttp>();
    GdprWebProvider::Configure("http://geo.invalid", http);

    // Status 0 with an error text stands for a request that got no answer.
    http->Reply = {0, "", "Timeout was reached"};
    GdprProvider failed(prefs);
    failed.Initialize();
    // A failed lookup still completes the initialization, but analytics stay off and the status
    // stays unset, so the region is not taken as known.
    EXPECT_TRUE(failed.Initialized());
    EXPECT_FALSE(failed.AnalyticsAllowed());
    EXPECT_EQ(ReadGdprStatus(*prefs), EGdprStatus::NotInitialized);
    EXPECT_EQ(http->Urls.back(), "http://geo.invalid/geodb/api/geo 7000");
    EXPECT_FALSE(GdprWebProvider::GetGdpr());

    http->Reply = {200, R"({"country":"DE","gdpr":true})", ""};
    GdprProvider provider(prefs);
    provider.Initialize();
    EXPECT_TRUE(provider.IsGdpr());
    EXPECT_FALSE(provider.AnalyticsAllowed());
    // A new Preferences object reads the file again, which proves that the status was saved and
    // not just held in memory.
    EXPECT_EQ(Preferences(temp.Path / "preferences.json").GetInt("Gdpr.Status"), 1);
    // Consent moves the stored status from 1, asked for but not given, to 2, given.
    provider.Apply();
    EXPECT_TRUE(provider.AnalyticsAllowed());
    EXPECT_EQ(Preferences(temp.Path / "preferences.json").GetInt("Gdpr.Status"), 2);
    EXPECT_EQ(GdprWebProvider::Geo()->country, "DE");

    // Clears the consent just stored, so that the next result comes from the new region answer and
    // not from the earlier status.
    prefs->SetInt("Gdpr.Status", 0);
    http->Reply = {200, R"({"country":"US","gdpr":false})", ""};
    GdprProvider outside(prefs);
    outside.Initialize();
    EXPECT_TRUE(outside.AnalyticsAllowed());
    EXPECT_EQ(ReadGdprStatus(*prefs), EGdprStatus::DontNeeded);
    GdprWebProvider::Reset();
}

TEST(Gdpr, LocalProviderReadsTheStoredStatusWithoutNetwork) {
    TempFolder temp;
    Preferences prefs(temp.Path / "preferences.json");
    struct Case {
        int Stored;
        bool Allowed;
    };
    // Only 2 and 3 allow analytics; an unset status, 0, counts as a refusal.
    for (auto [stored, allowed] : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        prefs.SetInt("Gdpr.Status", stored);
        EXPECT_EQ(GdprLocalProvider(prefs).AnalyticsIsAllowed(), allowed) << stored;
    }
    prefs.SetInt("Gdpr.Status", 4);
    // The braces matter: with parentheses this statement would declare a new variable named prefs.
    // Status 4 is just past the valid range, and the local provider rejects it in its constructor.
    EXPECT_THROW(GdprLocalProvider{prefs}, std::out_of_range);
    auto shared = std::make_shared<Preferences>(temp.Path / "other.json");
    shared->SetInt("Gdpr.Status", -1);
    GdprProvider provider(shared);
    // Here the constructor accepts the preferences, and the bad value -1 is found only when
    // Initialize reads it.
    EXPECT_THROW(provider.Initialize(), std::out_of_range);
}

#include "foundation/analytics/AnalyticsInstaller.hpp"
#include "foundation/analytics/UserIdProvider.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"

TEST_F(WrapperTest, DeviceIdReachesEveryWaitingCallbackOnTheMainLoopInRequestOrder) {
    Platform::PlayerLoop loop;
    UserIdProvider provider(Wrapper);
    // Until the answer is delivered, the id is a placeholder.
    EXPECT_EQ(provider.Id(), "...");
    std::vector<std::string> delivered;
    std::vector<std::thread::id> threads;
    provider.RequestId([&](const std::string& id) {
        delivered.push_back("first " + id);
        threads.push_back(std::this_thread::get_id());
    });
    provider.RequestId([&](const std::string& id) { delivered.push_back("second " + id); });
    // Waiting first gives the next check its meaning: the answers are in, and the callbacks are
    // still held back until a frame runs.
    Service->WaitForAnswers();
    EXPECT_TRUE(delivered.empty());
    loop.RunFrame();
    std::string id = Prefs.GetString(JsonLinesAnalyticsService::DeviceIdKey);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first " + id, "second " + id}));
    // The callback ran on the thread that ran the frame, not on one belonging to the service.
    EXPECT_EQ(threads.at(0), std::this_thread::get_id());
    EXPECT_EQ(provider.Id(), id);
}

TEST_F(WrapperTest, InstallerRegistersInOrderAndActivatesAtBuild) {
    Platform::PlayerLoop loop;
    Platform::Di::ContainerBuilder builder;
    builder.RegisterValue(AnalyticsServiceSettings{false, "k", "", 60, true, false, false, false});
    builder.RegisterInstance<Platform::Services::IAnalyticsService>(Service);
    AnalyticsInstaller::Install(builder);
    // Declared before the scope, so it outlives it: locals are destroyed in reverse order.
    Platform::Di::EntryPointLoop entryPoints;
    // Activation happens during Build, before anything is resolved by the test.
    auto scope = builder.Build(nullptr, &entryPoints);
    EXPECT_TRUE(Service->IsActivated());
    EXPECT_EQ(Service->Config().SessionTimeoutSec, 60);
    auto analytics = scope->Resolve<IAnalytics>();
    // The interface and the concrete type resolve to the same object, so code using either one
    // shares a single pending event.
    EXPECT_EQ(analytics.get(), static_cast<IAnalytics*>(scope->Resolve<AnalyticsController>().get()));
    analytics->Create("installed").Flush();
    EXPECT_EQ(Service->Recent().back()["name"], "installed");
    EXPECT_NE(scope->Resolve<IUserIdProvider>(), nullptr);
}
