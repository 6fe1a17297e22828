// Identifier kind of localized texts. All ids share one process-wide word list, owned here: the words
// file fills it from position 0, so it must be empty (or hold the same first words) when that file
// is read. Building an id searches the list linearly and appends missing words.
// LocalizationId's static Create forms go through LocalizationIdFactory's Instance, which must exist.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct LocalizationIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "LocalizationId";
    static constexpr std::string_view FactoryName = "Tolvar.Localization.LocalizationIdFactory";
    static constexpr NoneRule None = NoneRule::Empty;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    static constexpr bool HasLength = true;
    static constexpr bool OwnWordList = true;
    // "<NULL>" for the empty id; unknown word numbers show as "?[{0}]?".
    static std::string ToString(const DoubleId<LocalizationIdKind>& id);
};

using LocalizationId = DoubleId<LocalizationIdKind>;

// Shares the localization word list with LocalizationIds and becomes the kind's Instance.
class LocalizationIdFactory final : public ADoubleIdFactory<LocalizationId> {
public:
    LocalizationIdFactory();
};

}  // namespace Tolvar::Identifier

namespace Tolvar::Localization {

using Identifier::LocalizationId;
using Identifier::LocalizationIdFactory;

// The static side of LocalizationId: its word list and its texts.
struct LocalizationIds {
    static constexpr int ListStartSize = 1024;

    static const std::vector<std::string>& List();
    // The list itself, for the words reader and the table conversion.
    static std::vector<std::string>& MutableList();
    // The word's number, appending the word when missing.
    static std::int16_t Add(std::string_view name);
    // The word at `index`, or "?[{index}]?" outside the list.
    static std::string GetListSafe(int index);
    // "<NULL>" for the empty id; unknown word numbers show as "?[{0}]?".
    static std::string ToString(const LocalizationId& id);
    // The word numbers joined by '.'; "0" for the empty id.
    static std::string ToNumbers(const LocalizationId& id);
    // Empties the word list and forgets the texts parsed over it.
    static void ClearList();
};

}  // namespace Tolvar::Localization
