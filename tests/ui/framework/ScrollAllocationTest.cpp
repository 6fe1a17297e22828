// A warm scroll of a long pooled list allocates nothing. Counts every operator new of the process, so it
// has a binary of its own; skipped under AddressSanitizer, which owns operator new.
#include <gtest/gtest.h>

#include "support/CountingAllocator.hpp"
#include "ui/framework/LongListWorld.hpp"

namespace {

TEST(ScrollAllocations, WarmScrollingOfTenThousandRowsAllocatesNothing) {
#if !VV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
    ScrollBench::World w;
    w.MakeList();
    // A frame's worth: the scroll, then the late update in which the content's layout follows.
    auto step = [&](long i) {
        w.scroll->SetVerticalNormalizedPosition(1.0f - ScrollBench::World::Position(i));
        w.scenes.Update();
        w.scenes.LateUpdate();
    };
    for (long i = 0; i < 200; ++i) step(i);
    step(0);
    const long before = TestSupport::Allocations.load();
    // Down row by row, a jump to the end, and back to the top.
    for (long i = 0; i < 500; ++i) step(i);
    w.scroll->SetVerticalNormalizedPosition(0.0f);
    w.scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
    EXPECT_GT(w.rows->redraws, 500);
    EXPECT_EQ(w.rows->ActiveElements().size(), 7u);
#endif
}

}  // namespace
