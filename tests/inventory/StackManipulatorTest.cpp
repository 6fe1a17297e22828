// The stack arithmetic: a table of puts, removes and counts over stack sizes 0 (unlimited), 1 (never
// merged) and N, plus space tests, queries, weights and failures.
#include <limits>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/StackManipulator.hpp"

namespace InventoryTests {
namespace {

// Runs the stack operations on cells written as short text and compares the cells, described back
// into that text, with the expected text. Value-parameterized tables cover the arithmetic, lists
// with repeated cells and the space tests; single tests cover queries, weights, errors and what
// happens to instances. The item under test has to be registered with its stack size before cells
// are built or filled. Many tests also compare the instance registry with the cells, so that an
// instance left behind or lost shows up even when the quantities are right.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

class StackManipulatorTest : public ::testing::Test {
protected:
    // Only the second item is registered here. The tested item gets its stack size from each test,
    // usually through Make.
    StackManipulatorTest() {
        item = Id("Resource", "Wood");
        other = Id("Resource", "Stone");
        inventory.Items.Add(other, 10);
    }

    // Registers the tested item, then builds one cell per word: a number is that many units of the
    // item, "o3" is three of the other item, "_" a free cell, a leading "#" a broken cell and a
    // trailing "+5" extra room. "#5 _" is thus a broken cell with 5 units and a free cell.
    std::vector<std::shared_ptr<ICell>> Make(std::int32_t stackSize, std::string_view cells) {
        inventory.Items.Add(item, stackSize);
        return inventory.Cells(cells, item, other);
    }
    std::string Describe(const std::vector<std::shared_ptr<ICell>>& cells) const {
        return Inventory::Describe(cells, item, other);
    }

