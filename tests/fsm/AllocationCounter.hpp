#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VV_COUNT_ALLOCATIONS 0
#else
#define VV_COUNT_ALLOCATIONS 1
#endif

namespace FsmTest {
// Operator new calls of the program so far (always 0 when not counted).
long Allocations();
}  // namespace FsmTest
