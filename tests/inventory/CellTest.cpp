// Cells, cell ids, item instances and their registries and factories.
#include <limits>

#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"

namespace InventoryTests {
namespace {

class CellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CellId::ResetCounter();
        ItemsFactory::ResetCounter();
        wood = Id("Resource", "Wood");
        stone = Id("Resource", "Stone");
    }

    ItemInstanceDatabase registry;
    ItemsFactory items{registry};
    CellsDatabase cells;
    CellsFactory factory{cells, items};
    ItemId wood;
    ItemId stone;
};

TEST_F(CellTest, IdsCountFromAThousandApart) {
    const auto first = factory.Create();
    const auto second = factory.Create();
    EXPECT_EQ(first->Id(), CellId(1000));
    EXPECT_EQ(second->Id(), CellId(1001));
    EXPECT_EQ(items.Create(wood, 1)->Id, 1000);
    EXPECT_EQ(items.Create(wood, 1)->Id, 1001);
    EXPECT_EQ(static_cast<std::int32_t>(CellId::None), -1);
    EXPECT_EQ(static_cast<std::int32_t>(CellId::Drop), -2);
    EXPECT_EQ(static_cast<std::int32_t>(CellId::Split), -3);
    EXPECT_EQ(CellId(1234).ToString(), "1234");
    EXPECT_NE(CellId(1), CellId(2));
}

TEST_F(CellTest, MadeCellsAreEmptyAndRegistered) {
    const auto cell = factory.Create();
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_EQ(cell->Item(), nullptr);
    EXPECT_EQ(cell->Quantity(), 0);
    EXPECT_FALSE(cell->IsBlocked());
    EXPECT_FALSE(cell->IsBroken());
    EXPECT_EQ(cell->AdditionalStackSize(), 0);
    EXPECT_EQ(cells.Get(cell->Id()), cell);
    std::shared_ptr<ICell> found;
    EXPECT_TRUE(cells.TryGet(cell->Id(), found));
    EXPECT_FALSE(cells.TryGet(CellId(5), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THROW((void)cells.Get(CellId(5)), std::out_of_range);
}

TEST_F(CellTest, ZeroUnitInstanceIsEmptyAndContainsNothing) {
    const auto cell = factory.Create();
    cell->Set(items.Create(wood, 0));
    EXPECT_NE(cell->Item(), nullptr);
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_FALSE(cell->Contains(wood));
    cell->Add(2);
    EXPECT_TRUE(cell->Contains(wood));
    EXPECT_FALSE(cell->Contains(stone));
}

TEST_F(CellTest, RemovingAllLetsTheInstanceGo) {
    auto cell = std::make_shared<CellModel>(CellId::Create(), &items);
    const auto instance = items.Create(wood, 5);
    cell->Set(instance);
    cell->SetSelected(true);
    cell->Remove(2);
    EXPECT_EQ(cell->Item(), instance);
    EXPECT_EQ(instance->Quantity, 3);
    EXPECT_TRUE(cell->IsSelected());
    EXPECT_EQ(registry.Size(), 1u);

    cell->Remove(3);
    EXPECT_EQ(cell->Item(), nullptr);
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_EQ(registry.Size(), 0u);
    // The object itself is left to whoever still holds it.
    EXPECT_EQ(instance->ItemId, wood);
}

TEST_F(CellTest, ResetAndReplacingUnregisterTheInstance) {
    const auto cell = factory.Create();
    cell->Set(items.Create(wood, 4));
    cell->Set(items.Create(stone, 1));
    EXPECT_EQ(registry.Size(), 1u);
    cell->Set(cell->Item());
    EXPECT_EQ(registry.Size(), 1u);
    cell->Reset();
    EXPECT_EQ(cell->Item(), nullptr);
    EXPECT_EQ(registry.Size(), 0u);
}

TEST_F(CellTest, SwapMovesInstancesAndKeepsCellState) {
    const auto full = factory.Create();
    const auto empty = factory.Create();
    full->SetBroken(true);
    const auto instance = items.Create(wood, 5);
    full->Set(instance);
    full->Swap(*empty);
    EXPECT_EQ(empty->Item(), instance);
    EXPECT_EQ(full->Item(), nullptr);
    EXPECT_TRUE(full->IsBroken());
    EXPECT_FALSE(empty->IsBroken());
    EXPECT_EQ(full->Id(), CellId(1000));
    EXPECT_EQ(registry.Size(), 1u);
    empty->Swap(*empty);
    EXPECT_EQ(empty->Item(), instance);
}

TEST_F(CellTest, AddAndRemoveOutsideTheirLimitsFail) {
    const auto cell = factory.Create();
    EXPECT_THROW(cell->Add(1), std::logic_error);
    EXPECT_THROW(cell->Remove(1), std::logic_error);
    cell->Set(items.Create(wood, 5));
    EXPECT_THROW(cell->Remove(6), std::out_of_range);
    EXPECT_THROW(cell->Remove(-1), std::out_of_range);
    cell->Add(std::numeric_limits<std::int32_t>::max() - 5);
    EXPECT_THROW(cell->Add(1), std::out_of_range);
    EXPECT_EQ(cell->Quantity(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CellTest, InstanceRegistry) {
    const auto instance = items.Create(wood, 3);
    std::shared_ptr<ItemInstance> found;
    EXPECT_TRUE(registry.TryGet(instance->Id, found));
    EXPECT_EQ(found, instance);
    EXPECT_THROW(registry.Add(std::make_shared<ItemInstance>(*instance)), std::invalid_argument);
    items.Destroy(*instance);
    EXPECT_FALSE(registry.TryGet(instance->Id, found));
    EXPECT_EQ(instance->Quantity, 3);
    // Not registered (any more): nothing happens.
    items.Destroy(*instance);
    registry.Remove(ItemInstance{424242, wood, 1});
    EXPECT_EQ(registry.Size(), 0u);
}

TEST_F(CellTest, CellRegistryReplacesACellWithTheSameId) {
    const auto first = std::make_shared<CellModel>(CellId(7));
    const auto second = std::make_shared<CellModel>(CellId(7));
    cells.Add(first);
    cells.Add(second);
    EXPECT_EQ(cells.Get(CellId(7)), second);
}

}  // namespace
}  // namespace InventoryTests
