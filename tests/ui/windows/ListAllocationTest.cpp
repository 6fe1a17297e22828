// A warm scroll of each game window's list allocates nothing: the forge's and the workshop's rows, the
// player upgrades and the inventory grid, over their shipped views with long lists of mixed rows.
// Counts every operator new of the process, so it has a binary of its own; skipped under
// AddressSanitizer, which owns operator new.
#include <algorithm>

#include <gtest/gtest.h>

#include "GameWindowsFixture.hpp"
#include "foundation/text/StringFast.hpp"
#include "support/CountingAllocator.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/InventoryWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace WindowsTest {
namespace {

class ListAllocations : public GameWindows {
protected:
    // Each kind of record ten times over, in turn.
    template <class T>
    static void Repeat(std::vector<T>& records, int times) {
        const std::vector<T> once = records;
        for (int i = 1; i < times; ++i) records.insert(records.end(), once.begin(), once.end());
    }
    Ecs::Game::Manufacture& ManufactureOf(const char* a, const char* b) {
        for (auto& manufacture : data.Database->Manufactures)
            if (manufacture.Id == Ecs::Game::ManufactureId::Create(a, b)) return manufacture;
        throw std::out_of_range("no manufacture");
    }
    // A frame's worth: the scroll, the rows' own updates, then the late update in which the layout
    // follows.
    void Step(Platform::Ui::ScrollRect& scroll, float position) {
        scroll.SetVerticalNormalizedPosition(position);
        scenes.Update();
        scenes.LateUpdate();
    }
    // Down step by step, a jump back to the top, one to the end and back to the top.
    template <class List>
    void Walk(List& list) {
        Platform::Ui::ScrollRect& scroll = list._scrollRect.Require();
        for (int i = 0; i <= 200; ++i) {
            Step(scroll, 1.0f - static_cast<float>(i) / 200.0f);
            deepest = std::max(deepest, list.FirstVisibleIndex());
        }
        Step(scroll, 1.0f);
        Step(scroll, 0.0f);
        Step(scroll, 1.0f);
    }
    // The count of allocations of the last walk; the walk must have moved the rows. Warm means every
    // text length the rows write has been taken from the shared builder as often as it keeps arrays of a
    // length in turn.
    template <class List>
    long WarmWalk(List* list) {
        EXPECT_NE(list, nullptr);
        for (int i = 0; i < Tolvar::Text::StringFast::CacheDepth; ++i) Walk(*list);
        const long before = TestSupport::Allocations.load();
        Walk(*list);
        const long made = TestSupport::Allocations.load() - before;
        EXPECT_GT(deepest, 10) << "the list did not scroll";
        return made;
    }
    int deepest = -1;
};

#if VV_COUNT_ALLOCATIONS
#define SKIP_WITHOUT_COUNTING()
#else
#define SKIP_WITHOUT_COUNTING() GTEST_SKIP() << "allocation counting is off under the sanitizers"
#endif

TEST_F(ListAllocations, TheForgesRowsScrollWithoutAllocating) {
    SKIP_WITHOUT_COUNTING();
    Repeat(ManufactureOf("Manufacture", "Forge").Recipes, 10);
    ComposeWindows();
    PutInBase(Item("Resource.Wood.Block"), 25);
    auto& panel = OpenWindow<Ui::ForgeWindow::ForgeWindow, Ui::ForgeWindow::ForgePanel>(Request("Forge", forge));
    EXPECT_EQ(WarmWalk(panel.List()), 0);
}

TEST_F(ListAllocations, TheWorkshopsRowsScrollWithoutAllocating) {
    SKIP_WITHOUT_COUNTING();
    // Open and locked rows in turn.
    Repeat(ManufactureOf("Manufacture", "Workshop").Recipes, 20);
    ComposeWindows();
    PutInBase(Item("Resource.Wood.Block"), 4);
    auto& panel = OpenWindow<Ui::ManufactureWindow::ManufactureWindow, Ui::ManufactureWindow::ManufacturePanel>(
        Request("Manufacture", workshop));
    EXPECT_EQ(WarmWalk(panel.List()), 0);
}

TEST_F(ListAllocations, ThePlayerUpgradesScrollWithoutAllocating) {
    SKIP_WITHOUT_COUNTING();
    Repeat(data.Database->Upgrades, 10);
    ComposeWindows();
    PutInBase(Item("Resource.Stone.Block"), 20);
    auto& panel = OpenWindow<Ui::UpgradeWindow::UpgradeWindow, Ui::UpgradeWindow::UpgradePanel>(Request("Upgrade"));
    EXPECT_EQ(WarmWalk(panel.List()), 0);
}

TEST_F(ListAllocations, TheInventoryGridScrollsWithoutAllocating) {
    SKIP_WITHOUT_COUNTING();
    game->World.Destroy(player);
    player = game->World.Create(Ecs::Game::ControlledByPlayer{}, Ecs::Game::Health{100.0, 100.0},
                                Ecs::Game::Position(Platform::Vector3(0, 0, 0)),
                                Ecs::Game::InventoryContainer::Create(320, 100000, cells));
    // Items with and without rarity marks, quantities of one to four digits.
    const std::vector<Ecs::Game::ItemId> kinds{Item("Resource.Wood.Block"), Item("Tool.Axe.1"),
                                               Item("Resource.Leather"), Item("Weapon.Bow.2"),
                                               Item("Currency.Crystal")};
    auto& bag = Ecs::Game::GameResources::GetContainer(game->World, player);
    for (std::size_t i = 0; i < bag.Cells.size(); ++i)
        bag.Cells[i]->Set(instances.Create(kinds[i % kinds.size()], static_cast<std::int32_t>(1 + (i * 37) % 4000)));
    ComposeWindows();
    auto& panel =
        OpenWindow<Ui::InventoryWindow::InventoryWindow, Ui::InventoryWindow::InventoryPanel>(Request("Inventory"));
    EXPECT_EQ(WarmWalk(panel.List()), 0);
}

}  // namespace
}  // namespace WindowsTest
