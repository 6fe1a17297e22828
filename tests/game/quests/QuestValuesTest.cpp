// Quest progress on statistics with its baselines, condition data, and the entity searches with the
// brain's entity store.

#include <gtest/gtest.h>

#include "QuestFixture.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "fsm/FsmExtensions.hpp"
#include "game/quests/QuestValues.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace QuestTest {
namespace {

using namespace Ecs::Game;
using Tolvar::Identifier::StatisticsId;

// Fixture for variables whose value is worked out when they are read. A test declares them on a
// brain of the gather quest, changes statistics, bag, world or caches, and reads again. The graph
// is never run, so what is seen comes from the reads and writes alone.
class QuestValuesTest : public QuestFixture {
protected:
    QuestValuesTest() {
        // Two conditions with different statistics and demands: Wood counts deliveries up to 10,
        // Stone has a demand of 5.
        AddQuest("Quest.Tutorial.Gather", {},
                 {{true, "Wood", "Resource.Wood.Block.Delivered", 10}, {true, "Stone", "Resource.Stone.Block", 5}});
    }
    // A brain of the gather quest whose graph declares the given variables.
    Entity Brain(const Json& variables) {
        const Json nodes = Json::array({Start(1), Node(1, "Idle", "IdleNode")});
        const Entity brain = Factory->Create(Graph(nodes, variables), EntityReference::Null);
        // Conditions are looked up in the quest of the brain, so without this the variables would
        // have no quest to search.
        Context->Brains().Add(brain, QuestId::Parse("Quest.Tutorial.Gather"));
        return brain;
    }
    // Raises the statistic that the Wood condition counts. It only adds, so the totals in a test
    // are the sum of its calls.
    void Deliver(double quantity) {
        Statistics->Increment(StatisticsId::Parse("Resource.Wood.Block.Delivered"), quantity);
    }
    double Read(Entity brain, const std::string& name) { return FsmExtensions::GetVariable<double>(brain, name); }

