/*
 * Gives spawners an id type of their own. Each kind struct makes DoubleId a separate type, so
 * equal settings in another kind do not make the two ids the same type.
 */
#pragma once
// Identifier kind of spawners.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct SpawnerIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.SpawnerId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.SpawnerIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::Unsupported;
};

using SpawnerId = DoubleId<SpawnerIdKind>;
using SpawnerIdFactory = DoubleIdFactory<SpawnerIdKind>;

}  // namespace Tolvar::Identifier
