/*
 * Maps a window state to its name; a value outside the enum comes back as its number, 7 as "7".
 */
#include "ui/framework/Panels.hpp"

namespace Tolvar::Quendle {

std::string ToString(EWindowState state) {
    switch (state) {
        case EWindowState::Closed:
            return "Closed";
        case EWindowState::Active:
            return "Active";
        case EWindowState::Background:
            return "Background";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

}  // namespace Tolvar::Quendle
