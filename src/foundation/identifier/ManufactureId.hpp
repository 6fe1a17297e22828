/*
 * Defines a manufacture id that converts implicitly to the structure id by copying its word
 * numbers, so the text stays the same only if both kinds' lists number those words alike.
 */
#pragma once
// Identifier kind of manufacture buildings.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

// Declaring the name is enough for the is_same_v comparison below.
struct StructureIdKind;

struct ManufactureIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.ManufactureId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.ManufactureIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    // A manufacture is named like its structure.
    template <class OtherKind>
    static constexpr bool ConvertsTo = std::is_same_v<OtherKind, StructureIdKind>;
    static constexpr ParseRule Parsing = ParseRule::Unsupported;
};

using ManufactureId = DoubleId<ManufactureIdKind>;
using ManufactureIdFactory = DoubleIdFactory<ManufactureIdKind>;

}  // namespace Tolvar::Identifier
