// The shared drawers: price rows from lists and from containers, rarity marks, the held/needed text,
// caption lines and countdown texts.

#include <gtest/gtest.h>

#include "foundation/text/StringFast.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventorySupport.hpp"
#include "game/world/WorldTestSupport.hpp"
#include "inventory/CellModel.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/hud/CommonUiExtensions.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::Common::Testing {
namespace {

using Ecs::Game::IconsDatabase;
using Ecs::Game::IconWithRarity;
using Platform::GameObject;
using Tolvar::Hoardwell::EGrade;

// Checks the shared drawing helpers by building small UI objects in code, feeding them, and
// reading back sprites, texts and active flags. The fixture owns the icon table, the scenes, the
// loop and the tweens; MakeDrawer builds one drawer, and MakeRow builds a pooled row over such a
// drawer. Rows given a list redraw at once, while a row bound to a container shows nothing until
// the loop has run a frame. The countdown test needs none of this and only carries a number from
// call to call.
std::shared_ptr<Ecs::Game::Icon> MakeIcon(const char* id, const char* image) {
    auto icon = std::make_shared<Ecs::Game::Icon>();
    icon->Id = IconId::Parse(id);
    icon->Image = image;
    return icon;
}

// Fixture whose icon table has no entry for Axe.Stone or Stone.Wood. The tests use those two as
// valid ids without an icon.
class Drawers : public ::testing::Test {
protected:
    Drawers() {
        // Pools clone their templates through the global registry.
        Platform::Ui::RegisterUiComponents();
        HudWindow::RegisterHudComponents();
        // Wood and Stone are plain icons. Tool.0 and Tool.1 are the empty and filled marks of a
        // Common item, and Tool.6 and Tool.7 replace them once rarity is forced.
        icons.Icons = {MakeIcon("Wood", "wood"),
                       MakeIcon("Stone", "stone"),
                       MakeIcon("Tool.0", "mark-empty"),
                       MakeIcon("Tool.1", "mark-common"),
                       MakeIcon("Tool.6", "mark-forced-empty"),
                       MakeIcon("Tool.7", "mark-forced")};
        auto axe = std::make_shared<IconWithRarity>();
        axe->Id = IconId::Parse("Axe");
        axe->Image = "axe";
        axe->Grade = EGrade::Common;
        // Level 2 on a drawer with three marks gives two filled marks and one empty one.
        axe->Level = 2;
        // Has to stay the last entry, because the marks test fetches this icon with Icons.back().
        icons.Icons.push_back(axe);
        // Ties the scenes to the loop, so that RunFrame reaches the row that follows a container.
        scenes.BindToLoop(loop);
    }

