// Single-cell operations by id, container operations and cell filters.
#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/CellFilters.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/CellsManipulator.hpp"
#include "inventory/InventoryException.hpp"

namespace InventoryTests {
namespace {

class CellsManipulatorTest : public ::testing::Test {
protected:
    CellsManipulatorTest() {
        item = Id("Resource", "Wood");
        other = Id("Resource", "Stone");
        inventory.Items.Add(other, 10);
    }

    // Cells in the notation of Inventory::Cells, registered so they can be addressed by id.
    std::vector<std::shared_ptr<ICell>> Make(std::int32_t stackSize, std::string_view text) {
        inventory.Items.Add(item, stackSize);
        auto made = inventory.Cells(text, item, other);
        for (const auto& cell : made) {
            registered.Add(cell);
        }
        return made;
    }
    std::string Describe(const std::vector<std::shared_ptr<ICell>>& cells) const {
        return Inventory::Describe(cells, item, other);
    }

    Inventory inventory;
    CellsDatabase registered;
    ContainerManipulator containers;
    CellsManipulator manipulator{inventory.Items, inventory.Factory, containers, registered};
    ItemId item;
    ItemId other;
};

struct PutCase {
    const char* name;
    std::int32_t stackSize;
    const char* before;
    std::int32_t amount;
    // Empty when the put succeeds.
    const char* error;
    const char* after;
};

std::ostream& operator<<(std::ostream& out, const PutCase& c) { return out << c.name; }

class PutCases : public CellsManipulatorTest, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutCases, PutIntoTheFirstCell) {
    const PutCase& c = GetParam();
    auto cells = Make(c.stackSize, c.before);
    std::string error;
    try {
        manipulator.Put(cells[0]->Id(), item, c.amount);
    } catch (const InventoryException& e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Describe(cells), c.after);
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
}

// clang-format off
const PutCase PutTable[] = {
    {"ZeroUnits", 10, "_", 0, "Trying to put a zero or less items. Resource.Wood 0<=0", "_"},
    {"NegativeUnits", 10, "4", -2, "Trying to put a zero or less items. Resource.Wood -2<=0", "4"},
    {"SingleUnitIntoEmpty", 1, "_", 1, "", "1"},
    {"StackOfSingleItems", 1, "_", 3, "Trying to put a stack of items, that not a stackable. Resource.Wood 3>1", "_"},
    {"SingleOntoItsOwn", 1, "1", 1, "Cell not empty and don't contains a same item. Resource.Wood Resource.Wood", "1"},
    {"StackIntoEmpty", 10, "_", 10, "", "10"},
    {"StackIntoZeroUnitInstance", 10, "0", 4, "", "4"},
    {"TooMuchForEmpty", 10, "_", 11, "Trying to put a stack, that exceeds a stackSize of cell. Resource.Wood 11>10", "_"},
    {"ExtraRoom", 10, "_+2", 12, "", "12+2"},
    {"OntoTheSameItem", 10, "6", 4, "", "10"},
    {"PastTheRoom", 10, "6", 5, "Result stack is exceeds a stackSize of cell. Resource.Wood 11>10", "6"},
    {"OntoAnotherItem", 10, "o3", 1, "Cell not empty and don't contains a same item. Resource.Wood Resource.Stone", "o3"},
    {"UnlimitedIntoEmpty", 0, "_", 1000000, "", "1000000"},
    {"UnlimitedPastTheRange", 0, "2147483000", 1000, "Result stack is exceeds a stackSize of cell. Resource.Wood 2147484000>2147483647", "2147483000"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, PutCases, ::testing::ValuesIn(PutTable),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwapCase {
    const char* name;
    std::int32_t stackSize;
    const char* before;
    const char* after;
};

std::ostream& operator<<(std::ostream& out, const SwapCase& c) { return out << c.name; }

class SwapCases : public CellsManipulatorTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapCases, MovesTheFirstCellOntoTheSecond) {
    const SwapCase& c = GetParam();
    auto cells = Make(c.stackSize, c.before);
    manipulator.Swap(cells[0]->Id(), cells[1]->Id());
    EXPECT_EQ(Describe(cells), c.after);
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
}

// clang-format off
const SwapCase SwapTable[] = {
    {"MergesWhatFits", 10, "7 6", "3 10"},
    {"MergesEverything", 10, "4 6", "_ 10"},
    {"FullDestinationChangesPlaces", 10, "7 10", "10 7"},
    {"OtherItemChangesPlaces", 10, "7 o6", "o6 7"},
    {"OntoEmptyMoves", 10, "7 _", "_ 7"},
    {"FromEmptyChangesPlaces", 10, "_ 7", "7 _"},
    {"OntoBrokenDoesNothing", 10, "7 #6", "7 #6"},
    {"SingleItemsChangePlaces", 1, "2+2 1+2", "1+2 2+2"},
    {"UnlimitedMerges", 0, "2147483000 600", "_ 2147483600"},
    {"UnlimitedMergesUpToTheRange", 0, "2147483000 2147483000", "2147482353 2147483647"},
    {"ExtraRoomOfTheDestination", 10, "7 6+3", "_ 13+3"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, SwapCases, ::testing::ValuesIn(SwapTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellsManipulatorTest, SwapOfACellWithItselfDoesNothing) {
    auto cells = Make(10, "7");
    manipulator.Swap(cells[0]->Id(), cells[0]->Id());
    EXPECT_EQ(Describe(cells), "7");
}

TEST_F(CellsManipulatorTest, ClearDestroysTheStack) {
    auto cells = Make(10, "7 _ 0");
    manipulator.Clear(cells[0]->Id());
    manipulator.Clear(cells[1]->Id());
    EXPECT_EQ(Describe(cells), "_ _ 0");
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
}

TEST_F(CellsManipulatorTest, SplitMovesTheSmallerHalfIntoTheFirstFreeCell) {
    auto cells = Make(10, "o2 7 #_ _ _");
    manipulator.Split(cells, cells[1]->Id());
    EXPECT_EQ(Describe(cells), "o2 4 #_ 3 _");
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");

    auto one = Make(10, "1 _");
    manipulator.Split(one, one[0]->Id());
    EXPECT_EQ(Describe(one), "1 _");
    auto full = Make(10, "8 o1");
    manipulator.Split(full, full[0]->Id());
    EXPECT_EQ(Describe(full), "8 o1");
}

TEST_F(CellsManipulatorTest, SplitThatCannotBePlacedKeepsTheStack) {
    // A stack of a single-unit item that grew in extra room cannot be put as a stack elsewhere.
    auto cells = Make(1, "4+3 _");
    EXPECT_THROW(manipulator.Split(cells, cells[0]->Id()), InventoryException);
    EXPECT_EQ(Describe(cells), "4+3 _");
}

TEST_F(CellsManipulatorTest, UnknownCellIdsFail) {
    Make(10, "_");
    EXPECT_THROW(manipulator.Put(CellId(-5), item, 1), std::out_of_range);
    EXPECT_THROW(manipulator.Clear(CellId(-5)), std::out_of_range);
}

TEST_F(CellsManipulatorTest, CompactMovesStacksForwardInOrder) {
    auto cells = Make(10, "_ 3 _ o4");
    EXPECT_EQ(containers.Compact(cells), 2);
    EXPECT_EQ(Describe(cells), "3 o4 _ _");
    EXPECT_EQ(containers.Compact(cells), 0);

    auto mixed = Make(10, "#_ 1 0 2 _ 5");
    EXPECT_EQ(containers.Compact(mixed), 3);
    EXPECT_EQ(Describe(mixed), "#1 2 5 _ _ 0");
}

TEST_F(CellsManipulatorTest, FindsAndEmptiness) {
    auto cells = Make(10, "#_ o1 0 4");
    EXPECT_EQ(containers.FindEmpty(cells), cells[2].get());
    EXPECT_EQ(containers.FindItem(cells, item), cells[3].get());
    EXPECT_EQ(containers.FindItem(cells, Id("Resource", "Clay")), nullptr);
    EXPECT_FALSE(containers.IsEmpty(cells));
    EXPECT_TRUE(containers.IsEmpty(Make(10, "_ 0 #_")));
    EXPECT_TRUE(containers.IsEmpty(Container{}));
    EXPECT_EQ(containers.FindEmpty(Make(10, "1 #_")), nullptr);
}

class BlockBroken : public ICellFilterPut, public ICellFilterSelect {
public:
    bool IsBlocked(const ICell&, const ICell& destination) const override {
        ++calls;
        return destination.IsBroken();
    }
    bool IsBlocked(const ICell& cell) const override {
        ++calls;
        return cell.IsBroken();
    }
    mutable int calls = 0;
};

TEST_F(CellsManipulatorTest, FiltersAskInOrderUntilOneBlocks) {
    auto cells = Make(10, "1 #_");
    BlockBroken first;
    BlockBroken second;
    const CellFiltersPut none({});
    EXPECT_FALSE(none.IsBlocked(*cells[0], *cells[1]));
    const CellFiltersPut puts({&first, &second});
    EXPECT_TRUE(puts.IsBlocked(*cells[0], *cells[1]));
    EXPECT_EQ(second.calls, 0);
    EXPECT_FALSE(puts.IsBlocked(*cells[1], *cells[0]));
    EXPECT_EQ(second.calls, 1);

    CellFiltersSelect selects;
    EXPECT_FALSE(selects.IsBlocked(*cells[1]));
    selects.Register(first);
    selects.Register(first);
    EXPECT_TRUE(selects.IsBlocked(*cells[1]));
    selects.Unregister(first);
    EXPECT_TRUE(selects.IsBlocked(*cells[1]));
    selects.Unregister(first);
    EXPECT_FALSE(selects.IsBlocked(*cells[1]));
    selects.Unregister(second);
}

}  // namespace
}  // namespace InventoryTests
