/*
 * Defines a block id on the shared template; a default-constructed BlockId has no parts and so
 * differs from BlockId::None(), which the factory builds from "None".
 */
#pragma once
// Identifier kind of voxel blocks.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct BlockIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.BlockId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.BlockIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using BlockId = DoubleId<BlockIdKind>;
using BlockIdFactory = DoubleIdFactory<BlockIdKind>;

}  // namespace Tolvar::Identifier
