/*
 * Defines a quest id on the shared template; Parse asks the factory not to add words, and None()
 * goes through the factory too, so both need it registered.
 */
#pragma once
// Identifier kind of quests.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct QuestIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.QuestId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.QuestIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using QuestId = DoubleId<QuestIdKind>;
using QuestIdFactory = DoubleIdFactory<QuestIdKind>;

}  // namespace Tolvar::Identifier
