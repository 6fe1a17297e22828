/*
 * Checks the script host: passing globals in, calling back out, capturing printed text and
 * reporting failures. The order of use is Reset with a source, Compile, set globals, then Run.
 * Failures come back as a status and also as text through the error callback. The time limit on
 * Run is what lets an endless loop be tested at all.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/script/ScriptInterpreter.hpp"

namespace Platform::Script {
namespace {

TEST(ScriptInterpreter, GlobalsInAHostCallOutAndPrintedText) {
    ScriptInterpreter script;
    double received = 0;
    script.RegisterFunction("pass_result_value_to_unity", [&](double v) {
        received = v;
        return true;
    });
    // Registered functions outlast Reset: the second script below calls the same function without
    // registering it again.
    script.Reset("local ok = pass_result_value_to_unity(camera * m + offset); print('done', ok)");
    ASSERT_TRUE(script.Compile());
    // Globals are set after Reset, which drops earlier ones. Here the script computes -10 * 0.5 +
    // 2 = -3.
    script.SetGlobal("camera", -10);
    script.SetGlobal("m", 0.5);
    script.SetGlobal("offset", 2);
    EXPECT_EQ(script.Run(), ScriptStatus::Completed);
    EXPECT_DOUBLE_EQ(received, -3.0);
    EXPECT_EQ(script.LastPrint(), "done\ttrue");
    // The default script of the grid preview.
    script.Reset("pass_result_value_to_unity(0);");
    ASSERT_TRUE(script.Compile());
    EXPECT_EQ(script.Run(), ScriptStatus::Completed);
    EXPECT_DOUBLE_EQ(received, 0.0);
}

struct FailCase {
    const char* name;
    const char* source;
    bool compiles;
    ScriptStatus status;
};

class ScriptFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(ScriptFailures, AreReportedAndNeverHang) {
    const auto& c = GetParam();
    ScriptInterpreter script;
    std::string error;
    // Set before compiling, because the syntax case reports its error from Compile.
    script.onError = [&](const std::string& e) { error = e; };
    script.Reset(c.source);
    EXPECT_EQ(script.Compile(), c.compiles);
    // Run is called even when compiling failed, and must then answer NotCompiled.
    EXPECT_EQ(script.Run(std::chrono::milliseconds(20)), c.status);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error, script.LastError());
}

// In standard Lua, io.open returns nil for a file it cannot open and os.execute returns a result,
// so a runtime error there means that the function itself is not available to the script.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailures,
    ::testing::Values(FailCase{"Syntax", "x = = 1", false, ScriptStatus::NotCompiled},
                      FailCase{"Runtime", "local t = nil; t.x = 1", true, ScriptStatus::RuntimeError},
                      FailCase{"Forever", "while true do end", true, ScriptStatus::TimedOut},
                      FailCase{"NoFiles", "io.open('/etc/passwd')", true, ScriptStatus::RuntimeError},
                      FailCase{"NoLoading", "dofile('/etc/passwd')", true, ScriptStatus::RuntimeError},
                      FailCase{"NoProcess", "os.execute('true')", true, ScriptStatus::RuntimeError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptInterpreter, ResetDropsGlobalsAndARunAfterATimeOutWorks) {
    ScriptInterpreter script;
    script.Reset("x = 5");
    ASSERT_TRUE(script.Compile());
    script.Run();
    EXPECT_DOUBLE_EQ(script.GetGlobal("x"), 5.0);
    script.Reset("while true do end");
    ASSERT_TRUE(script.Compile());
    // A global that does not exist reads as NaN. NaN is unequal to itself, so it needs isnan and
    // not a comparison.
    EXPECT_TRUE(std::isnan(script.GetGlobal("x")));
    EXPECT_EQ(script.Run(std::chrono::milliseconds(5)), ScriptStatus::TimedOut);
    // Resetting after a timeout must give a state that runs normally, with nothing left over from
    // the interrupted loop.
    script.Reset("y = 1 + 1");
    ASSERT_TRUE(script.Compile());
    EXPECT_EQ(script.Run(), ScriptStatus::Completed);
    EXPECT_DOUBLE_EQ(script.GetGlobal("y"), 2.0);
}

}  // namespace
}  // namespace Platform::Script
