// The game's id kinds over one word list: None against the all-zero id, parsing without adding
// words, and the conversions that keep both words.

#include <gtest/gtest.h>

#include "WorldTestSupport.hpp"
#include "foundation/identifier/IdentifierException.hpp"
#include "game/world/GameIds.hpp"

using namespace Ecs::Game;

namespace {

// Runs the same checks over many id kinds through typed suites, whose fixtures keep the word
// factories alive for the length of a test; the plain tests hold them in a local variable instead.
// Ids are built from a shared list of words, so the factories have to exist before an id is
// created or parsed. The later tests cover moving an id from one kind to another and which set of
// factories is current when two exist.
template <class T>
class WordNoneKinds : public testing::Test {
protected:
    WorldTest::Factories Factories;
};
using WordNoneTypes = testing::Types<AgentId, BlockId, ManufactureId, SpawnerId, StructureId, UpgradeId, QuestId,
                                     QuestQueueId, StatisticsId, IconId>;
TYPED_TEST_SUITE(WordNoneKinds, WordNoneTypes);

TYPED_TEST(WordNoneKinds, NoneIsTheWordNoneNotTheAllZeroId) {
    const TypeParam none = TypeParam::None();
    EXPECT_EQ(none, TypeParam::Create("None"));
    // These kinds have two different empty-looking ids: None has a word and prints it, while a
    // default-constructed id prints "[Empty]". Testing for one does not catch the other.
    EXPECT_NE(none, TypeParam{});
    EXPECT_EQ(none.ToString(), "None");
    EXPECT_EQ(TypeParam{}.ToString(), "[Empty]");
}

// For these three kinds a default-constructed id already equals None, the opposite of the kinds in
// the typed suite above.
TEST(GameIds, EmptyNoneKindsUseTheAllZeroId) {
    WorldTest::Factories factories;
    EXPECT_EQ(ItemId::None(), ItemId{});
    EXPECT_EQ(SoundEventId::None(), SoundEventId{});
    EXPECT_EQ(AudioClipId::None(), AudioClipId{});
}

template <class T>
class ParsedKinds : public testing::Test {
protected:
    WorldTest::Factories Factories;
};
using ParsedTypes = testing::Types<AgentId, BlockId, StructureId, QuestId, ItemId, StatisticsId>;
TYPED_TEST_SUITE(ParsedKinds, ParsedTypes);

TYPED_TEST(ParsedKinds, ParsingListedWordsEqualsCreatingAndAMissingWordAddsNothing) {
    EXPECT_EQ(TypeParam::Parse("Agent.Boar"), TypeParam::Create("Agent", "Boar"));
    // The size is taken after the successful calls, so only the failing parse below could change
    // it.
    const auto before = TypeParam::Factory::Require().List().size();
    try {
        TypeParam::Parse("Agent.Dragon");
        FAIL() << "a missing word must fail";
    } catch (const Tolvar::Identifier::IdentifierException& error) {
        EXPECT_STREQ(error.what(), "Can't find 'Dragon'[6].");
    }
    EXPECT_EQ(TypeParam::Factory::Require().List().size(), before);
    // Empty text is an error too; it does not parse to a default id.
    EXPECT_THROW(TypeParam::Parse(""), Tolvar::Identifier::IdentifierException);
}

TEST(GameIds, StructureAndManufactureConvertBothWaysUnchanged) {
    WorldTest::Factories factories;
    const StructureId house = StructureId::Create("Manufacture", "House");
    // Both conversions are implicit, so these two kinds can be passed for each other without a
    // cast.
    const ManufactureId manufacture = house;
    const StructureId back = manufacture;
    EXPECT_EQ(back, house);
    EXPECT_EQ(manufacture.A, house.A);
    EXPECT_EQ(manufacture.ToString(), "Manufacture.House");
    // Contains works in one direction: the two-word id contains its one-word prefix, but the
    // prefix does not contain the longer id.
    EXPECT_TRUE(house.Contains(StructureId::Create("Manufacture")));
    EXPECT_FALSE(StructureId::Create("Manufacture").Contains(house));
    static_assert(!std::is_convertible_v<AgentId, StructureId>, "other kinds stay apart");
}

TEST(GameIds, ConvertKeepsTheWordsAcrossKinds) {
    WorldTest::Factories factories;
    const StructureId elder = StructureId::Create("Manufacture", "House");
    // The target kind is named explicitly here, and the words keep their order.
    EXPECT_EQ(Convert<QuestQueueId>(elder).ToString(), "Manufacture.House");
    EXPECT_EQ(Convert<IconId>(ItemId::Create("Item", "Wood")), IconId::Parse("Item.Wood"));
}

TEST(GameIds, FactoriesFollowTheLastSetMadeAndClearWhenItGoes) {
    {
        WorldTest::Factories first;
        // Made second, so new ids use its two words from now on, even though the first set is
        // still alive.
        WorldTest::Factories second(WorldTest::Words({"None", "Other"}));
        EXPECT_EQ(AgentId::Create("Other").ToString(), "Other");
        EXPECT_EQ(AgentId::Factory::Require().List().size(), 2u);
    }
    // Both sets ended with the block, and no factory is left to be used.
    EXPECT_EQ(AgentId::Factory::Instance(), nullptr);
}

}  // namespace
