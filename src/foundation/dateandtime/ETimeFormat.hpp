#pragma once
// The game's timer text formats.

#include <cstdint>

namespace Tolvar::DateAndTime {

enum class ETimeFormat : std::int32_t {
    Digital = 0,
    FullDigital = 1,
    DigitalMinutesRequired = 2,
    Text = 3,
    FullDigitalNoSeconds = 4,
    Smart = 5,
};

}  // namespace Tolvar::DateAndTime
