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

// Outside bytes in a message: what a terminal would act on or cannot show becomes \xNN; the text after
// a NUL is kept; valid UTF-8 stays as it is.
TEST(LogText, PrintableEscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, C:\\path", "plain text, C:\\path"},
        {std::string("ab\0cd", 5), "ab\\x00cd"},
        {"line\nnext\r\tx", "line\\x0anext\\x0d\\x09x"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB2"},
        {"\xC2\x85 C1", "\\xc2\\x85 C1"},                         // a C1 control
        {"\xFF\xC3", "\\xff\\xc3"},                               // not UTF-8, and a sequence cut short
        {"\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // an overlong form and a surrogate
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}
