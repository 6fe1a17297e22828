/*
 * Binds the inventory's classes to their interfaces, each through a lambda that builds the object
 * from what it resolves. The instance and cell databases need nothing, the two factories build on
 * them, and the manipulators take the item factory together with the item records.
 */
#include "inventory/InventoryRegistrations.hpp"

#include <memory>

#include "inventory/CellsFactory.hpp"
#include "inventory/CellsManipulator.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/di/Scope.hpp"

namespace Tolvar::Hoardwell {

using Platform::Di::Resolver;

void RegisterInventory(Platform::Di::ContainerBuilder& builder) {
    builder
        .RegisterEntryPoint<ItemsFactory>(
            [](Resolver& r) { return std::make_shared<ItemsFactory>(*r.Resolve<IItemInstanceDatabase>()); })
        .As<IItemsFactory>();
    // May follow the factory that depends on it, because that factory's lambda looks the registry
    // up only when it runs.
    builder.RegisterEntryPoint<ItemInstanceDatabase>([](Resolver&) { return std::make_shared<ItemInstanceDatabase>(); })
        .As<IItemInstanceDatabase>();
    // The container operations are not registered themselves; the cell manipulator gets its own.
    auto containers = std::make_shared<ContainerManipulator>();
    // The capture shares ownership, so the container operations outlive this function for as long
    // as the lambda is kept.
    builder
        .RegisterEntryPoint<CellsManipulator>([containers](Resolver& r) {
            return std::make_shared<CellsManipulator>(*r.Resolve<IItemsDatabase>(), *r.Resolve<IItemsFactory>(),
                                                      *containers, *r.Resolve<ICellsDatabase>());
        })
        .As<ICellsManipulator>();
    builder
        .RegisterEntryPoint<CellsFactory>([](Resolver& r) {
            return std::make_shared<CellsFactory>(*r.Resolve<ICellsDatabase>(), *r.Resolve<IItemsFactory>());
        })
        .As<ICellsFactory>();
    builder.RegisterEntryPoint<CellsDatabase>([](Resolver&) { return std::make_shared<CellsDatabase>(); })
        .As<ICellsDatabase>();
    // StackManipulator stores plain references to both objects and does not keep them alive, so
    // they must outlive it.
    builder
        .RegisterEntryPoint<StackManipulator>([](Resolver& r) {
            return std::make_shared<StackManipulator>(*r.Resolve<IItemsDatabase>(), *r.Resolve<IItemsFactory>());
        })
        .As<IStackManipulator>();
}

}  // namespace Tolvar::Hoardwell
