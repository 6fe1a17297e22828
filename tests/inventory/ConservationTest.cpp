// Over long seeded random sequences of puts, removes, swaps, merges, splits and compactions, every unit
// is accounted for: per item, the cells hold what was put minus what was removed, and the instance
// registry holds exactly the instances that cells hold.
#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/CellsManipulator.hpp"
#include "inventory/InventoryException.hpp"
#include "inventory/StackManipulator.hpp"

namespace InventoryTests {
namespace {

class Conservation : public ::testing::TestWithParam<std::uint32_t> {
protected:
    Conservation() {
        // Stack sizes 0 (unlimited), 1 (never merged), small and large.
        ids = {Id("Test", "Unlimited"), Id("Test", "Single"), Id("Test", "Five"), Id("Test", "Twenty")};
        const std::int32_t sizes[] = {0, 1, 5, 20};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            inventory.Items.Add(ids[i], sizes[i]);
        }
        for (int i = 0; i < 12; ++i) {
            auto cell = std::make_shared<CellModel>(CellId::Create(), &inventory.Factory);
            // A few cells with extra room, and one broken cell.
            if (i % 5 == 4) {
                cell->SetAdditionalStackSize(3);
            }
            if (i == 7) {
                cell->SetBroken(true);
            }
            registered.Add(cell);
            cells.push_back(cell);
        }
    }

    std::int64_t Held(const ItemId& id) const {
        std::int64_t total = 0;
        for (const auto& cell : cells) {
            if (cell->Item() && cell->Item()->ItemId == id) {
                total += cell->Quantity();
            }
        }
        return total;
    }

    Inventory inventory;
    CellsDatabase registered;
    ContainerManipulator containers;
    StackManipulator stacks{inventory.Items, inventory.Factory};
    CellsManipulator single{inventory.Items, inventory.Factory, containers, registered};
    std::vector<std::shared_ptr<ICell>> cells;
    std::vector<ItemId> ids;
};

TEST_P(Conservation, NoUnitIsDuplicatedOrLost) {
    std::mt19937 random(GetParam());
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto amount = [&] {
        // Mostly small amounts, sometimes huge ones that test the 32-bit edge of unlimited stacks.
        return pick(10) == 0 ? std::numeric_limits<std::int32_t>::max() - pick(1000) : pick(40);
    };
    std::map<int, std::int64_t> expected;

    for (int step = 0; step < 3000; ++step) {
        const int which = pick(static_cast<int>(ids.size()));
        const ItemId& id = ids[static_cast<std::size_t>(which)];
        const CellId a = cells[static_cast<std::size_t>(pick(static_cast<int>(cells.size())))]->Id();
        const CellId b = cells[static_cast<std::size_t>(pick(static_cast<int>(cells.size())))]->Id();
        switch (pick(9)) {
            case 0: {
                const std::int32_t q = amount();
                if (stacks.Put(cells, id, q)) {
                    expected[which] += q;
                }
                break;
            }
            case 1: {
                const std::int32_t q = amount();
                expected[which] += q - stacks.PutAny(cells, id, q).NotPlaced;
                break;
            }
            case 2: {
                const std::int32_t q = pick(60);
                expected[which] -= std::min<std::int64_t>(q, Held(id));
                stacks.Remove(cells, id, q);
                break;
            }
            case 3:
                if (pick(4) == 0) {
                    expected[which] = 0;
                    stacks.RemoveAll(cells, id);
                }
                break;
            case 4:
            case 5:
                single.Swap(a, b);
                break;
            case 6:
                try {
                    single.Split(cells, a);
                } catch (const InventoryException&) {
                    // A single-unit item's stack that grew in extra room cannot be split; nothing moved.
                }
                break;
            case 7: {
                const std::int32_t q = 1 + pick(8);
                try {
                    single.Put(a, id, q);
                    expected[which] += q;
                } catch (const InventoryException&) {
                    // Refused puts change nothing; checked below like every other step.
                }
                break;
            }
            case 8:
                containers.Compact(cells);
                break;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(Held(ids[i]), expected[static_cast<int>(i)])
                << "item " << ids[i].ToString() << " at step " << step;
        }
        ASSERT_EQ(inventory.RegistryMismatch(cells), "") << "at step " << step;
        for (const auto& cell : cells) {
            ASSERT_GE(cell->Quantity(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Conservation, ::testing::Values(1u, 7u, 42u, 20261227u));

}  // namespace
}  // namespace InventoryTests
