// Counts every operator new of the test program; off under the sanitizers, which own operator new.
#include "AllocationCounter.hpp"

#include "support/CountingAllocator.hpp"

long FsmTest::Allocations() { return VV_COUNT_ALLOCATIONS ? TestSupport::Allocations.load() : 0; }
