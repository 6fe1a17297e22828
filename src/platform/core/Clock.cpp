/*
 * Reads machine time for SystemClock, and derives ManualClock's wall time from its advanced
 * seconds.
 */
#include "platform/core/Clock.hpp"

#include <cmath>

namespace Platform {

double SystemClock::MonotonicSeconds() const {
    // The steady clock is unaffected by changes to the system time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

std::int64_t SystemClock::UtcNowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ManualClock::Advance(double seconds) {
    if (seconds > 0.0) _seconds += seconds;
}

// Counts only time advanced since the wall clock was last set, rounded down: 0.0015 s adds 1 ms.
std::int64_t ManualClock::UtcNowMilliseconds() const {
    // The tiny bias absorbs binary rounding of sums like 3 x (1/3).
    return _utcMs + std::int64_t(std::floor((_seconds - _utcSetAt) * 1000.0 + 1e-6));
}

}  // namespace Platform