    // A drawer object: icon, quantity label and `marks` rarity marks under a marks parent.
    PriceDrawerBehaviour& MakeDrawer(GameObject& object, int marks) {
        auto& drawer = object.AddComponent<PriceDrawerBehaviour>();
        drawer._icon = Platform::Weak<Platform::Ui::Image>::From(&object.AddComponent<Platform::Ui::Image>());
        GameObject& label = Platform::Ui::CreateUiObject("Quantity", &object.GetTransform(), scenes);
        drawer._quantity = Platform::Weak<Platform::Ui::Label>::From(&label.AddComponent<Platform::Ui::Label>());
        // Made even when there are no marks, so the drawer has a rarity parent to switch on and
        // off.
        GameObject& parent = Platform::Ui::CreateUiObject("Rarity", &object.GetTransform(), scenes);
        drawer._rarityParent = Platform::Weak<GameObject>::From(&parent);
        // The order of this list is the order in which the marks are filled.
        for (int i = 0; i < marks; ++i) {
            GameObject& mark = Platform::Ui::CreateUiObject("Mark", &parent.GetTransform(), scenes);
            drawer._rarity.push_back(
                Platform::Weak<Platform::Ui::Image>::From(&mark.AddComponent<Platform::Ui::Image>()));
        }
        return drawer;
    }
    // A row over a template drawer (not shown itself), a container and a parking parent.
    CurrencyDrawerBehaviour& MakeRow() {
        GameObject& root = Platform::Ui::CreateUiObject("Row", nullptr, scenes);
        GameObject& prefab = Platform::Ui::CreateUiObject("Drawer", &root.GetTransform(), scenes);
        MakeDrawer(prefab, 0);
        // The template hangs under the root and not under the container, so it never counts among
        // the container's children.
        prefab.SetActive(false);
        // Kept in the fixture because Shown reads it. A second row in the same test would replace
        // it.
        container = &Platform::Ui::CreateUiObject("Container", &root.GetTransform(), scenes);
        GameObject& parking = Platform::Ui::CreateUiObject("Parking", &root.GetTransform(), scenes);
        auto& row = root.AddComponent<CurrencyDrawerBehaviour>();
        row._icons = &icons;
        // The pool gets the template to copy, the parent for drawers in use and the parent for
        // returned ones.
        row._poolParts.emplace(&prefab, &container->GetTransform(), &parking.GetTransform());
        return row;
    }
    // The texts of the row's shown drawers, "sprite:quantity", in display order.
    std::vector<std::string> Shown(const CurrencyDrawerBehaviour& row) const {
        std::vector<std::string> shown;
        for (const auto& weak : row.Reserved()) {
            PriceDrawerBehaviour* drawer = weak.Get();
            shown.push_back(drawer->_icon.Get()->GetSprite() + ":" + drawer->_quantity.Get()->GetText());
        }
        // Display order is the container's child order.
        std::vector<std::string> order;
        for (int i = 0; i < container->GetTransform().GetChildCount(); ++i) {
            GameObject& child = container->GetTransform().GetChild(i).GetGameObject();
            // Inactive children are not on display, so they are left out of the comparison.
            if (!child.IsActiveSelf()) continue;
            auto* drawer = child.GetComponent<PriceDrawerBehaviour>();
            order.push_back(drawer->_icon.Get()->GetSprite() + ":" + drawer->_quantity.Get()->GetText());
        }
        // Each call also checks that the row's reserved list and the container's children hold the
        // same drawers in the same order.
        EXPECT_EQ(shown, order);
        return shown;
    }
    static Price P(const char* id, double quantity) { return Price{ItemId::Parse(id), quantity}; }

    // Holds each word that the ids in these tests are made of, including the digits of the Tool
    // marks.
    WorldTest::Factories factories{WorldTest::Words({"None", "Wood", "Stone", "Tool", "Axe", "0", "1", "6", "7"})};
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Platform::SceneManager scenes;
    IconsDatabase icons;
    // Null until MakeRow has run, so Shown may only be called after it.
    GameObject* container = nullptr;
};

TEST_F(Drawers, ListsShowOneDrawerPerPriceWithAnIconUpToTheFirstNone) {
    CurrencyDrawerBehaviour& row = MakeRow();
    // 1500 is printed as 1.5k. The last Wood entry lies behind None, so its 4 must not appear.
    const std::vector<Price> prices{P("Wood", 1500), P("Axe.Stone", 3), P("Stone", 12), Price{ItemId::None(), 1},
                                    P("Wood", 4)};
    row.Initialize(std::span<const Price>(prices));
    // The item without an icon takes no drawer; the list ends at None.
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wood:1.5k", "stone:12"}));

    // An empty list is still a list: it clears the row and returns both drawers to the pool.
    row.Initialize(std::span<const Price>());
    EXPECT_TRUE(Shown(row).empty());
    // One drawer is needed where the first list took two, so the spare one must be outside the
    // container when its children are counted.
    const std::vector<Price> one{P("Stone", 2000)};
    row.Initialize(std::span<const Price>(one));
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"stone:2k"}));
    // Drawers went back to the pool and were reused: never more objects than the widest row.
    EXPECT_EQ(container->GetTransform().GetChildCount(), 1);
}

