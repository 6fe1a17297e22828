// The game scope's registrations of the inventory: six entry points, in their order, that build without
// errors and share one cell registry and one instance registry.
#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/CellsManipulator.hpp"
#include "inventory/InventoryRegistrations.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/di/Scope.hpp"

namespace InventoryTests {
namespace {

using namespace Platform::Di;

// Builds a project scope with the item table and a game scope on top of it, then runs the resolved
// services through create, put, swap and remove. The services are resolved separately, so the
// later steps pass only when they work on the same cells and instances: the registry has to know
// what the put made, and the swap has to find the cells by their ids.
TEST(RegisterInventoryTest, BuildsTheInventoryServicesOfTheGameScope) {
    Platform::TestLogSink sink;
    const Platform::ScopedLogSink scopedSink{sink};
    EntryPointLoop loop;

    auto items = std::make_shared<ItemsTable>();
    const ItemId wood = items->Add(Id("Resource", "Wood"), 10);
    ContainerBuilder project;
    project.RegisterInstance<ItemsTable>(items).As<IItemsDatabase>();
    auto projectScope = project.Build(nullptr, &loop);

    ContainerBuilder game;
    RegisterInventory(game);
    // Entry points are built, initialized and ticked in registration order.
    EXPECT_EQ(game.RegisteredNames(),
              (std::vector<std::string>{TypeNameOf<ItemsFactory>(), TypeNameOf<ItemInstanceDatabase>(),
                                        TypeNameOf<CellsManipulator>(), TypeNameOf<CellsFactory>(),
                                        TypeNameOf<CellsDatabase>(), TypeNameOf<StackManipulator>()}));
    auto gameScope = game.Build(projectScope.get(), &loop);
    // The streamed front() is evaluated only if the expectation fails, so it does not run on an
    // empty list.
    const auto logged = sink.Messages(Platform::LogLevel::Error);
    EXPECT_TRUE(logged.empty()) << logged.front();

    auto cells = gameScope->Resolve<ICellsFactory>();
    auto stacks = gameScope->Resolve<IStackManipulator>();
    auto registry = gameScope->Resolve<IItemInstanceDatabase>();
    auto byId = gameScope->Resolve<ICellsDatabase>();
    auto single = gameScope->Resolve<ICellsManipulator>();
    ASSERT_NE(gameScope->Resolve<IItemsFactory>(), nullptr);

    const std::vector<std::shared_ptr<ICell>> bag = {cells->Create(), cells->Create()};
    EXPECT_EQ(byId->Get(bag[1]->Id()), bag[1]);
    // With stack size 10, 14 units become 10 in the first cell and 4 in the second, so bag[1]
    // holds an instance to look up.
    ASSERT_TRUE(stacks->Put(bag, wood, 14));
    std::shared_ptr<ItemInstance> found;
    EXPECT_TRUE(registry->TryGet(bag[1]->Item()->Id, found));

    // 10 onto 4: six move over, the cells end with 4 and 10.
    single->Swap(bag[0]->Id(), bag[1]->Id());
    EXPECT_EQ(bag[0]->Quantity(), 4);
    EXPECT_EQ(bag[1]->Quantity(), 10);

    // The id is read before the removal, which takes exactly the 4 units of this cell and leaves
    // it without an item to ask.
    const std::int32_t gone = bag[0]->Item()->Id;
    stacks->Remove(bag, wood, 4);
    EXPECT_EQ(stacks->Count(bag, wood), 10);
    EXPECT_FALSE(registry->TryGet(gone, found));

    // The game scope was built on a raw pointer to the project scope, so it is released first.
    gameScope.reset();
    projectScope.reset();
}

}  // namespace
}  // namespace InventoryTests
