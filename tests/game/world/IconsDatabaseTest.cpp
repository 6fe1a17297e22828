// Icons: lookups by id, the authoring sort and the generator.

#include <gtest/gtest.h>

#include "WorldTestSupport.hpp"
#include "game/world/IconsDatabase.hpp"

using namespace Ecs::Game;
using Tolvar::Hoardwell::EGrade;

namespace {

// Fills an icon database by hand or through its generator and reads the result back as a list of
// id texts. Plain icons and icons with rarity share one list of base pointers, so the tests cast
// back to reach grade and level. Ids are parsed from text, which works only for words the fixture
// has listed. Sorting and generating both change the list in place.
std::shared_ptr<Icon> MakeIcon(const char* id, const char* image) {
    auto icon = std::make_shared<Icon>();
    icon->Id = IconId::Parse(id);
    icon->Image = image;
    return icon;
}

std::shared_ptr<IconWithRarity> Rarity(const char* id, EGrade grade, int level) {
    auto icon = std::make_shared<IconWithRarity>();
    icon->Id = IconId::Parse(id);
    icon->Grade = grade;
    icon->Level = level;
    return icon;
}

// Keeps the stored order, so one comparison checks both the contents and the sorting.
std::vector<std::string> Ids(const IconsDatabase& db) {
    std::vector<std::string> ids;
    for (const auto& icon : db.Icons) ids.push_back(icon->Id.ToString());
    return ids;
}

class IconsTest : public testing::Test {
protected:
    // The numbers are words too: "Tool.Axe.10" parses only because "10" is listed.
    WorldTest::Factories Factories{WorldTest::Words({"None", "Tool", "Axe", "Wood", "0", "1", "2", "10", "Common"})};
    IconsDatabase Db;
};

TEST_F(IconsTest, LookupsFindTheFirstEqualIdAndReportAMissingOne) {
    Db.Icons = {MakeIcon("Wood", "first"), MakeIcon("Wood", "second")};
    EXPECT_EQ(Db.GetIcon(IconId::Parse("Wood")).Image, "first");
    const Icon* found = nullptr;
    EXPECT_TRUE(Db.TryGetIcon(IconId::Parse("Wood"), found));
    EXPECT_EQ(found->Image, "first");
    EXPECT_FALSE(Db.TryGetIcon(IconId::Parse("Tool.Axe"), found));
    // The miss clears the pointer left by the earlier hit.
    EXPECT_EQ(found, nullptr);
    try {
        Db.GetIcon(IconId::Parse("Tool.Axe"));
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Can't find icon with id 'Tool.Axe'!");
    }
}

TEST_F(IconsTest, SortOrdersByTextThenTrailingNumberThenGradeAndLevel) {
    Db.Icons = {MakeIcon("Tool.Axe.10", ""),
                MakeIcon("Wood", ""),
                MakeIcon("Tool.Axe.2", ""),
                Rarity("Tool.Common", EGrade::Rare, 0),
                Rarity("Tool.Common", EGrade::Common, 2),
                Rarity("Tool.Common", EGrade::Common, 1)};
    Db.Sort();
    // The trailing number is compared as a number, so 2 comes before 10; as text, "10" would come
    // first.
    EXPECT_EQ(Ids(Db), (std::vector<std::string>{"Tool.Axe.2", "Tool.Axe.10", "Tool.Common", "Tool.Common",
                                                 "Tool.Common", "Wood"}));
    // Positions 2 to 4 hold the three icons with equal ids. Grade decides before level: Common 1,
    // Common 2, then Rare, although its level is 0.
    const auto* first = dynamic_cast<const IconWithRarity*>(Db.Icons[2].get());
    const auto* last = dynamic_cast<const IconWithRarity*>(Db.Icons[4].get());
    EXPECT_EQ(first->Level, 1);
    EXPECT_EQ(last->Grade, EGrade::Rare);
}

TEST_F(IconsTest, TheGeneratorNumbersLevelsOrTakesOneSprite) {
    Db.IconName = "Tool.Axe";
    Db.StartsFrom = 0;
    // Starting from 0 with three levels gives the numbers 0, 1 and 2. The single sprite serves the
    // last of them as well.
    Db.LevelPerGrade = 3;
    Db.IconsSprites = {"axe"};
    Db.AddIcons();
    EXPECT_EQ(Ids(Db), (std::vector<std::string>{"Tool.Axe.0", "Tool.Axe.1", "Tool.Axe.2"}));
    EXPECT_EQ(Db.Icons[2]->Image, "axe");

    IconsDatabase single;
    single.IconName = "Tool";
    single.HasGrade = true;
    single.Grade = EGrade::Common;
    // The grade's name becomes the last word of the id: "Tool" and "Common" give "Tool.Common".
    single.GradeName = {"Common"};
    single.IconsSprites = {"a", "b"};
    single.AddIcons();
    EXPECT_TRUE(single.Icons.empty()) << "no level numbers take one sprite only";
    single.IconsSprites = {"a"};
    // The preview works out the ids without adding icons, as the check on the next line shows.
    EXPECT_EQ(single.PreviewIds().size(), 1u);
    EXPECT_TRUE(single.Icons.empty());
    single.AddIcons();
    ASSERT_EQ(Ids(single), std::vector<std::string>{"Tool.Common"});
    // Casting to a reference throws if the generator made a plain icon, so this checks the type as
    // well as the grade.
    EXPECT_EQ(dynamic_cast<const IconWithRarity&>(*single.Icons[0]).Grade, EGrade::Common);
    single.ResetEditor();
    EXPECT_EQ(single.StartsFrom, -1);
    EXPECT_TRUE(single.IconsSprites.empty());
}

}  // namespace
