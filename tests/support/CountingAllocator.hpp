// Counts every allocation of the test program, for tests of paths that must not allocate when warm.
// Include it in exactly one file of a test program: it replaces the global operator new. Off under
// AddressSanitizer, which owns operator new (VV_COUNT_ALLOCATIONS is then 0 and tests skip).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VV_COUNT_ALLOCATIONS 0
#else
#define VV_COUNT_ALLOCATIONS 1
#endif

namespace TestSupport {
inline std::atomic<long> Allocations{0};
}  // namespace TestSupport

#if VV_COUNT_ALLOCATIONS
// The counting operator new hands out malloc'd blocks; g++ cannot see that once it inlines a delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++TestSupport::Allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++TestSupport::Allocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
