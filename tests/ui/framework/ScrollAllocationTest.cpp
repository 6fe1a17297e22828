// A warm scroll of a long pooled list allocates nothing. Counts every operator new of the process, so it
// has a binary of its own; skipped under AddressSanitizer, which owns operator new.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "ui/framework/LongListWorld.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VV_COUNT_ALLOCATIONS 0
#else
#define VV_COUNT_ALLOCATIONS 1
#endif

#if VV_COUNT_ALLOCATIONS
namespace {
std::atomic<long> gAllocations{0};
}
// The counting operator new hands out malloc'd blocks; g++ cannot see that once it inlines a delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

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
    const long before = gAllocations.load();
    // Down row by row, a jump to the end, and back to the top.
    for (long i = 0; i < 500; ++i) step(i);
    w.scroll->SetVerticalNormalizedPosition(0.0f);
    w.scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(w.rows->redraws, 500);
    EXPECT_EQ(w.rows->ActiveElements().size(), 7u);
#endif
}

}  // namespace
