/*
 * Defines an icon id that adds IsNull(), which is true when A is 0; the one-part id from None()
 * has a count of 1 and is therefore not null.
 */
#pragma once
// Identifier kind of icons.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct IconIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.IconId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.IconIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    static constexpr bool HasIsNull = true;
};

using IconId = DoubleId<IconIdKind>;
using IconIdFactory = DoubleIdFactory<IconIdKind>;

}  // namespace Tolvar::Identifier
