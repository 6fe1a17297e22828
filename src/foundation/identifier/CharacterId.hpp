/*
 * Defines a character id with neither None() nor Parse(): the template's constraints remove both,
 * so using either fails to compile, and text becomes an id through Create.
 */
#pragma once
// Identifier kind of characters.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct CharacterIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.CharacterId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.CharacterIdFactory";
    static constexpr NoneRule None = NoneRule::Undefined;
    static constexpr ParseRule Parsing = ParseRule::Unsupported;
};

using CharacterId = DoubleId<CharacterIdKind>;
using CharacterIdFactory = DoubleIdFactory<CharacterIdKind>;

}  // namespace Tolvar::Identifier
