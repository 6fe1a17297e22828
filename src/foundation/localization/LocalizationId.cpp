/*
 * Keeps the one word list behind localization ids and turns ids into text. An id stores indexes
 * into that list, so its text depends on what the list holds at the time of the call. The factory
 * is given the same list, so words and ids stay in step on both routes.
 */
#include "foundation/localization/LocalizationId.hpp"

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"

namespace Tolvar::Identifier {

std::string LocalizationIdKind::ToString(const LocalizationId& id) {
    return Localization::LocalizationIds::ToString(id);
}

LocalizationIdFactory::LocalizationIdFactory() : ADoubleIdFactory<LocalizationId>(256) {
    ShareList(Localization::LocalizationIds::MutableList());
}

}  // namespace Tolvar::Identifier

namespace Tolvar::Localization {

// Built on first use, so code that runs during static initialisation can call it too.
std::vector<std::string>& LocalizationIds::MutableList() {
    static std::vector<std::string> list = [] {
        std::vector<std::string> words;
        words.reserve(ListStartSize);
        return words;
    }();
    return list;
}

const std::vector<std::string>& LocalizationIds::List() { return MutableList(); }

std::int16_t LocalizationIds::Add(std::string_view name) {
    return static_cast<std::int16_t>(Identifier::DoubleIdExtensions::GetString(MutableList(), name, true));
}

std::string LocalizationIds::GetListSafe(int index) {
    const auto& list = List();
    // An index outside the list gives a visible placeholder and no exception: index 7 in a list of
    // three words reads "?[7]?".
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return fmt::format("?[{0}]?", index);
    return list[static_cast<std::size_t>(index)];
}

std::string LocalizationIds::ToString(const LocalizationId& id) {
    int count = Identifier::DoubleIdExtensions::GetLength(id.A);
    if (count == 0) return "<NULL>";
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '.';
        text += GetListSafe(Identifier::DoubleIdExtensions::GetPart(id.A, id.B, i));
    }
    return text;
}

// Uses no words, so it works whatever the list holds. Parts 0 and 2 give "0.2"; an empty id gives
// "0", the same text as a single part 0.
std::string LocalizationIds::ToNumbers(const LocalizationId& id) {
    int count = Identifier::DoubleIdExtensions::GetLength(id.A);
    if (count == 0) return "0";
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '.';
        text += std::to_string(Identifier::DoubleIdExtensions::GetPart(id.A, id.B, i));
    }
    return text;
}

void LocalizationIds::ClearList() {
    MutableList().clear();
    // The cache must go with the list, as ids parsed earlier hold indexes into the old words.
    LocalizationId::Factory::ClearParsingCache();
}

}  // namespace Tolvar::Localization