TEST_F(Drawers, AProviderWritesTheQuantitiesAndNoListOnlyEmptiesTheRow) {
    // Replaces the row's own number text with the doubled amount, so 5 becomes x10.
    class Doubled final : public IPriceProvider {
    public:
        void GetPrice(const Price& price, std::span<char>& quantity, int& length) override {
            auto& builder = Tolvar::Text::StringFast::Shared();
            builder.Clear();
            builder.Append("x").Price(price.Quantity * 2);
            // A span owns no characters. These come from the shared builder, so they remain
            // readable after this call returns.
            quantity = builder.ToCharArrayAndClear(length);
        }
    };
    CurrencyDrawerBehaviour& row = MakeRow();
    std::unordered_set<ItemId> punch{ItemId::Parse("Wood")};
    // The row works on the test's own set through the pointer, and a redraw that shows Wood erases
    // it from there.
    row.PunchItems(&punch);
    const std::vector<Price> prices{P("Wood", 5)};
    // No list at all still installs the provider, but it draws nothing and so uses up no punch.
    row.Initialize(std::nullopt, std::make_shared<Doubled>());
    EXPECT_TRUE(Shown(row).empty());
    EXPECT_EQ(punch.size(), 1u);  // kept for the next redraw
    row.Initialize(std::span<const Price>(prices));
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wood:x10"}));  // the provider stays
    EXPECT_TRUE(punch.empty());
}

TEST_F(Drawers, ABoundContainerIsFollowedWithinThreeFrames) {
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    InventoryContainer bag;
    for (int i = 0; i < 3; ++i)
        bag.Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
    // Fills a cell directly, without a stack manipulator, so no stack limits come into play.
    auto put = [&](int cell, const char* id, int quantity) {
        auto instance = std::make_shared<Tolvar::Hoardwell::ItemInstance>();
        instance->ItemId = ItemId::Parse(id);
        instance->Quantity = quantity;
        bag.Cells[cell]->Set(instance);
    };
    put(0, "Wood", 5);
    // Cell 1 stays empty, so the row has to skip a gap between two filled cells.
    put(2, "Stone", 2);
    CurrencyDrawerBehaviour& row = MakeRow();
    // Only Wood is listed, so exactly one tween should be running after the first check although
    // two drawers appear.
    std::unordered_set<ItemId> punch{ItemId::Parse("Wood")};
    row.PunchItems(&punch);
    row.Initialize(bag);
    EXPECT_TRUE(Shown(row).empty());  // nothing until the first check
    loop.RunFrame();
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wood:5", "stone:2"}));
    EXPECT_TRUE(punch.empty());
    // Only the Wood drawer was punched.
    const int active = tweens.ActiveCount();
    EXPECT_EQ(active, 1);

    // Raises Stone from 2 to 3 right after a check, so the next frame must still show the old
    // amount.
    bag.Cells[2]->Add(1);
    loop.RunFrame();
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wood:5", "stone:2"}));  // checked at most every 3 frames
    // With the frame before, this makes three frames since the last check, and the change has to
    // be visible.
    loop.RunFrames(2);
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wood:5", "stone:3"}));
    // Emptying the cell must remove the Wood drawer altogether, not leave it showing 0.
    bag.Cells[0]->Reset();
    // Three frames cover a whole interval, so one check is sure to fall among them.
    loop.RunFrames(3);
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"stone:3"}));
    // Items reports what the row shows now, not what it was first given.
    EXPECT_EQ(row.Items(), (std::vector<Price>{P("Stone", 3)}));
}

