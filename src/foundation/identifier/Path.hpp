/*
 * Defines a path id whose word list grows as Parse meets unknown words, so word numbers depend on
 * the order in which words were added.
 */
#pragma once
// Identifier kind of user-interface paths (own list, first word "None").

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct PathKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.Path";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.PathFactory";
    static constexpr NoneRule None = NoneRule::Undefined;
    static constexpr ParseRule Parsing = ParseRule::AddMissingWords;
    static constexpr bool HasLength = true;
    static constexpr bool HasShrink = true;
    // Removes the factory constructor that takes an IIdDatabase, leaving the parameterless one.
    static constexpr bool OwnWordList = true;
    static constexpr bool ListStartsWithNone = true;
};

using Path = DoubleId<PathKind>;
using PathFactory = DoubleIdFactory<PathKind>;

}  // namespace Tolvar::Identifier
