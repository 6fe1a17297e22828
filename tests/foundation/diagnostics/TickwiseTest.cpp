/*
 * Checks a static stopwatch keyed by name, reading its output from a log sink. Start sets the
 * reference time, each Stop adds a sample measured from it, and Print, Report and Csv turn samples
 * into an error-level message. The samples outlive a test, so the fixture clears them before and
 * after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/diagnostics/Tickwise.hpp"
#include "platform/core/Log.hpp"

using Platform::LogLevel;

namespace {

class TickwiseTest : public ::testing::Test {
protected:
    void SetUp() override { Tickwise::Clear(); }
    void TearDown() override { Tickwise::Clear(); }
    Platform::TestLogSink sink;
    // Declared after the sink because members are destroyed in reverse order: the redirection ends
    // while the sink still exists.
    Platform::ScopedLogSink use{sink};
};

// Keeps empty parts, so a separator at the very end yields an empty last part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one past the last character so that the end of the text closes the final part. The size
    // test comes first to keep the index in range.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

void Spin() {
    // volatile keeps the compiler from dropping the loop as unused work.
    volatile double x = 0;
    for (int i = 0; i < 20000; ++i) x = x + 1.0;
}

}  // namespace

TEST_F(TickwiseTest, EachStopMeasuresFromTheSameStart) {
    Tickwise::Start("a");
    Spin();
    Tickwise::Stop("a");
    Spin();
    Tickwise::Stop("a");
    Tickwise::Print("a");
    auto errors = sink.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors[0].rfind("[] a\tmin: ", 0), 0u);
    EXPECT_NE(errors[0].find("\tevents: 2\n"), std::string::npos);
}

TEST_F(TickwiseTest, ReportLogsNothingWithoutSamplesAndTagsItsMessage) {
    Tickwise::Report("tag");
    EXPECT_TRUE(sink.Entries().empty());
    Tickwise::Start("frame");
    Tickwise::Stop("frame");
    Tickwise::Report("tag");
    auto errors = sink.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[tag] frame\t", 0), 0u);
    EXPECT_TRUE(Tickwise::PendingText().empty());
    Tickwise::Clear();
    Tickwise::Report();
    // Still 1, since the Report after Clear found no samples.
    EXPECT_EQ(sink.Messages(LogLevel::Error).size(), 1u);
}

TEST_F(TickwiseTest, CsvListsUidsInTheOrderTheyFirstStopped) {
    Tickwise::Start("b");
    Tickwise::Start("a");
    // Started as b, a but stopped as a, b, so a has to lead the rows.
    Tickwise::Stop("a");
    Tickwise::Stop("b");
    Tickwise::Stop("a");
    Tickwise::Csv();
    auto errors = sink.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(errors[0].rfind("[] ", 0), 0u);
    // Skips the empty tag and its space, three characters.
    auto lines = Split(errors[0].substr(3), '\n');
    ASSERT_EQ(lines.size(), 4u);  // header, two uids, the empty rest after the last line feed
    EXPECT_EQ(lines[0], "uid;min;max;avg;total;events");
    auto a = Split(lines[1], ';');
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0], "a");
    // The count is written with two decimals like the times.
    EXPECT_EQ(a[5], "2.00");
    EXPECT_EQ(Split(lines[2], ';')[0], "b");
}

// Fixed: min and max come from the samples, so a summary is never bounded by start values.
TEST_F(TickwiseTest, SummaryBoundsComeFromTheSamples) {
    Tickwise::Start("fast");
    Tickwise::Stop("fast");
    Tickwise::Print("fast");
    std::string line = sink.Messages(LogLevel::Error).at(0);
    EXPECT_EQ(line.find("100000.00"), std::string::npos);
    EXPECT_EQ(line.find("-10000.00"), std::string::npos);
}

// Fixed: a Stop without Start fails and leaves no empty entry behind (no NaN report later).
TEST_F(TickwiseTest, StopWithoutStartFailsAndRecordsNothing) {
    EXPECT_THROW(Tickwise::Stop("x"), Tolvar::Database::KeyNotFoundException);
    EXPECT_THROW(Tickwise::Print("x"), Tolvar::Database::KeyNotFoundException);
    Tickwise::Report();
    EXPECT_TRUE(sink.Entries().empty());
}
