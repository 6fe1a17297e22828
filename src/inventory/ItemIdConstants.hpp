// Item ids the trade code reads by name, built with the word-adding Create.
#pragma once

#include "foundation/identifier/ItemId.hpp"

namespace Tolvar::Hoardwell {

struct ItemIdConstants {
    // "Currency.Crystal"
    static ItemId Crystal();
    // "Resource.Diamond"
    static ItemId Diamond();
    // "Premium.Boost.Potion"
    static ItemId BuffPotion();
};

}  // namespace Tolvar::Hoardwell
