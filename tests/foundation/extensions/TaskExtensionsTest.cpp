/*
 * Runs one failing and one succeeding coroutine through the exception handler, and checks that the
 * failure ends as a single prefixed error in the log, not as an unobserved task error.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/extensions/TaskExtensions.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"

using Platform::LogLevel;
using Platform::Task;
using Tolvar::Extensions::TaskExtensions;

namespace {

Task<> FailNextFrame() {
    co_await Platform::NextFrame();
    throw std::runtime_error("save failed");
}

Task<> SucceedNextFrame(bool& done) {
    co_await Platform::NextFrame();
    done = true;
}

}  // namespace

TEST(TaskExtensionsTest, FailureIsLoggedWithItsPrefixAndNotRethrown) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink use(sink);
    Platform::PlayerLoop loop;
    // The counter outlives single tests, so it is cleared before any task starts.
    Platform::TaskErrors::ResetCount();
    TaskExtensions::HandleExceptions(FailNextFrame()).Forget();
    // The coroutine holds a reference to this flag, so it must live until the frames have run.
    bool done = false;
    TaskExtensions::HandleExceptions(SucceedNextFrame(done)).Forget();
    loop.RunFrames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(sink.Messages(LogLevel::Error), std::vector<std::string>{"[Error!] save failed"});
    EXPECT_EQ(Platform::TaskErrors::UnobservedCount(), 0);
}
