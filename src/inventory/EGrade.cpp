/*
 * Turns a grade into its name or its digit through two constant tables that share one checked
 * index.
 */
#include "inventory/EGrade.hpp"

#include <array>

#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {
namespace {

// Both tables must follow the order of the enum, starting at None.
constexpr std::array<std::string_view, 10> Names = {
    "None", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Mathematical", "Chemical", "Astronomical",
};
constexpr std::array<std::string_view, 10> Digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

std::size_t IndexOf(EGrade grade) {
    const auto value = static_cast<std::int32_t>(grade);
    if (value < -1 || value > 8) {
        ThrowArgumentOutOfRange("grade", value);
    }
    // Grades start at -1 and the tables at 0, so None gives index 0, Rare (2) gives 3 and
    // Astronomical (8) gives 9.
    return static_cast<std::size_t>(value + 1);
}

}  // namespace

std::string_view EGradeExtensions::AsString(EGrade grade) { return Names[IndexOf(grade)]; }

std::string_view EGradeExtensions::ToIntString(EGrade grade) { return Digits[IndexOf(grade)]; }

}  // namespace Tolvar::Hoardwell
