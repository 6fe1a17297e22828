#include <gtest/gtest.h>

#include "platform/core/Log.hpp"

using namespace Platform;

TEST(LogSinks, TestSinkRecordsLevelsInOrderAndRestores) {
    TestLogSink outer;
    ScopedLogSink useOuter(outer);
    {
        TestLogSink inner;
        ScopedLogSink useInner(inner);
        Log::Info("a");
        Log::Warning("b");
        Log::Error("c");
        auto entries = inner.Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[1].level, LogLevel::Warning);
        EXPECT_EQ(entries[2].message, "c");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "c"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "c"));
    }
    Log::Error("after");
    EXPECT_EQ(outer.Messages(LogLevel::Error), std::vector<std::string>{"after"});
}

TEST(LogSinks, StackTraceHasFrames) { EXPECT_FALSE(Log::StackTrace().empty()); }