TEST_F(Drawers, TextsAndRarityMarks) {
    GameObject& object = Platform::Ui::CreateUiObject("Drawer", nullptr, scenes);
    PriceDrawerBehaviour& drawer = MakeDrawer(object, 3);
    // The last argument is the number of characters to show.
    drawer.Set("wood", "12", 2);
    drawer.Set("stone", "", 0);
    EXPECT_EQ(drawer._quantity.Get()->GetText(), "12");  // length 0 keeps the text
    EXPECT_EQ(drawer._icon.Get()->GetSprite(), "stone");
    // Unlike Set, SetText with length 0 does clear the label.
    drawer.SetText("", 0);
    EXPECT_EQ(drawer._quantity.Get()->GetText(), "");

    auto marks = [&] {
        std::vector<std::string> sprites;
        for (const auto& mark : drawer._rarity) sprites.push_back(mark.Get()->GetSprite());
        return sprites;
    };
    // A text set beforehand shows that SetIcon changes the icon and the marks but leaves the
    // quantity alone.
    drawer.SetText("7", 1);
    // Level 2 of three marks: the first two take the Common sprite and the third the empty one.
    drawer.SetIcon(icons, IconId::Parse("Axe"));
    EXPECT_TRUE(drawer._rarityParent.Get()->IsActiveSelf());
    EXPECT_EQ(marks(), (std::vector<std::string>{"mark-common", "mark-common", "mark-empty"}));
    EXPECT_EQ(drawer._quantity.Get()->GetText(), "7");
    drawer.SetForcedRarity();
    // The icon is set again before the marks are read, so the forced sprites are checked as part
    // of a new icon.
    drawer.SetIcon(icons, IconId::Parse("Axe"));
    EXPECT_EQ(marks(), (std::vector<std::string>{"mark-forced", "mark-forced", "mark-forced-empty"}));

    // An icon without rarity hides the whole marks parent, so marks left from the Axe cannot show.
    drawer.SetIcon(icons, IconId::Parse("Wood"));
    EXPECT_FALSE(drawer._rarityParent.Get()->IsActiveSelf());
    EXPECT_EQ(drawer._icon.Get()->GetSprite(), "wood");
    drawer.SetIcon(icons, IconId::Parse("Stone.Wood"));  // not in the database: nothing changes
    EXPECT_EQ(drawer._icon.Get()->GetSprite(), "wood");
    // Disables the image component itself.
    drawer.NoIcon();
    EXPECT_FALSE(drawer._icon.Get()->IsEnabled());

    // A rarity icon whose marks are missing fails in the icons database.
    IconsDatabase bare;
    // Holds the Axe but none of the Tool marks its level needs.
    bare.Icons = {icons.Icons.back()};
    EXPECT_THROW(drawer.SetIcon(bare, IconId::Parse("Axe")), std::runtime_error);
}

TEST_F(Drawers, HeldAgainstNeededCountsTheBaseStorage) {
    WorldTest::Items items({ItemId::Parse("Wood"), ItemId::Parse("Stone")});
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory factory{instances};
    auto stacks = std::make_shared<Tolvar::Hoardwell::StackManipulator>(items, factory);
    BaseInventoryVsPriceProvider provider(stacks);
    // Builds the string from the returned length, since the characters need not end in a zero.
    auto text = [&](const Price& price) {
        std::span<char> chars;
        int length = 0;
        provider.GetPrice(price, chars, length);
        return std::string(chars.data(), static_cast<std::size_t>(length));
    };
    // The base storage is reached through a static accessor and not through the fixture, so the
    // test empties it itself. Without a storage the held amount counts as 0.
    Ecs::Game::GameResources::BaseContainer().reset();
    EXPECT_EQ(text(P("Wood", 30)), "<color=#FF5A4A>0</color>/30");
    auto base = std::make_shared<InventoryContainer>();
    base->Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
    Ecs::Game::GameResources::BaseContainer() = base;
    // All later amounts rest on these 1500 Wood, so the test stops here if they do not fit.
    ASSERT_TRUE(stacks->Put(base->View(), ItemId::Parse("Wood"), 1500));
    EXPECT_EQ(text(P("Wood", 2000)), "<color=#FF5A4A>1.5k</color>/2k") << "the missing amount in the warning colour";
    // Holding exactly the needed amount is enough, so no warning colour is used.
    EXPECT_EQ(text(P("Wood", 1500)), "1.5k/1.5k");
    EXPECT_EQ(text(P("Wood", 10)), "1.5k/10");
    EXPECT_EQ(text(P("Stone", 30)), "<color=#FF5A4A>0</color>/30");
    // Only the held item is listed, with one decimal and a trailing space. Stone, of which there
    // is none, is left out.
    EXPECT_EQ(CommonUiExtensions::GetCurrencies(), "Wood: 1500.0 ");
}

