#pragma once
// The one clock of the game: frame delta, engine real time, time since the game scene became
// playable, the UTC timestamp that saves and cooldowns store, and the local start of a game day.

#include "platform/core/DateTime.hpp"

namespace Tolvar {

class ITime {
public:
    virtual ~ITime() = default;
    // Seconds the last frame took.
    virtual float Delta() const = 0;
    // Engine real time since the application started, seconds.
    virtual float RealtimeSinceStartup() const = 0;
    // Real time since the game scene was initialized; -1 before that.
    virtual float RealtimeSinceLoad() const = 0;
    // UTC seconds since the Unix epoch, in steps of 0.001.
    virtual double Timestamp() const = 0;
    // The current UTC date and time.
    virtual Platform::DateTime DateTime() const = 0;
    // Local start of the game day `offset` days from the current one.
    virtual Platform::DateTime GetDayStart(int offset = 0) const = 0;
};

}  // namespace Tolvar
