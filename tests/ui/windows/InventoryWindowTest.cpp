// The inventory window's redraw: the bag's non-empty cells in order, its weight, the tool icons and a
// tool upgraded since the last showing; "Characteristics" swaps the windows.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "game/world/IconsDatabase.hpp"
#include "ui/windows/InventoryWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::InventoryWindow;

// Drives the model directly and reads the presenter's values, with no view in between. The
// database holds three kinds of tool at two levels, and the sheet starts with level 0 of each.
class InventoryWindowTest : public WindowsTest::WindowsFixture {
protected:
    InventoryWindowTest() {
        for (const char* tool : {"Axe", "Sword", "Pickaxe"})
            for (const char* level : {"0", "1"}) {
                auto icon = std::make_shared<Icon>();
                icon->Id = IconId::Create("Tool", tool, level);
                // Kind and level joined, as in "Axe0", so a wrong icon shows in the failure which
                // of the two was wrong.
                icon->Image = std::string(tool) + level;
                icons->Icons.push_back(icon);
                Tool record;
                record.Id = ItemId::Create("Tool", tool, level);
                // The string_view makes this a comparison of text; two const char pointers would
                // be compared by address.
                record.Type = std::string_view(tool) == "Axe"     ? EInstrumentType::Axe
                              : std::string_view(tool) == "Sword" ? EInstrumentType::Sword
                                                                  : EInstrumentType::Pickaxe;
                database->Tools.push_back(record);
            }
        // Has to follow the loop above, since GetTool looks for the records that loop adds.
        PlayerCharacteristicsInitializer initializer{*sheet, *database};
        for (const char* tool : {"Axe", "Sword", "Pickaxe"})
            initializer.AddTool(database->GetTool(ItemId::Create("Tool", tool, "0")));
    }
    ~InventoryWindowTest() override { presenter->Dispose(); }

    InventoryModel::Services Services() {
        InventoryModel::Services s;
        s.Presenter = presenter;
        s.Icons = icons;
        s.Characteristics = sheet;
        s.StackManipulator = stacks;
        s.Input = &input;
        s.Game = &game;
        return s;
    }

    std::shared_ptr<IconsDatabase> icons = std::make_shared<IconsDatabase>();
    std::shared_ptr<InventoryPresenter> presenter = std::make_shared<InventoryPresenter>();
    // Declared last because Services() copies the pointers above, and members are built in the
    // order of declaration. The constructor body fills the icons later, which the model sees
    // through the shared pointer.
    InventoryModel model{Services()};
};

TEST_F(InventoryWindowTest, TheGridShowsTheNonEmptyCellsInOrder) {
    // Cell 1 stays empty between the two, so the result must close the gap: bag cells 0 and 2
    // become entries 0 and 1.
    PutInBag(0, wood, 5);
    PutInBag(2, stone, 2);
    model.OnRedraw();
    const Cells& cells = presenter->Container.Value();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->Item()->ItemId, wood);
    EXPECT_EQ(cells[1]->Item()->ItemId, stone);
    // A quantity of 0 empties the cell, and the next redraw has to drop it.
    PutInBag(0, wood, 0);
    PutInBag(2, stone, 0);
    model.OnRedraw();
    EXPECT_TRUE(presenter->Container.Value().empty());
}

TEST_F(InventoryWindowTest, TheToolIconsFollowTheSheetAtTheNextShowing) {
    model.OnRedraw();
    EXPECT_EQ(presenter->AxeIcon.Value()->Image, "Axe0");
    EXPECT_EQ(presenter->SwordIcon.Value()->Image, "Sword0");
    EXPECT_EQ(presenter->PickaxeIcon.Value()->Image, "Pickaxe0");
    // No helmet was added to the sheet, so its icon is null and not a default image.
    EXPECT_EQ(presenter->HelmetIcon.Value(), nullptr);
    sheet->SetTool(ItemId::Create("Tool", "Axe", "1"));
    EXPECT_EQ(presenter->AxeIcon.Value()->Image, "Axe0") << "the window shows the bag as it was when opened";
    model.OnRedraw();
    EXPECT_EQ(presenter->AxeIcon.Value()->Image, "Axe1");
}

TEST_F(InventoryWindowTest, CharacteristicsAsksForThatWindow) {
    model.OnCharacteristics();
    Ecs::EntityPooledList& requests = GameExtensions::GetEntitiesWith<Ecs::Input::PopUpWindow>(input);
    ASSERT_EQ(requests.List().size(), 1u);
    EXPECT_EQ(input.Get<Ecs::Input::PopUpWindow>(requests.List()[0]).Name, "Characteristics");
    // The list is borrowed from a pool and handed back after its last use.
    requests.Dispose();
}

}  // namespace
