/*
 * Instantiates the id templates for a kind that parses under ExistingWords and allows one
 * conversion, chosen at compile time by comparing kind types.
 */
#pragma once
// Identifier kind of structures.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

// A declaration is enough here, because std::is_same_v compares types without needing their
// definitions.
struct ManufactureIdKind;

struct StructureIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.StructureId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.StructureIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    // A manufacture is named like its structure.
    template <class OtherKind>
    static constexpr bool ConvertsTo = std::is_same_v<OtherKind, ManufactureIdKind>;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using StructureId = DoubleId<StructureIdKind>;
using StructureIdFactory = DoubleIdFactory<StructureIdKind>;

}  // namespace Tolvar::Identifier
