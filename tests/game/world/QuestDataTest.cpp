// Quest identity: None against the default id, ids that differ only in word B, statistics formed
// from quest ids, and finding a quest's entity in a world.

#include <gtest/gtest.h>

#include "WorldTestSupport.hpp"
#include "app/ecs/SingleEntityCache.hpp"
#include "game/world/CodeWords.hpp"
#include "game/world/QuestExtensions.hpp"

using namespace Ecs::Game;

namespace {

class QuestDataTest : public testing::Test {
protected:
    // The world goes in the destructor body, while Factories, a member, is still alive.
    ~QuestDataTest() override { Ecs::World::Destroy(Game); }
    // Holds each word the ids in these tests are made of, including the "Start" and "End" that the
    // statistics append.
    WorldTest::Factories Factories{WorldTest::Words(
        {"None", "Quest", "Tutorial", "Walk", "Start", "End", "a", "b", "c", "d", "e", "f", "g", "h"})};
    Ecs::World& Game = Ecs::World::Create();
};

TEST_F(QuestDataTest, NoneIsNotTheDefaultIdAndWordBCounts) {
    EXPECT_EQ(QuestId::None().ToString(), "None");
    EXPECT_EQ(QuestId{}.ToString(), "[Empty]");
    EXPECT_NE(QuestId{}, QuestId::None());
    // Both ids share a.b.c.d and differ in the fifth word. Their A is equal, so comparing A alone
    // would take two quests for one.
    const QuestId five = QuestId::Create("a", "b", "c", "d", "e");
    const QuestId other = QuestId::Create("a", "b", "c", "d", "f");
    EXPECT_EQ(five.A, other.A);
    EXPECT_NE(five, other);
    EXPECT_TRUE(five.Contains(QuestId::Create("a", "b")));
}

TEST_F(QuestDataTest, QuestStatisticsAppendTheirWordAndAnEightPartIdTakesNone) {
    const QuestId walk = QuestId::Parse("Quest.Tutorial.Walk");
    EXPECT_EQ(QuestStatistics::Start(walk).ToString(), "Quest.Tutorial.Walk.Start");
    EXPECT_EQ(QuestStatistics::End(walk).ToString(), "Quest.Tutorial.Walk.End");
    // Eight words fill an id; a ninth, "Start", must throw and not be dropped, or the statistic
    // would equal the quest's own id.
    const QuestId full = QuestId::Create("a", "b", "c", "d", "e", "f", "g", "h");
    EXPECT_THROW(QuestStatistics::Start(full), std::out_of_range);
}

TEST_F(QuestDataTest, TheSingleEntityOfAQuestIdIsFoundAndTwoFail) {
    const QuestId walk = QuestId::Parse("Quest.Tutorial.Walk");
    // Finding nothing is a normal answer, the null entity, while finding two is an error.
    EXPECT_EQ(QuestExtensions::FindSingleEntityWithQuestId(Game, walk), Ecs::Entity::Null);
    const Ecs::Entity brain = Game.Create(walk);
    EXPECT_EQ(QuestExtensions::FindSingleEntityWithQuestId(Game, walk), brain);
    // Removed before the next two are made, so the message counts exactly two.
    Game.Destroy(brain);
    Game.Create(walk);
    Game.Create(walk);
    try {
        QuestExtensions::FindSingleEntityWithQuestId(Game, walk);
        FAIL() << "two entities must fail";
    } catch (const Ecs::EntityLookupException& error) {
        EXPECT_STREQ(error.what(), "Found more than one (2) Entities with 'Quest.Tutorial.Walk'!");
    }
    // Asking for all of them accepts several matches, and shows that the failed lookup left both
    // entities in place.
    auto& all = QuestExtensions::FindEntitiesWithQuestId(Game, walk);
    EXPECT_EQ(all.List().size(), 2u);
    all.Dispose();
}

}  // namespace
