#pragma once
// Identifier kind of structures.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct StructureIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.StructureId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.StructureIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using StructureId = DoubleId<StructureIdKind>;
using StructureIdFactory = DoubleIdFactory<StructureIdKind>;

}  // namespace Tolvar::Identifier
