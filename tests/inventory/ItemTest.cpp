// Item vocabulary: grades, item records, fixed ids and the keyed stores of item extensions.
#include <gtest/gtest.h>

#include "InventoryFixture.hpp"
#include "inventory/AInventoryItemsDatabase.hpp"
#include "inventory/EGrade.hpp"
#include "inventory/Item.hpp"
#include "inventory/ItemIdConstants.hpp"

namespace InventoryTests {
namespace {

TEST(EGradeTest, TextsAndComparison) {
    const struct {
        EGrade grade;
        const char* name;
        const char* digit;
    } grades[] = {
        {EGrade::None, "None", "0"},         {EGrade::Common, "Common", "1"},
        {EGrade::Uncommon, "Uncommon", "2"}, {EGrade::Rare, "Rare", "3"},
        {EGrade::Epic, "Epic", "4"},         {EGrade::Legendary, "Legendary", "5"},
        {EGrade::Mythical, "Mythical", "6"}, {EGrade::Mathematical, "Mathematical", "7"},
        {EGrade::Chemical, "Chemical", "8"}, {EGrade::Astronomical, "Astronomical", "9"},
    };
    for (const auto& g : grades) {
        EXPECT_EQ(EGradeExtensions::AsString(g.grade), g.name);
        EXPECT_EQ(EGradeExtensions::ToIntString(g.grade), g.digit);
        EXPECT_EQ(EGradeExtensions::ToInt(g.grade), std::stoi(g.digit) - 1);
    }
    EXPECT_TRUE(EGradeExtensions::IsAccept(EGrade::Common, EGrade::None));
    EXPECT_FALSE(EGradeExtensions::IsAccept(EGrade::None, EGrade::Common));
    EXPECT_TRUE(EGradeExtensions::IsAccept(EGrade::Rare, EGrade::Rare));
}

TEST(EGradeTest, ValuesOutsideTheRangeNameTheParameter) {
    for (const int value : {9, -2}) {
        try {
            (void)EGradeExtensions::AsString(static_cast<EGrade>(value));
            ADD_FAILURE() << value;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("'grade'"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(std::to_string(value)), std::string::npos) << error.what();
        }
        EXPECT_THROW((void)EGradeExtensions::ToIntString(static_cast<EGrade>(value)), std::out_of_range);
    }
}

TEST(ItemTest, DerivedFlagsFollowTheStackSize) {
    Item item;
    EXPECT_TRUE(item.IsInfinite());
    EXPECT_TRUE(item.IsStackable());
    item.StackSize = 1;
    EXPECT_FALSE(item.IsStackable());
    EXPECT_FALSE(item.IsInfinite());
    item.StackSize = 20;
    EXPECT_TRUE(item.IsStackable());
    EXPECT_FALSE(item.IsMergeable());
}

TEST(ItemIdTest, BehavesAsTheItemKind) {
    EXPECT_EQ(ItemId::None(), ItemId{});
    EXPECT_EQ(ItemId::None().ToString(), "[Empty]");
    EXPECT_EQ(ItemId::None().Length(), 0);

    const auto& words = ItemId::Factory::Require().List();
    const std::size_t before = words.size();
    const ItemId first = ItemId::Create("Currency", "Crystal");
    const std::size_t after = words.size();
    EXPECT_EQ(ItemId::Create("Currency", "Crystal"), first);
    EXPECT_EQ(words.size(), after);
    EXPECT_LE(after, before + 2);
    EXPECT_EQ(first.Length(), 2);
    EXPECT_EQ(ItemId::Parse("Currency.Crystal"), first);

    try {
        (void)ItemId::Parse("Currency.Nowhere");
        ADD_FAILURE() << "parsed an unknown word";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Can't find 'Nowhere'[7].");
    }
    EXPECT_EQ(words.size(), after);

    const std::string nine[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    try {
        (void)ItemId::Create(std::span<const std::string>(nine), 9);
        ADD_FAILURE() << "made an id of nine words";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Array exceeds size 9 of Tolvar.Hoardwell.ItemId 8!");
    }
}

TEST(ItemIdConstantsTest, AreTheirDottedWords) {
    EXPECT_EQ(ItemIdConstants::Crystal().ToString(), "Currency.Crystal");
    EXPECT_EQ(ItemIdConstants::Diamond().ToString(), "Resource.Diamond");
    EXPECT_EQ(ItemIdConstants::BuffPotion().ToString(), "Premium.Boost.Potion");
    EXPECT_EQ(ItemIdConstants::Crystal(), Id("Currency", "Crystal"));
}

enum class EFlavour { Sweet, Sour };

class Recipe : public IItemExtension<EFlavour> {
public:
    Recipe(ItemId parent, EFlavour flavour, int value) : _parent(parent), _flavour(flavour), Value(value) {}
    ItemId Parent() const override { return _parent; }
    EFlavour Type() const override { return _flavour; }

private:
    ItemId _parent;
    EFlavour _flavour;

public:
    int Value;
};

class Recipes : public AInventoryItemsDatabase<Recipe, EFlavour> {
public:
    using AInventoryItemsDatabase::AInventoryItemsDatabase;
};

TEST(AInventoryItemsDatabaseTest, KeysElementsByParent) {
    const ItemId apple = Id("Food", "Apple");
    const ItemId lemon = Id("Food", "Lemon");
    const ItemId honey = Id("Food", "Honey");
    const Recipes recipes(
        {Recipe(apple, EFlavour::Sweet, 1), Recipe(lemon, EFlavour::Sour, 2), Recipe(honey, EFlavour::Sweet, 3)});
    const IInventoryItemsDatabase<Recipe, EFlavour>& store = recipes;
    EXPECT_EQ(store.Get(lemon).Value, 2);
    EXPECT_TRUE(store.Has(honey));
    EXPECT_FALSE(store.Has(Id("Food", "Bread")));
    EXPECT_THROW((void)store.Get(Id("Food", "Bread")), std::out_of_range);
    ASSERT_EQ(store.All().size(), 3u);
    const auto sweet = store.GetAllByType(EFlavour::Sweet);
    ASSERT_EQ(sweet.size(), 2u);
    EXPECT_EQ(sweet[0].Value, 1);
    EXPECT_EQ(sweet[1].Value, 3);
}

TEST(AInventoryItemsDatabaseTest, SameParentTwiceIsADuplicateKey) {
    const ItemId apple = Id("Food", "Apple");
    EXPECT_THROW(Recipes({Recipe(apple, EFlavour::Sweet, 1), Recipe(apple, EFlavour::Sour, 2)}), std::invalid_argument);
}

}  // namespace
}  // namespace InventoryTests