    // Must stay declared before the manipulator, which is constructed from its parts; members are
    // initialized in declaration order.
    Inventory inventory;
    StackManipulator stacks{inventory.Items, inventory.Factory};
    ItemId item;
    ItemId other;
};

enum class Op { Put, PutAny, Remove, RemoveAll, Count };

struct StackCase {
    const char* name;
    std::int32_t stackSize;
    const char* before;
    Op op;
    // Ignored by RemoveAll and Count, whose rows carry 0 here.
    std::int32_t quantity;
    // Put: 1 all placed, 0 nothing placed. PutAny: units not placed. Count: the count.
    std::int64_t result;
    const char* after;
};

// Lets GoogleTest print a failing row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const StackCase& c) { return out << c.name; }

class StackCases : public StackManipulatorTest, public ::testing::WithParamInterface<StackCase> {};

// Runs one row of the table. For "7 _ 9" and a put of 5 at stack size 10, the used cells take 3
// and 1 first and the last unit starts a stack in the free cell between them, giving "10 1 10".
TEST_P(StackCases, ChangesCellsAsSpecified) {
    const StackCase& c = GetParam();
    auto cells = Make(c.stackSize, c.before);
    // Stays empty for Remove and RemoveAll, which report nothing, so the result column of their
    // rows is not compared.
    std::optional<std::int64_t> result;
    switch (c.op) {
        case Op::Put:
            result = stacks.Put(cells, item, c.quantity) ? 1 : 0;
            break;
        case Op::PutAny: {
            const PutResult put = stacks.PutAny(cells, item, c.quantity);
            // The flag and the rest have to agree in every row. With 2147483000 units in one
            // unlimited cell, 647 of 1000 still fit below the 32-bit limit, so 353 are left and
            // the flag is false.
            EXPECT_EQ(put.AllPlaced, put.NotPlaced == 0);
            result = put.NotPlaced;
            break;
        }
        case Op::Remove:
            stacks.Remove(cells, item, c.quantity);
            break;
        case Op::RemoveAll:
            stacks.RemoveAll(cells, item);
            break;
        case Op::Count:
            result = stacks.Count(cells, item);
            break;
    }
    if (result) {
        EXPECT_EQ(*result, c.result);
    }
    // Checked for every operation, so a Count that changed a cell or a refused Put that left units
    // behind fails here.
    EXPECT_EQ(Describe(cells), c.after);
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
}

// clang-format off
const StackCase Cases[] = {
    // Stack size N: used cells first, in list order, then one new stack per free cell.
    {"TopsUpUsedCellsThenStartsOneStack", 10, "7 _ 9", Op::Put, 5, 1, "10 1 10"},
    {"FillsUsedCellThenFreeCell", 10, "8 _", Op::Put, 4, 1, "10 2"},
    {"SplitsIntoStacksOfTheStackSize", 10, "_ _ _", Op::Put, 25, 1, "10 10 5"},
    {"SkipsCellsOfOtherItems", 10, "o3 _", Op::Put, 10, 1, "o3 10"},
    {"PartialFitChangesNothing", 10, "8 _", Op::Put, 25, 0, "8 _"},
    {"FullContainerTakesNothing", 10, "10 o3", Op::Put, 1, 0, "10 o3"},
    {"ExactFitOfLastRoom", 10, "9 _", Op::Put, 11, 1, "10 10"},
    {"SkipsBrokenFreeCells", 10, "#_ _", Op::Put, 3, 1, "#_ 3"},
    {"BrokenCellHoldingTheItemTakesMore", 10, "#5 _", Op::Put, 3, 1, "#8 _"},
    {"OnlyBrokenFreeCellsTakeNothing", 10, "#_ #_", Op::Put, 3, 0, "#_ #_"},
    {"ExtraRoomRaisesTheCapacity", 10, "_+5", Op::Put, 15, 1, "15+5"},
    {"ExtraRoomOfUsedCell", 10, "12+5 _", Op::Put, 6, 1, "15+5 3"},
    {"ZeroUnitsJoinAUsedCell", 10, "4 _", Op::Put, 0, 1, "4 _"},
    {"ZeroUnitsMakeAnEmptyInstance", 10, "_", Op::Put, 0, 1, "0"},
    {"ZeroUnitInstanceIsAFreeCell", 10, "0 _", Op::Put, 6, 1, "6 _"},
    {"HugeStackSizeWithExtraRoomStaysInRange", Max, "_+1", Op::Put, 5, 1, "5+1"},
    // Stack size 0: unlimited, any quantity in one cell, but never past the 32-bit range.
    {"UnlimitedJoinsTheUsedCell", 0, "5 _", Op::Put, 1000000, 1, "1000005 _"},
    {"UnlimitedFillsFirstFreeCell", 0, "_ _", Op::Put, 1000000, 1, "1000000 _"},
    {"UnlimitedOverflowStartsASecondStack", 0, "2147483000 _", Op::Put, 1000, 1, "2147483647 353"},
    {"UnlimitedOverflowWithoutFreeCellIsRefused", 0, "2147483000", Op::Put, 1000, 0, "2147483000"},
    {"UnlimitedFullStackTakesNothing", 0, "2147483647", Op::Put, 1, 0, "2147483647"},
    // Stack size 1: one unit per cell, never added to an occupied cell.
    {"SingleNeverMergesWithHeldOnes", 1, "1 1 _ _", Op::Put, 3, 0, "1 1 _ _"},
    {"SingleMakesOneStackPerUnit", 1, "_ _ _", Op::Put, 3, 1, "1 1 1"},
    {"SingleGoesToAFreeCell", 1, "1 _", Op::Put, 1, 1, "1 1"},
    {"SingleWithExtraRoomStacksInAFreeCell", 1, "_+2", Op::Put, 3, 1, "3+2"},
    // PutAny keeps what it placed and reports the rest.
    {"PutAnyFillsAndReportsTheRest", 10, "8 _", Op::PutAny, 25, 13, "10 10"},
    {"PutAnyPlacesEverything", 10, "8 _", Op::PutAny, 12, 0, "10 10"},
    {"PutAnyIntoFullContainer", 10, "10", Op::PutAny, 4, 4, "10"},
    {"PutAnySingleItems", 1, "1 _", Op::PutAny, 3, 2, "1 1"},
    {"PutAnyUnlimitedOverflow", 0, "2147483000", Op::PutAny, 1000, 353, "2147483647"},
    // Remove takes from cells in list order; removing more than is held empties them all.
    {"RemoveEmptiesEarlierCellsFirst", 10, "5 o2 10", Op::Remove, 12, 0, "_ o2 3"},
    {"RemoveMoreThanHeld", 10, "5 10", Op::Remove, 20, 0, "_ _"},
    {"RemoveAWholeStack", 10, "5 10", Op::Remove, 5, 0, "_ 10"},
    {"RemoveNothing", 10, "5 10", Op::Remove, 0, 0, "5 10"},
    {"RemoveFromBrokenCells", 10, "#5 3", Op::Remove, 6, 0, "#_ 2"},
    {"RemoveSkipsZeroUnitInstances", 10, "0 4", Op::Remove, 4, 0, "0 _"},
    {"RemoveAllLeavesOtherItems", 10, "5 o2 10", Op::RemoveAll, 0, 0, "_ o2 _"},
    // Count sums the cells that hold the item and saturates at the 32-bit range.
    {"CountSumsTheItem", 10, "5 o2 10", Op::Count, 0, 15, "5 o2 10"},
    {"CountOfNothing", 10, "_ o2", Op::Count, 0, 0, "_ o2"},
    {"CountIgnoresZeroUnitInstances", 10, "0 3", Op::Count, 0, 3, "0 3"},
    {"CountSaturates", 0, "2147483647 2147483647", Op::Count, 0, Max, "2147483647 2147483647"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, StackCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A list that names one cell twice (positions given by `twice`) offers that cell's room once: a put
// either places every unit or changes nothing, the space tests agree with it, and no unit is lost.
struct DuplicateCase {
    const char* name;
    const char* before;
    std::vector<std::size_t> twice;  // indices of cells listed a second time, at the end
    std::int32_t quantity;
    bool fits;
    const char* after;       // the distinct cells, in their first order
    std::int32_t notPlaced;  // PutAny on a fresh copy of the cells
};

std::ostream& operator<<(std::ostream& out, const DuplicateCase& c) { return out << c.name; }

class DuplicateCells : public StackManipulatorTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Runs each row twice on newly built cells, first with Put and then with PutAny, because the two
// differ when the quantity does not fit. For "7 _" with both cells repeated, the room is 3 + 10 =
// 13: a put of 14 is refused whole, while PutAny places 13 and reports 1.
TEST_P(DuplicateCells, CountEachCellOnce) {
    const DuplicateCase& c = GetParam();
    // Gathers the cells of both runs. They share one registry, so comparing it with the cells of a
    // single run would report the other run's instances.
    std::vector<std::shared_ptr<ICell>> everyCell;
    for (const bool any : {false, true}) {
        auto cells = Make(10, c.before);
        const std::size_t distinct = cells.size();
        // Copies the shared pointer, so the added entry is the same cell and not a second one with
        // equal contents. An index may occur repeatedly: {0, 1, 0} lists the first cell three
        // times in all.
        for (const std::size_t index : c.twice) cells.push_back(cells[index]);
        // Counted over the distinct cells only, so that the starting number does not depend on how
        // repeated entries are counted.
        const std::int32_t before = stacks.Count(std::span(cells).first(distinct), item);
        EXPECT_EQ(stacks.IsEnoughSpace(cells, item, c.quantity), c.fits);
        const ItemQuantity request[] = {{item, c.quantity}};
        // The list form has to give the same answer as the single form when the request names one
        // item.
        EXPECT_EQ(stacks.IsEnoughSpace(cells, request), c.fits);
        // The space test has to predict PutAny exactly: for "7" listed twice and 5 units, 3 fit
        // and 2 are reported as not placed.
        EXPECT_EQ(stacks.HasSpaceFor(cells, item, c.quantity), c.quantity - c.notPlaced);
        std::int32_t placed = 0;
        if (any) {
            const PutResult put = stacks.PutAny(cells, item, c.quantity);
            EXPECT_EQ(put.NotPlaced, c.notPlaced);
            placed = c.quantity - put.NotPlaced;
        } else {
            const bool put = stacks.Put(cells, item, c.quantity);
            EXPECT_EQ(put, c.fits);
            // Put has no partial success, so the units placed are either the whole quantity or
            // none.
            placed = put ? c.quantity : 0;
        }
        // Drops the repeated entries at the end, leaving the cells that the expected text and the
        // final count refer to.
        cells.resize(distinct);
        // The expected text describes Put alone. In rows that do not fit, Put leaves the cells as
        // they were, while PutAny fills what room there is.
        if (!any) {
            EXPECT_EQ(Describe(cells), c.after);
        }
        // Holds for both operations: the cells gain exactly the units reported as placed, so none
        // is lost or made twice.
        EXPECT_EQ(stacks.Count(cells, item), before + placed) << (any ? "PutAny" : "Put");
        everyCell.insert(everyCell.end(), cells.begin(), cells.end());
    }
    EXPECT_EQ(inventory.RegistryMismatch(everyCell), "");
}

// clang-format off
const DuplicateCase Duplicates[] = {
    {"UsedCellTwiceThenFreeCell", "7 _", {0}, 5, true, "10 2", 0},
    {"UsedCellTwiceAlone", "7", {0}, 5, false, "7", 2},
    {"FreeCellTwice", "_", {0}, 15, false, "_", 5},
    {"BothTwice", "7 _", {1, 0}, 14, false, "7 _", 1},
    {"EveryCellTwiceStillFits", "7 _", {0, 1, 0}, 13, true, "10 10", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, DuplicateCells, ::testing::ValuesIn(Duplicates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackManipulatorTest, PutChangesNoCellAndMakesNoInstanceWhenItDoesNotFit) {
    auto cells = Make(10, "8 _");
    // Only the cell with 8 units has an instance. The room is 2 + 10 = 12, so a put of 25 has to
    // be refused before a stack is made for the free cell; the size after the put shows that.
    ASSERT_EQ(inventory.Registry.Size(), 1u);
    EXPECT_FALSE(stacks.Put(cells, item, 25));
    EXPECT_EQ(inventory.Registry.Size(), 1u);
    EXPECT_EQ(cells[1]->Item(), nullptr);
}

TEST_F(StackManipulatorTest, RemoveToZeroUnregistersTheInstance) {
    auto cells = Make(10, "5");
    // Keeps the instance alive after the cell lets go of it, so its id can still be read for the
    // lookup.
    const auto instance = cells[0]->Item();
    stacks.Remove(cells, item, 5);
    std::shared_ptr<ItemInstance> found;
    EXPECT_FALSE(inventory.Registry.TryGet(instance->Id, found));
    EXPECT_EQ(cells[0]->Item(), nullptr);
}

TEST_F(StackManipulatorTest, ManipulatorDestroysWhatCellsWithoutAFactoryLetGo) {
    inventory.Items.Add(item, 10);
    // These cells are made directly and are given no factory, so the registry stays in step only
    // if the manipulator itself destroys the instances they release.
    std::vector<std::shared_ptr<ICell>> cells = {std::make_shared<CellModel>(CellId::Create()),
                                                 std::make_shared<CellModel>(CellId::Create())};
    // Starts the first cell with a registered instance of zero units, which a put treats as free
    // room. The 14 units then become 10 and 4, and no extra instance may stay registered.
    cells[0]->Set(inventory.Factory.Create(item, 0));
    ASSERT_TRUE(stacks.Put(cells, item, 14));
    EXPECT_EQ(Describe(cells), "10 4");
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
    stacks.Remove(cells, item, 14);
    EXPECT_EQ(Describe(cells), "_ _");
    EXPECT_EQ(inventory.RegistryMismatch(cells), "");
}

struct SpaceCase {
    const char* name;
    std::int32_t stackSize;
    const char* cells;
    std::int32_t amount;
    // Units of the asked amount that fit, not the total room: "8 _" has room for 12, yet the
    // answer for 5 is 5.
    std::int32_t fits;
};

std::ostream& operator<<(std::ostream& out, const SpaceCase& c) { return out << c.name; }

class SpaceCases : public StackManipulatorTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceCases, AnswerWithoutChangingCells) {
    const SpaceCase& c = GetParam();
    auto cells = Make(c.stackSize, c.cells);
    EXPECT_EQ(stacks.HasSpaceFor(cells, item, c.amount), c.fits);
    // The yes-or-no test must agree with the number: there is enough space exactly when the whole
    // amount fits.
    EXPECT_EQ(stacks.IsEnoughSpace(cells, item, c.amount), c.fits == c.amount);
    // Compares with new cells built from the same text, so both sides pass through the same
    // description.
    EXPECT_EQ(Describe(cells), Describe(inventory.Cells(c.cells, item, other)));
}

// clang-format off
const SpaceCase SpaceTable[] = {
    {"RoomOfUsedCellOnly", 10, "8", 5, 2},
    {"UsedAndFreeCells", 10, "8 _", 5, 5},
    {"UsedAndFreeCellsPartly", 10, "8 _", 15, 12},
    {"BrokenFreeCellsDoNotCount", 10, "8 #_", 5, 2},
    {"SingleItemsNeedFreeCells", 1, "1 _", 3, 1},
    {"UnlimitedInOneFreeCell", 0, "_", Max, Max},
    {"UnlimitedOnTopOfAStack", 0, "2147483000", 1000, 647},
    {"FullContainer", 10, "10 o1", 1, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, SpaceCases, ::testing::ValuesIn(SpaceTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackManipulatorTest, ListFormOfIsEnoughSpace) {
    const ItemId third = inventory.Items.Add(Id("Resource", "Clay"), 10);
    auto cells = Make(10, "8 _");
    // Two ids that each need a free cell, with one free cell.
    const ItemQuantity two[] = {{item, 5}, {third, 1}};
    // Of the 5 units, 2 top up the used cell and 3 need the free one, which leaves no cell for the
    // third item.
    EXPECT_FALSE(stacks.IsEnoughSpace(cells, two));
    // The same id twice is summed first: 3 + 9 = 12 needs 2 in the used cell and 10 in the free one.
    const ItemQuantity summed[] = {{item, 3}, {item, 9}};
    EXPECT_TRUE(stacks.IsEnoughSpace(cells, summed));
    const ItemQuantity tooMany[] = {{item, 3}, {item, 10}};
    // One unit more than the room: 3 + 10 = 13 against 2 + 10 = 12. Each entry would fit if tested
    // alone.
    EXPECT_FALSE(stacks.IsEnoughSpace(cells, tooMany));
    // An empty request asks for nothing and therefore fits.
    EXPECT_TRUE(stacks.IsEnoughSpace(cells, std::span<const ItemQuantity>{}));
    // Ids that fit into their used cells need no free cell.
    auto used = inventory.Cells("8 o1 _", item, other);
    const ItemQuantity both[] = {{item, 2}, {other, 9}, {third, 4}};
    // The two used cells take 2 and 9 units and end at 10 each, so the single free cell is left
    // for the third item.
    EXPECT_TRUE(stacks.IsEnoughSpace(used, both));
    // Sums beyond the 32-bit range do not wrap into "fits".
    const ItemQuantity huge[] = {{item, Max}, {item, Max}, {item, 2}};
    // The sum is exactly 2 to the power of 32, which would become 0 in 32-bit arithmetic and look
    // like a request that fits.
    EXPECT_FALSE(stacks.IsEnoughSpace(cells, huge));
}

TEST_F(StackManipulatorTest, Queries) {
    const ItemId third = inventory.Items.Add(Id("Resource", "Clay"), 10);
    // By index: 0 is free, 1 holds the other item, 2 and 4 hold the tested item, and 3 holds an
    // instance of it with zero units, which the searches below must pass over.
    auto cells = Make(10, "_ o2 4 0 6");
    EXPECT_TRUE(stacks.Contains(cells, item));
    EXPECT_FALSE(stacks.Contains(cells, third));

    const ItemId xy[] = {third, other};
    // The pair names the id that was found, here the second one asked for; without a match it
    // carries a default id.
    EXPECT_EQ(stacks.ContainsAnyOf(cells, xy), std::make_pair(true, other));
    const ItemId none[] = {third};
    EXPECT_EQ(stacks.ContainsAnyOf(cells, none), std::make_pair(false, ItemId{}));

    const auto [found, instance] = stacks.FindAnyInstanceOf(cells, item);
    EXPECT_TRUE(found);
    EXPECT_EQ(instance, cells[2]->Item());
    EXPECT_EQ(stacks.FindAnyInstanceOf(cells, third), std::make_pair(false, std::shared_ptr<ItemInstance>{}));
    const ItemId order[] = {third, item, other};
    // The order of the ids decides before the order of the cells: the tested item is asked for
    // before the other one, so cell 2 wins although cell 1 comes earlier.
    EXPECT_EQ(stacks.FindAnyInstanceOf(cells, order).second, cells[2]->Item());

    // Starts with a stale entry, which the search must clear instead of appending to it.
    std::vector<std::shared_ptr<ItemInstance>> buffer{std::make_shared<ItemInstance>()};
    const ItemId twice[] = {item, other, item};
    EXPECT_TRUE(stacks.FindAllInstancesOf(cells, twice, buffer));
    // Results are grouped by requested id, in cell order within each group, and an id asked for
    // twice yields its instances twice.
    EXPECT_THAT(buffer, ::testing::ElementsAre(cells[2]->Item(), cells[4]->Item(), cells[1]->Item(), cells[2]->Item(),
                                               cells[4]->Item()));
    const ItemId missing[] = {third};
    EXPECT_FALSE(stacks.FindAllInstancesOf(cells, missing, buffer));
    // A search without a match also has to empty the buffer, not leave the previous results in it.
    EXPECT_TRUE(buffer.empty());
}

TEST_F(StackManipulatorTest, WeightSumsSinglePrecisionProductsInDouble) {
    inventory.Items.Add(item, 10, 0.1f);
    auto cells = inventory.Cells("2", item, other);
    // Exact comparison: 0.1f doubled and widened is slightly above 0.2, so a weight kept in double
    // precision would give another value.
    EXPECT_EQ(stacks.Weight(cells), 0.20000000298023224);

    // Registers the fixture's second item again, now with a weight, so its 4 units add 10.0.
    inventory.Items.Add(other, 10, 2.5f);
    auto mixed = inventory.Cells("3 _ o4 0", item, other);
    // Three units show where rounding happens: 0.1f * 3.0f rounded to float differs from the same
    // product taken in double by far more than this comparison tolerates. The zero-unit instance
    // adds nothing.
    EXPECT_DOUBLE_EQ(stacks.Weight(mixed), static_cast<double>(0.1f * 3.0f) + 10.0);
    EXPECT_EQ(stacks.Weight(inventory.Cells("_ _", item, other)), 0.0);
}

// A container's maximum weight caps what a put places; the rest is the caller's, as a full cell's is.
TEST_F(StackManipulatorTest, PutAnyWithAMaximumWeightPlacesOnlyWhatFitsUnderIt) {
    // Stack size 0 removes the stack limit, so weight alone decides how much is placed.
    inventory.Items.Add(item, 0, 1.5f);
    inventory.Items.Add(other, 0, 0.0f);
    struct Case {
        const char* Name;
        const char* Cells;
        std::int32_t Quantity;
        // Limits the total weight, including what the cells already carry.
        double Maximum;
        std::int32_t NotPlaced;
        // Units of the tested item after the put, including those held before it.
        std::int32_t Held;
    };
    // At 1.5 per unit, 3.0 of weight is left in the first row, enough for 2 of 3 units. Four units
    // weigh exactly 6.0, and reaching the maximum is allowed. Six held units already weigh 9.0, so
    // nothing is added and nothing is taken away. Units without weight fit even under a maximum of
    // 0.
    const Case cases[] = {
        {"room for two of three", "2 _", 3, 6.0, 1, 4},  // 3 of 6 carried
        {"exactly full", "_ _", 4, 6.0, 0, 4},
        {"already over", "6 _", 2, 6.0, 2, 6},
        {"weightless", "o1 _", 5, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        auto cells = inventory.Cells(c.Cells, item, other);
        const ItemId id = std::string_view(c.Name) == "weightless" ? other : item;
        const PutResult put = stacks.PutAny(cells, id, c.Quantity, c.Maximum);
        EXPECT_EQ(put.NotPlaced, c.NotPlaced) << c.Name;
        EXPECT_EQ(put.AllPlaced, c.NotPlaced == 0) << c.Name;
        // The weightless row puts the other item, so its held count is not compared.
        if (id == item) {
            EXPECT_EQ(stacks.Count(cells, item), c.Held) << c.Name;
        }
    }
}

TEST_F(StackManipulatorTest, UnknownItemsFailWithTheDatabaseError) {
    const ItemId unknown = Id("Resource", "Unknown");
    auto cells = Make(10, "_");
    // Expects the exact database message. A call that returns is recorded as a failure and the
    // remaining calls still run; an exception of another type leaves the lambda and fails the
    // test.
    auto fails = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Item with id 'Resource.Unknown' not found.");
        }
    };
    fails([&] { (void)stacks.Put(cells, unknown, 1); });
    fails([&] { (void)stacks.PutAny(cells, unknown, 1); });
    fails([&] { (void)stacks.IsEnoughSpace(cells, unknown, 1); });
    fails([&] { (void)stacks.HasSpaceFor(cells, unknown, 1); });
    const ItemQuantity list[] = {{unknown, 1}};
    fails([&] { (void)stacks.IsEnoughSpace(cells, list); });
    // The queries and removals do not consult the database.
    EXPECT_EQ(stacks.Count(cells, unknown), 0);
    stacks.Remove(cells, unknown, 3);
    stacks.RemoveAll(cells, unknown);

    // Places an unregistered id in a cell. This has to succeed outside the check, since the error
    // is expected from the weighing, which needs the item's data.
    auto held = inventory.Cells("o1", unknown, unknown);
    fails([&] { (void)stacks.Weight(held); });
}

TEST_F(StackManipulatorTest, NegativeQuantitiesAreRefused) {
    auto cells = Make(10, "5 _");
    EXPECT_THROW((void)stacks.Put(cells, item, -1), std::out_of_range);
    EXPECT_THROW((void)stacks.PutAny(cells, item, -1), std::out_of_range);
    EXPECT_THROW(stacks.Remove(cells, item, -3), std::out_of_range);
    EXPECT_THROW((void)stacks.HasSpaceFor(cells, item, -3), std::out_of_range);
    // One comparison after all the refused calls shows that none of them changed a cell before
    // throwing. Zero is a valid quantity, as the table rows with 0 show.
    EXPECT_EQ(Describe(cells), "5 _");
}

}  // namespace
}  // namespace InventoryTests