    // Its World holds the entities that the player lookup and the entity searches are meant to
    // find.
    std::shared_ptr<GameContext> Game =
        std::make_shared<GameContext>(std::vector<std::shared_ptr<GameContext::Listener>>{});
};

// Progress is the total minus a baseline. Since keeps its own baseline, Total uses none, and
// FromBase takes it from another variable.
TEST_F(QuestValuesTest, ProgressCountsFromItsFirstReadUpToTheDemand) {
    // Delivered before the first read, so this 4 becomes the baseline of Since and never counts as
    // its progress.
    Deliver(4);
    const Entity brain = Brain(Json::array({
        Variable("Since", "QuestStatisticsBlackboardVariableValue", {{"conditionId", "Wood"}}),
        Variable("Total", "QuestStatisticsBlackboardVariableValue", {{"conditionId", "Wood"}, {"currentValue", true}}),
        Variable("Base", "DoubleBlackboardVariableValue"),
        Variable("FromBase", "QuestStatisticsBlackboardVariableValue", {{"conditionId", "Wood"}, {"variable", "Base"}}),
    }));
    // This read has a side effect: it fixes the baseline at 4. After the next delivery the total
    // is 7, so Since gives 3 and Total gives 7. Reading later would move the baseline.
    EXPECT_EQ(Read(brain, "Since"), 0.0) << "first read stores the total";
    Deliver(3);
    EXPECT_EQ(Read(brain, "Since"), 3.0);
    EXPECT_EQ(Read(brain, "Total"), 7.0);
    Deliver(5);
    // 12 - 4 = 8. The demand of 10 limits the result and not the total: capping the total first
    // would give 10 - 4 = 6.
    EXPECT_EQ(Read(brain, "Since"), 8.0);
    EXPECT_EQ(Read(brain, "Total"), 10.0) << "12 capped at 10";

    // A baseline variable never written reads 0 and stores nothing.
    EXPECT_EQ(Read(brain, "FromBase"), 0.0);
    double stored = 0;
    // Looks at the blackboard directly, since only that tells a variable never written from one
    // holding 0.
    EXPECT_FALSE(BlackboardOf(brain).TryGetValue("Base", stored));
    // With the baseline at 11 and the total at 12, the progress is 1.
    FsmExtensions::SetVariable<double>(brain, "Base", 11.0);
    EXPECT_EQ(Read(brain, "FromBase"), 1.0);

    // Writing resets the baseline; a total below it is negative.
    FsmExtensions::SetVariable<double>(brain, "Since", 15.0);
    EXPECT_EQ(Read(brain, "Since"), -3.0);
}

// The demand and the statistics key of a condition can be read as variables. An unknown condition
// doesn't stop the brain from being made; the error comes at the read.
TEST_F(QuestValuesTest, ConditionDataAndMissingConditions) {
    const Entity brain = Brain(Json::array({
        Variable("Wood", "GetQuestConditionBlackboardVariableValue"),
        Variable("StoneDemand", "GetQuestConditionBlackboardVariableValue", {{"conditionId", "Stone"}}),
        Variable("StoneKey", "GetQuestConditionKeyBlackboardVariableValue", {{"conditionId", "Stone"}}),
        Variable("Missing", "QuestStatisticsBlackboardVariableValue", {{"conditionId", "Iron"}}),
        Variable("MissingDemand", "GetQuestConditionBlackboardVariableValue", {{"conditionId", "Iron"}}),
    }));
    EXPECT_EQ(Read(brain, "Wood"), 10.0) << "an empty condition id is the variable's name";
    EXPECT_EQ(Read(brain, "StoneDemand"), 5.0);
    EXPECT_EQ(FsmExtensions::GetVariable<std::string>(brain, "StoneKey"), "Resource.Stone.Block");
    // As text, the demand is shown with two decimals.
    EXPECT_EQ(FsmResources::GetVariables(brain).at("StoneDemand").Value->ToString(brain, "StoneDemand"), "5.00");
    try {
        Read(brain, "Missing");
        FAIL();
    } catch (const std::out_of_range& e) {
        // The progress variable reports both the condition and its own name, while the demand
        // variable below reports only the condition id. Both texts are compared in full.
        EXPECT_STREQ(e.what(), "Cannot get condition with 'Iron' for 'Missing' variable!");
    }
    try {
        Read(brain, "MissingDemand");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot get condition with id 'Iron'!");
    }
    // The demand belongs to the quest's data, so writing to the variable must fail.
    EXPECT_THROW(FsmExtensions::SetVariable<double>(brain, "Wood", 1.0), std::exception);
}

// The result is the statistics progress plus the quantity in the first bag cell holding the item.
// Later cells with the same item are not added.
TEST_F(QuestValuesTest, GatherAddsTheFirstBagCellOfTheItem) {
    const Json variables = Json::array({
        Variable("ItemId", "StringBlackboardVariableValue", {{"startValue", "Resource.Wood.Block"}}),
        Variable("Gathered", "QuestGatherBlackboardVariableValue",
                 {{"conditionId", "Wood"}, {"currentValue", true}, {"item", "ItemId"}}),
    });
    const Entity brain = Brain(variables);
    Deliver(2);
    EXPECT_EQ(Read(brain, "Gathered"), 2.0) << "no player: the statistics part";

    const ContainerHandle bag = InventoryContainer::Create(3, 100, Cells);
    Ecs::World& game = Game->World;
    // The bag counts because its handle sits on the entity marked as controlled by the player.
    game.Create(ControlledByPlayer{}, bag);
    auto& cells = GameResources::Containers().Get(bag).Value->Cells;
    // Another item comes first and Wood lies in two cells, so the result shows which cell is
    // picked: 2 delivered + 3 from the second cell = 5. Adding both Wood cells would give 14.
    cells[0]->Set(InstanceFactory.Create(Stone, 4));
    cells[1]->Set(InstanceFactory.Create(Wood, 3));
    cells[2]->Set(InstanceFactory.Create(Wood, 9));
    EXPECT_EQ(Read(brain, "Gathered"), 5.0);
    // The total is now 22, capped at 10, and the 3 from the bag come on top.
    Deliver(20);
    EXPECT_EQ(Read(brain, "Gathered"), 13.0) << "the demand caps the statistics part only";
    // The container sits in a registry shared through GameResources and doesn't go away with the
    // test's world, so it is removed by hand.
    GameResources::Containers().Remove(bag);
}

// The structure search stores what it finds and then keeps answering with it, even after the
// entity is destroyed, so a reader has to check that the entity still exists. The prefab search
// stores nothing and follows the world.
TEST_F(QuestValuesTest, EntitySearchesAndTheirStore) {
    Ecs::World& game = Game->World;
    const Json variables = Json::array({
        Variable("ByPrefab", "FindEntityByPrefabNameVariableBlackboardVariableValue",
                 {{"target", "Structure.Elder.0"}}),
        Variable("House", "FindStructureBlackboardVariableValue", {{"target", "Manufacture.House"}}),
        Variable("Forest", "FindGameEntityByTagBlackboardVariableValue", {{"target", "Trigger.Forest"}}),
        Variable("Id", "StringBlackboardVariableValue", {{"startValue", "Manufacture.House"}}),
        Variable("ByVariable", "GetStructureBlackboardVariableValue", {{"target", "Id"}}),
        Variable("Mine", "ThisQuestStructureBlackboardVariableValue"),
    });
    const Entity brain = Brain(variables);
    const auto read = [&](const char* name) { return FsmExtensions::GetVariable<Entity>(brain, name); };
    // A miss must not be stored, or the next read would still give Null after the house is
    // created.
    EXPECT_EQ(read("House"), Entity::Null) << "nothing yet, nothing stored";
    const Entity house = game.Create(StructureId::Create("Manufacture", "House"));
    EXPECT_EQ(read("House"), house);
    // The same house, but here target names the variable Id, whose text is the structure id.
    EXPECT_EQ(read("ByVariable"), house);
    game.Destroy(house);
    EXPECT_EQ(read("House"), house) << "a stored entity is answered unchanged";

    const Entity elder = game.Create(Prefab("Structure.Elder.0"));
    EXPECT_EQ(read("ByPrefab"), elder);
    game.Destroy(elder);
    EXPECT_EQ(read("ByPrefab"), Entity::Null) << "searches again on every read";

    const Entity forest = game.Create(Ecs::Input::Tag{"Trigger.Forest"});
    EXPECT_EQ(read("Forest"), forest);

    // The matching structure exists before the failing read, so the exception can only come from
    // the brain lacking a StructureId. Once that is added, the same variable finds the well.
    const Entity well = game.Create(StructureId::Create("Manufacture", "Stone"));
    EXPECT_THROW(read("Mine"), std::exception) << "the brain has no structure";
    Context->Brains().Add(brain, StructureId::Create("Manufacture", "Stone"));
    EXPECT_EQ(read("Mine"), well);
}

// The caches are keyed by squared distance, so the radius has to be squared for the comparison:
// 2.5 gives 6.25, which lets in the enemy at 4 and keeps out the resource at 9.
TEST_F(QuestValuesTest, NearestValuesReadTheCachesWithinTheRadius) {
    Ecs::World& game = Game->World;
    // Both entities have the same default position, so the distances come from the cache keys
    // alone.
    const Entity near = game.Create(Position());
    const Entity far = game.Create(Position());
    // The caches are shared through GameResources, so entries left from elsewhere could be nearer
    // than the ones added here.
    GameResources::EnemiesCache().Clear();
    GameResources::EnemiesCache().Add(4.0f, near);
    GameResources::EnemiesCache().Add(100.0f, far);
    GameResources::ResourcesCache().Clear();
    GameResources::ResourcesCache().Add(9.0f, far);
    const Entity brain = Brain(Json::array({
        Variable("Radius", "FloatBlackboardVariableValue", {{"startValue", 2.5}}),
        Variable("Enemy", "NearestEnemyBlackboardVariableValue", {{"radius", "Radius"}}),
        Variable("Resource", "NearestStaticResourceBlackboardVariableValue", {{"radius", "Radius"}}),
    }));
    const auto read = [&](const char* name) { return FsmExtensions::GetVariable<Ecs::EntityReference>(brain, name); };
    EXPECT_EQ(read("Enemy").Entity, near);
    EXPECT_EQ(read("Resource"), Ecs::EntityReference::Null) << "3 away, the radius is 2.5";
    // The radius is read again each time, and the limit is inclusive: 3 squared is 9, equal to the
    // key of the resource.
    FsmExtensions::SetVariable<float>(brain, "Radius", 3.0f);
    EXPECT_EQ(read("Resource").Entity, far);
    // A successful search also leaves its result here, in this case the resource just found.
    EXPECT_EQ(DebugFsmBehaviour::Reference().Entity, far);
    // The other enemy has key 100, so it is 10 away and outside the radius of 3. With the near one
    // dead, no candidate remains.
    game.Add(near, Dead{});
    EXPECT_EQ(read("Enemy"), Ecs::EntityReference::Null) << "a dead enemy is passed over";
}

}  // namespace
}  // namespace QuestTest
