#pragma once
// Moves a notification time out of the night.

#include "platform/core/DateTime.hpp"

namespace Tolvar::DateAndTime {

struct TimeExtensions {
    // 09:00-22:59 unchanged; 00:00-08:59 -> 09:00 the same date; 23:00-23:59 -> 09:00 the next date. The kind
    // (local, UTC) is kept.
    static Platform::DateTime SkipNight(Platform::DateTime time);
};

}  // namespace Tolvar::DateAndTime
