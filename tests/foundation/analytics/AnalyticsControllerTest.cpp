/*
 * Checks the chained event builder that turns Create, SubEvent, SetParameter and Flush calls into
 * an event name with nested JSON, and the debug variant that also reports what it sends. The
 * builder holds one pending event between calls; Flush passes it to a recording provider, and the
 * tests compare the last delivery as text. Stored values are kept apart from the pending event and
 * survive a flush. Failing calls must leave the pending event as it was, so several tests flush
 * after an error to prove it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RecordingProvider.hpp"
#include "foundation/analytics/AnalyticsController.hpp"

using namespace Tolvar::Analytics;

namespace {
class AnalyticsControllerTest : public ::testing::Test {
protected:
    // Has to be declared before Builder, which takes it in its own initializer; members are built
    // in declaration order.
    std::shared_ptr<RecordingProvider> Provider = std::make_shared<RecordingProvider>();
    // The fixed clock makes timestamps predictable: 12.345 is written as "12.35".
    AnalyticsController Builder{Provider, [] { return 12.345; }};

    // Needs at least one delivered event. An event without parameters gives just its name, which
    // keeps it distinct from one with an empty object.
    std::string Last() const {
        const auto& event = Provider->Events.back();
        return event.Name + (event.Parameters ? " " + event.Parameters->dump() : std::string());
    }
};

// Catches only AnalyticsException, so an error of another type escapes and fails the test. The
// fallback text makes a missing exception show up as a mismatch.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AnalyticsException& error) {
        return error.what();
    }
    return "<no error>";
}
}  // namespace

TEST_F(AnalyticsControllerTest, DeliversTheThreeShapes) {
    Builder.Create("a").Flush();
    EXPECT_EQ(Last(), "a");
    Builder.Create("ui").SetParameter("settings", "music.off").Flush();
    EXPECT_EQ(Last(), R"(ui {"settings":"music.off"})");
    Builder.Create("progress").SubEvent("player").SetParameter("level", 7).Flush();
    EXPECT_EQ(Last(), R"(progress {"player":{"level":"7"}})");
    // A sub-event without parameters still appears, as an empty object.
    Builder.Create("a").SubEvent("b").Flush();
    EXPECT_EQ(Last(), R"(a {"b":{}})");
    // Each SubEvent goes one level deeper, and the parameters land in the innermost one.
    Builder.Create("x").SubEvent("1").SubEvent("2").SubEvent("3").SetParameter("p", "v").SetParameter("q", "w").Flush();
    EXPECT_EQ(Last(), R"(x {"1":{"2":{"3":{"p":"v","q":"w"}}}})");
    EXPECT_TRUE(Builder.EventName.empty());
    EXPECT_TRUE(Builder.EventChild.empty());
    EXPECT_TRUE(Builder.Parameters.empty());
}

TEST_F(AnalyticsControllerTest, ParametersKeepFirstSetOrderAndTextForms) {
    // Setting "z" again replaces its value but keeps its first place in the order.
    Builder.Create("e").SetParameter("z", "1").SetParameter("a", -3).SetParameter("z", "2");
    // The last argument is the number of decimals: 0 gives "3", 3 gives "0.250", and leaving it
    // out gives two, "3.14".
    Builder.SetParameter("f0", 3.0f, 0).SetParameter("f3", 0.25f, 3).SetParameter("pi", 3.14159f);
    Builder.AddTimestamp().Flush();
    EXPECT_EQ(Last(), R"(e {"z":"2","a":"-3","f0":"3","f3":"0.250","pi":"3.14","timestamp":"12.35"})");
}

TEST_F(AnalyticsControllerTest, FailuresKeepThePendingEvent) {
    Builder.Create("a").SubEvent("1").SubEvent("2").SubEvent("3");
    // The fourth level is refused before anything changes, so the flush below still sends three.
    EXPECT_EQ(MessageOf([&] { Builder.SubEvent("4"); }),
              "Event children count is larger than 2! Analytics work best at 5(2+3) level deep.");
    Builder.Flush();
    EXPECT_EQ(Last(), R"(a {"1":{"2":{"3":{}}}})");

    EXPECT_EQ(MessageOf([&] { Builder.Flush(); }), "Create event before flush it.");

    Builder.Create("a", {{"k", "v"}});
    // Create with a map refuses to replace a pending event. The rejected "w" must not overwrite
    // the "v" already held under the same key.
    EXPECT_EQ(MessageOf([&] { Builder.Create("b", {{"k", "w"}}); }), R"(Flush "a" event before create new "b"!)");
    Builder.Flush();
    EXPECT_EQ(Last(), R"(a {"k":"v"})");
    Builder.Create("b", {{"k", "w"}}).Flush();
    EXPECT_EQ(Last(), R"(b {"k":"w"})");
}

TEST_F(AnalyticsControllerTest, CreateWithoutMapKeepsWhatWasSet) {
    Builder.Create("a").SetParameter("x", "1");
    // Without a map, Create does not throw on a pending event: it swaps the name from "a" to "b"
    // and keeps the parameters.
    Builder.Create("b").Flush();
    EXPECT_EQ(Last(), R"(b {"x":"1"})");
}

TEST_F(AnalyticsControllerTest, ValueStoreOutlivesEvents) {
    Builder.StoreValue("where", "Forest").StoreValue("n", 5).StoreValue("f", 1.5f, 1);
    EXPECT_TRUE(Builder.HasValue("where"));
    EXPECT_EQ(Builder.GetValue("n"), "5");
    EXPECT_EQ(Builder.GetValue("f"), "1.5");
    EXPECT_THROW(Builder.GetValue("missing"), std::out_of_range);

    // The stored key and the parameter name are separate: the value kept under "where" is sent as
    // "location". Without the third argument it stays in the store.
    Builder.Create("e").RetrieveValue("where", "location").Flush();
    EXPECT_EQ(Last(), R"(e {"location":"Forest"})");
    EXPECT_TRUE(Builder.HasValue("where"));

    Builder.Create("e").RetrieveValue("where", "location", true).Flush();
    EXPECT_FALSE(Builder.HasValue("where"));
    Builder.Create("e");
    // The failed lookup leaves "e" pending, so the next call can add to it.
    EXPECT_EQ(MessageOf([&] { Builder.RetrieveValue("where", "location", true); }), "Parameter where not stored!");
    Builder.TryRetrieveValue("where", "location", "none").Flush();
    EXPECT_EQ(Last(), R"(e {"location":"none"})");
    // The fallback "none" goes into the event only and is not stored.
    EXPECT_FALSE(Builder.HasValue("where"));

    Builder.Create("e").StoreAndRetrieveValue("k", "v", "p").Flush();
    EXPECT_EQ(Last(), R"(e {"p":"v"})");
    std::string out;
    Builder.RetrieveValue("k", out, true);
    EXPECT_EQ(out, "v");
    EXPECT_FALSE(Builder.HasValue("k"));
    EXPECT_THROW(Builder.RetrieveValue("k", out), AnalyticsException);
}

TEST_F(AnalyticsControllerTest, RevenueIsForwarded) {
    // Revenue needs no Create or Flush; the call goes straight to the provider.
    Builder.Revenue("premium", 990000, "USD", "{}");
    ASSERT_EQ(Provider->Revenues.size(), 1u);
    EXPECT_EQ(Provider->Revenues[0], "premium|990000|USD|{}");
}

#include "foundation/analytics/DebugAnalytics.hpp"
#include "platform/core/Log.hpp"

TEST(DebugAnalytics, RecordsSendsAndLogs) {
    auto provider = std::make_shared<RecordingProvider>();
    DebugAnalyticsController debug(provider, [] { return 1.0; });
    std::vector<std::string> told;
    debug.Subscribe([&](const std::string& name, const std::string& text) { told.push_back(name + "|" + text); });
    std::vector<std::string> bypassed;
    // This subscription is static and its lambda refers to a local vector, so it has to be removed
    // before the test ends.
    DebugConsole::SubscribeByPass([&](const SentEvent& sent) { bypassed.push_back(sent.Name); });
    debug.Create("progress").SubEvent("player").SetParameter("level", 7).SetParameter("xp", "3").Flush();
    // Listeners get the event path joined with dots and the parameters run together without a
    // separator, while the provider still gets nested JSON.
    EXPECT_EQ(told, std::vector<std::string>{"progress.player|level -> 7xp -> 3"});
    EXPECT_EQ(bypassed, std::vector<std::string>{"progress.player"});
    ASSERT_EQ(debug.Sent.size(), 1u);
    EXPECT_EQ(debug.Sent[0].Parameters["level"], "7");
    EXPECT_EQ(provider->Events.back().Parameters->dump(), R"({"player":{"level":"7","xp":"3"}})");
    debug.Dispose();
    debug.Create("a").Flush();
    // After Dispose the second event no longer reaches the listener, so the count stays at one.
    EXPECT_EQ(told.size(), 1u);
    DebugConsole::UnsubscribeByPass();

    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    DebugAnalyticsLogger logger;
    logger.Initialize();
    // The flag picks the layout: false puts the details after a colon, true puts each on its own
    // line. Both entries are logged at Info level with their kind in brackets.
    DebugConsole::Warning("low", false, {"one"});
    DebugConsole::Error("bad", true, {"a", "b"});
    // Neither this analytics entry nor the one sent after Dispose may appear in the log.
    DebugConsole::Analytics("ignored", false, {});
    logger.Dispose();
    DebugConsole::Log("after", {});
    auto info = sink.Messages(Platform::LogLevel::Info);
    EXPECT_EQ(info, (std::vector<std::string>{"[Warning] <b>low</b>:one", "[Error] <b>bad</b>\na\nb"}));
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Warning, "DebugAnalyticsLogger: Initialize"));
}
