// Counts every operator new of the test program; off under AddressSanitizer, which owns operator new.
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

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

long FsmTest::Allocations() { return gAllocations.load(); }
#else
long FsmTest::Allocations() { return 0; }
#endif
