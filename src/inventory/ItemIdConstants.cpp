#include "inventory/ItemIdConstants.hpp"

namespace Tolvar::Hoardwell {

// Built on each call (two or three word lookups) rather than kept, so an id never outlives the word list
// of the factory that made it.
ItemId ItemIdConstants::Crystal() { return ItemId::Create("Currency", "Crystal"); }

ItemId ItemIdConstants::Diamond() { return ItemId::Create("Resource", "Diamond"); }

ItemId ItemIdConstants::BuffPotion() { return ItemId::Create("Premium", "Boost", "Potion"); }

}  // namespace Tolvar::Hoardwell
