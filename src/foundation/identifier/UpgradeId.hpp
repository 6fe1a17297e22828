/*
 * Supplies the compile-time rules for upgrade ids and names the resulting id and factory types.
 * Both aliases must use the same kind struct, or their rules and type would part ways.
 */
#pragma once
// Identifier kind of upgrades.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct UpgradeIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.UpgradeId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.UpgradeIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::Unsupported;
};

using UpgradeId = DoubleId<UpgradeIdKind>;
using UpgradeIdFactory = DoubleIdFactory<UpgradeIdKind>;

}  // namespace Tolvar::Identifier
