// One stack: an item with a whole quantity. Cells share it by pointer with whoever reads it from them.
#pragma once

#include <cstdint>

#include "foundation/identifier/ItemId.hpp"

namespace Tolvar::Hoardwell {

struct ItemInstance {
    // Given by the item factory.
    std::int32_t Id = 0;
    ::Tolvar::Hoardwell::ItemId ItemId{};
    // Units held.
    std::int32_t Quantity = 0;
};

}  // namespace Tolvar::Hoardwell
