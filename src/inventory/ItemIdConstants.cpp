#include "inventory/ItemIdConstants.hpp"

namespace Tolvar::Hoardwell {

ItemId ItemIdConstants::Crystal() {
    static const ItemId id = ItemId::Create("Currency", "Crystal");
    return id;
}

ItemId ItemIdConstants::Diamond() {
    static const ItemId id = ItemId::Create("Resource", "Diamond");
    return id;
}

ItemId ItemIdConstants::BuffPotion() {
    static const ItemId id = ItemId::Create("Premium", "Boost", "Potion");
    return id;
}

} // namespace Tolvar::Hoardwell
