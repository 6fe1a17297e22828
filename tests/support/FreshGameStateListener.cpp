// Linked into every test program of a game library: a state for the whole program (suite set-ups run
// in it) and a fresh one per test.
#include <memory>

#include <gtest/gtest.h>

#include "support/FreshGameState.hpp"

namespace {

class FreshGameStateListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { _program = std::make_unique<FreshGameState>(); }
    void OnTestStart(const ::testing::TestInfo&) override { _test = std::make_unique<FreshGameState>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { _test.reset(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { _program.reset(); }

private:
    std::unique_ptr<FreshGameState> _program;
    std::unique_ptr<FreshGameState> _test;
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameStateListener());
    return true;
}();

}  // namespace
