// Appends allocate nothing once the builder and the array cache are warm. Counts every operator new
// of the process; skipped under AddressSanitizer, which owns operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/Text/StringFast.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VV_COUNT_ALLOCATIONS 0
#else
#define VV_COUNT_ALLOCATIONS 1
#endif

#if VV_COUNT_ALLOCATIONS
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

TEST(StringFastAllocations, WarmAppendsAndCharArraysAllocateNothing) {
#if !VV_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
  Tolvar::Text::StringFast builder(64);
  const auto frame = [&](int i) {
    builder.Clear();
    builder.Append("Gold: ").Append(i % 1000).A(' ').Append(i * 0.37f, 2).A(' ').Price(i * 1234.5);
    int length = 0;
    return builder.ToCharArrayAndClear(length).size();
  };
  // Four rounds fill all four cached arrays of every length.
  for (int round = 0; round < Tolvar::Text::StringFast::CacheDepth; ++round)
    for (int i = 0; i < 2000; ++i) frame(i);
  const long before = gAllocations.load();
  std::size_t total = 0;
  for (int i = 0; i < 2000; ++i) total += frame(i);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(total, 0u);
#endif
}

}  // namespace
