// What the game scope registers of the inventory.
#pragma once

namespace Platform::Di {
class ContainerBuilder;
}

namespace Tolvar::Hoardwell {

// Registers, in this order and each as an entry point exposed as its interface: ItemsFactory,
// ItemInstanceDatabase, CellsManipulator, CellsFactory, CellsDatabase, StackManipulator. They resolve
// IItemsDatabase (the game database) from the scope or one of its parents.
void RegisterInventory(Platform::Di::ContainerBuilder& builder);

}  // namespace Tolvar::Hoardwell
