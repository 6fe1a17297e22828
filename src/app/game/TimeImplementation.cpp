/*
 * Answers the game's time questions from the frame loop, looked up again on each call unless one
 * was given. Timestamp, DateTime and GetDayStart all derive from one millisecond reading, so they
 * share a clock.
 */
#include "app/game/TimeImplementation.hpp"

#include "platform/core/Clock.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Tolvar {

// Null constants are replaced by default ones, so GetDayStart can read them without a test.
TimeImplementation::TimeImplementation(std::shared_ptr<const GameConstants> constants, Platform::PlayerLoop* loop)
    : _constants(constants ? std::move(constants) : std::make_shared<const GameConstants>()), _loop(loop) {}

Platform::PlayerLoop* TimeImplementation::Loop() const { return _loop ? _loop : Platform::PlayerLoop::Current(); }

float TimeImplementation::Delta() const {
    const Platform::PlayerLoop* loop = Loop();
    return loop ? loop->Time().DeltaTime : 0.0f;
}

float TimeImplementation::RealtimeSinceStartup() const {
    const Platform::PlayerLoop* loop = Loop();
    return loop ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}

float TimeImplementation::RealtimeSinceLoad() const {
    // A negative start marks a scene that is not initialized yet.
    if (_gameInitializedAt < 0) return -1.0f;
    return RealtimeSinceStartup() - _gameInitializedAt;
}

std::int64_t TimeImplementation::UtcNowMilliseconds() const {
    if (const Platform::PlayerLoop* loop = Loop()) return loop->Clock().UtcNowMilliseconds();
    static const Platform::SystemClock system;
    return system.UtcNowMilliseconds();
}

double TimeImplementation::Timestamp() const { return static_cast<double>(UtcNowMilliseconds()) / 1000.0; }

Platform::DateTime TimeImplementation::DateTime() const {
    return Platform::DateTime::FromUnixMilliseconds(UtcNowMilliseconds(), Platform::DateTimeKind::Utc);
}

// Before the starting hour the previous calendar day still counts. With DayBeginsAt 6 and offset
// 0, Tuesday 03:00 gives Monday 06:00, while Tuesday 06:00 gives Tuesday 06:00.
Platform::DateTime TimeImplementation::GetDayStart(int offset) const {
    const Platform::DateTime local = DateTime().ToLocalTime();
    const int begins = _constants->Time.DayBeginsAt;
    const Platform::DateTime midnight = local.Date();
    const int days = local.Hour() < begins ? offset - 1 : offset;
    return midnight.AddDays(days).AddHours(begins);
}

void TimeImplementation::OnGameSceneInitialized() { _gameInitializedAt = RealtimeSinceStartup(); }

}  // namespace Tolvar
