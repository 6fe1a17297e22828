// Time sources behind an interface, so tests and headless runs control time.
//
// `IClock` gives a monotonic time in seconds (since the clock's start) and the UTC wall clock in whole
// milliseconds since the Unix epoch. `SystemClock` reads the machine; `ManualClock` moves only when told
// (Advance moves both readings together); `ShiftedClock` runs with another clock but shows a wall time
// that started where it was told. Reading never allocates. Main thread, except SystemClock, which any
// thread may read.
#pragma once

#include <chrono>
#include <cstdint>

namespace Platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock started; never decreases.
    virtual double MonotonicSeconds() const = 0;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t UtcNowMilliseconds() const = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock() : _start(std::chrono::steady_clock::now()) {}
    double MonotonicSeconds() const override;
    std::int64_t UtcNowMilliseconds() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

class ManualClock final : public IClock {
public:
    // 2026-01-01 00:00:00 UTC: a fixed, documented start for tests.
    static constexpr std::int64_t DefaultUtcMilliseconds = 1767225600000;

    explicit ManualClock(std::int64_t utcMilliseconds = DefaultUtcMilliseconds) : _utcMs(utcMilliseconds) {}

    double MonotonicSeconds() const override { return _seconds; }
    std::int64_t UtcNowMilliseconds() const override;

    // Moves both the monotonic and the wall clock (negative values are ignored).
    void Advance(double seconds);
    // Sets the wall clock only (a user changing the device time); the monotonic time stays.
    void SetUtcNowMilliseconds(std::int64_t ms) {
        _utcMs = ms;
        _utcSetAt = _seconds;
    }

private:
    double _seconds = 0.0;
    std::int64_t _utcMs;
    double _utcSetAt = 0.0;
};

// The inner clock's monotonic time; a wall clock that reads `utcMilliseconds` at construction and then
// moves with the inner clock's wall clock (a developer's clock set to another day).
class ShiftedClock final : public IClock {
public:
    ShiftedClock(const IClock& inner, std::int64_t utcMilliseconds)
        : _inner(inner), _shift(utcMilliseconds - inner.UtcNowMilliseconds()) {}
    double MonotonicSeconds() const override { return _inner.MonotonicSeconds(); }
    std::int64_t UtcNowMilliseconds() const override { return _inner.UtcNowMilliseconds() + _shift; }

private:
    const IClock& _inner;
    std::int64_t _shift;
};

}  // namespace Platform
