// The storage list: one entry per occupied cell of a visible item, in cell order, nothing merged.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "ui/windows/StorageWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::StorageWindow;

class StorageWindowTest : public WindowsTest::WindowsFixture {
protected:
    StorageWindowTest() {
        // Coal is registered as the one item that is not visible, so a cell holding it has to be
        // left out of the list.
        for (const ItemId& id : {wood, stone, coal}) {
            Tolvar::Hoardwell::Item item;
            item.Id = id;
            item.IsVisible = id != coal;
            database->Items.push_back(item);
        }
    }
    std::shared_ptr<StoragePresenter> presenter = std::make_shared<StoragePresenter>();
    StorageModel model{nullptr, presenter, database};
};

TEST_F(StorageWindowTest, EveryOccupiedCellOfAVisibleItemIsListedInCellOrder) {
    std::vector<Platform::Subscription> kept;
    int redraws = 0;
    auto count = [&redraws] { ++redraws; };
    kept.push_back(presenter->OnRedraw.Subscribe(Tolvar::Quendle::Callback<void()>::Of(count)));
    // Stone lies in two cells on purpose: the second stack must show as {stone, 4} after the wood
    // instead of adding up to 7, and the 50 coal in cell 1 must drop out.
    PutInBase(0, stone, 3);
    PutInBase(1, coal, 50);
    PutInBase(2, wood, 7);
    PutInBase(3, stone, 4);
    model.Open();
    EXPECT_EQ(presenter->Items, (std::vector<Price>{{stone, 3}, {wood, 7}, {stone, 4}}));
    EXPECT_EQ(redraws, 1);
    presenter->Dispose();
}

TEST_F(StorageWindowTest, AnEmptyStorageListsNothing) {
    // A row left in the presenter before opening shows that Open replaces the list and does not
    // just append to it.
    presenter->Items.push_back({wood, 1});
    model.Open();
    EXPECT_TRUE(presenter->Items.empty());
}

}  // namespace
