/*
 * Defines an item id whose None is the all-zero value and makes the id and its factory available
 * in two namespaces as the same types, so values pass between them without conversion.
 */
#pragma once
// Identifier kind of items.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct ItemIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Hoardwell.ItemId";
    static constexpr std::string_view FactoryName = "Tolvar.Hoardwell.ItemIdFactory";
    static constexpr NoneRule None = NoneRule::Empty;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    static constexpr bool HasLength = true;
};

using ItemId = DoubleId<ItemIdKind>;
using ItemIdFactory = DoubleIdFactory<ItemIdKind>;

}  // namespace Tolvar::Identifier

namespace Tolvar::Hoardwell {
using Identifier::ItemId;
using Identifier::ItemIdFactory;
}  // namespace Tolvar::Hoardwell
