// The frame step of running brains allocates nothing once their tables exist.
#include "AllocationCounter.hpp"
#include "FsmFixture.hpp"

namespace FsmTest {
namespace {

class FsmAllocationTest : public FsmFixture {};

TEST_F(FsmAllocationTest, TickingRunningBrainsAllocatesNothing) {
#if !VV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#endif
    // After a reset Timer runs 0, 1, 2, 3, since Count's update step adds 1 each time, and at 3 it
    // meets Limit and the transition to Reset fires. Reset's enter step puts Timer back and its
    // output has no conditions, so a brain keeps cycling between the two states. The Hit output
    // gives Count a second way out.
    const auto graph = Graph(
        Json::array({
            Start(1),
            Actions(
                1, "Count",
                Json::array(
                    {To(2, Json::array({{{"type", "CompareFloatCondition"},
                                         {"fields",
                                          {{"left", "Timer"}, {"condition", "GreaterOrEqual"}, {"right", "Limit"}}}}})),
                     OnTrigger(2, "Hit")}),
                Json::array(),
                Json::array({{{"type", "SetFloatValue"}, {"fields", {{"target", "Timer"}, {"value", "Next"}}}}})),
            Actions(2, "Reset", Json::array({To(1)}),
                    Json::array({{{"type", "SetFloatValue"},
                                  {"fields",
                                   {{"target", "Timer"},
                                    {"value", {{"type", "Constant"}, {"variable", "Constants.Float.0.0"}}}}}}})),
        }),
        Json::array(
            {{{"name", "Timer"}, {"type", "FloatBlackboardVariableValue"}},
             {{"name", "Limit"}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", 3}}}},
             {{"name", "Next"},
              {"type", "SumVariableValue"},
              {"fields", {{"variables", {"Timer", {{"type", "Constant"}, {"variable", "Constants.Float.1"}}}}}}}}));
    std::vector<Entity> brains;
    for (int i = 0; i < 50; ++i) brains.push_back(Run(graph));
    for (int i = 0; i < 8; ++i) Tick();  // every table written once, every state entered once
    // The trigger path gets its own warm-up, because a first Hit may fill tables that the
    // condition-driven ticks do not touch.
    for (Entity brain : brains) FsmResources::DoTrigger(brain, "Hit");
    Tick();

    // Compared as a difference, so what the setup and the warm-up allocated does not count.
    const long before = Allocations();
    for (int i = 0; i < 20; ++i) {
        // Hit is fired again halfway through the counted span, so the trigger path is measured
        // along with the plain ticks.
        if (i == 10)
            for (Entity brain : brains) FsmResources::DoTrigger(brain, "Hit");
        Tick();
    }
    EXPECT_EQ(Allocations() - before, 0);
}

}  // namespace
}  // namespace FsmTest