TEST(CountdownTexts, ChangeOnlyWhenTheShownSecondOrMinuteChanges) {
    // Holds what was last shown and is updated by the calls. It starts at -1, which no shown time
    // matches, so the first call always gives a text.
    int shown = -1;
    auto text = [](const TextTime& t) {
        // A dash stands for an invalid result, meaning the text on screen can stay.
        return t.Valid ? std::string(t.Data, static_cast<std::size_t>(t.Length)) : "-";
    };
    // Fractions are cut off and not rounded, so 59.9 shows 59 and the 59.2 that follows changes
    // nothing.
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(59.9f, shown)), "59s");
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(59.2f, shown)), "-");
    // 725 seconds are 12 x 60 + 5. From a minute up the text is minutes and seconds.
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(725.0f, shown)), "12:05");
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(3599.5f, shown)), "59:59");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. From an hour up the text is hours and
    // minutes, so the seconds are dropped.
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(3725.0f, shown)), "1:02");
    // Still 1 hour and 2 minutes, so four seconds less bring no new text.
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(3721.0f, shown)), "-");
    EXPECT_EQ(text(CommonUiExtensions::UpdateTime(3900.0f, shown)), "1:05");
}

TEST_F(Drawers, CaptionLinesShowAsManyAsThereAreEntries) {
    GameObject& root = Platform::Ui::CreateUiObject("Lines", nullptr, scenes);
    auto& list = root.AddComponent<ListElementsBehaviour>();
    for (int i = 0; i < 4; ++i) {
        GameObject& object = Platform::Ui::CreateUiObject("Line", &root.GetTransform(), scenes);
        auto& line = object.AddComponent<ListElementBehaviour>();
        line.ActiveMark =
            Platform::Weak<GameObject>::From(&Platform::Ui::CreateUiObject("On", &object.GetTransform(), scenes));
        line.InactiveMark =
            Platform::Weak<GameObject>::From(&Platform::Ui::CreateUiObject("Off", &object.GetTransform(), scenes));
        line.Caption = Platform::Weak<Platform::Ui::Label>::From(&object.AddComponent<Platform::Ui::Label>());
        // The value label sits on a child, apart from the caption label on the line itself.
        line.Value = Platform::Weak<Platform::Ui::Label>::From(
            &Platform::Ui::CreateUiObject("Value", &object.GetTransform(), scenes).AddComponent<Platform::Ui::Label>());
        list._lines.push_back(Platform::Weak<ListElementBehaviour>::From(&line));
    }
    auto shown = [&] {
        int count = 0;
        for (const auto& line : list._lines) count += line.Get()->GetGameObject().IsActiveSelf() ? 1 : 0;
        return count;
    };
    // Two entries for four lines: the other two lines must be inactive.
    list.Set({{true, "Damage", "12"}, {false, "Speed", "3"}});
    EXPECT_EQ(shown(), 2);
    ListElementBehaviour& second = *list._lines[1].Get();
    EXPECT_FALSE(second.ActiveMark.Get()->IsActiveSelf());
    EXPECT_TRUE(second.InactiveMark.Get()->IsActiveSelf());
    EXPECT_EQ(second.Caption.Get()->GetText(), "Speed");
    EXPECT_EQ(second.Value.Get()->GetText(), "3");
    // One entry more than there are lines. The fifth is dropped and the four lines are all shown.
    list.Set(std::vector<LineElementData>(5, LineElementData{true, "a", "b"}));
    EXPECT_EQ(shown(), 4);
}

}  // namespace
}  // namespace Ui::Common::Testing
