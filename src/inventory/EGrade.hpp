// Quality grades of items and tools, and their text and comparison helpers.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tolvar::Hoardwell {

enum class EGrade : std::int32_t {
    None = -1,
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Mythical = 5,
    Mathematical = 6,
    Chemical = 7,
    Astronomical = 8,
};

struct EGradeExtensions {
    // The member's name; a value outside None..Astronomical throws an argument-out-of-range error for "grade".
    static std::string_view AsString(EGrade grade);
    static std::int32_t ToInt(EGrade grade) { return static_cast<std::int32_t>(grade); }
    // grade + 1 as text: "0" for None through "9" for Astronomical (icon ids are built from it).
    static std::string_view ToIntString(EGrade grade);
    // A tool of `grade` may work something that requires `target`.
    static bool IsAccept(EGrade grade, EGrade target) { return ToInt(grade) >= ToInt(target); }
};

}  // namespace Tolvar::Hoardwell
