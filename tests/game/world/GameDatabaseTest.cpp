// Lookups of the game database: the first equal record, the exact message of each missing kind, the
// Try/Has forms, the spawner queries and the agent parameters.

#include <functional>

#include <gtest/gtest.h>

#include "WorldTestSupport.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "game/world/GameDatabase.hpp"

using namespace Ecs::Game;

namespace {

// Builds a small database in memory before each test and queries it directly, with no scene or
// game context. Ids are made from words, so the id factories are a member that exists before the
// first record is filled in. The stored data is chosen so that a wrong match shows: duplicates
// differ in one value, and some searched ids are only a prefix of a stored one. Failed lookups
// fall into three groups that callers must tell apart: a thrown error with a fixed text, a false
// result with a null pointer, and a plain zero count.
class GameDatabaseTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the factories are ready when the first
    // Create call needs its words.
    GameDatabaseTest() {
        Tolvar::Hoardwell::Item wood;
        wood.Id = ItemId::Create("Item", "Wood");
        wood.Weight = 1.0f;
        Db.Items.push_back(wood);
        Tool axe;
        axe.Id = ItemId::Create("Tool", "Axe", "0");
        Db.Tools.push_back(axe);
        Spawner forest;
        forest.Id = SpawnerId::Create("Spawner", "Forest");
        // This entry and the last one share prefab and agent but differ in cooldown and quantity.
        // A lookup by prefab must therefore give 45 and not 10, while a sum over the agent must
        // take both, 2 + 3 = 5.
        forest.Entries.push_back({Prefab("Agent.Boar"), AgentId::Create("Agent", "Boar"), 45.0f, 2});
        // Carries no agent but still has a quantity, so a count for None has something to find.
        forest.Entries.push_back({Prefab("Resource.Oak"), AgentId::None(), 60.0f, 8});
        forest.Entries.push_back({Prefab("Agent.Boar"), AgentId::Create("Agent", "Boar"), 10.0f, 3});
        Db.Spawners.push_back(forest);
        Manufacture house;
        house.Id = ManufactureId::Create("Manufacture", "House");
        Db.Manufactures.push_back(house);
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.Health = 30;
        boar.Speed = 1.1f;
        boar.Defense = 1;
        // push_back stores a copy, so raising Health on the local variable afterwards leaves the
        // stored 30 as it is.
        Db.Agents.push_back(boar);
        boar.Health = 99;  // a second record with the same id is never reached
        Db.Agents.push_back(boar);
    }

    // Declared ahead of the database, so it is built first and destroyed last.
    WorldTest::Factories Factories;
    GameDatabase Db;
};

// One row of the table below. The name appears in the trace of a failing row, the function hides
// which id type the lookup takes, and the message is compared as a whole string.
struct MissingCase {
    const char* Name;
    std::function<void(const GameDatabase&)> Lookup;
    const char* Message;
};

// The texts differ in punctuation, and the character message has two spaces before the quoted id.
// Making them uniform in the database code would fail this test.
TEST_F(GameDatabaseTest, EachMissingKindThrowsItsOwnMessage) {
    // The rows miss in different ways. "Spawner" is only the first word of the stored
    // "Spawner.Forest", "Tool.Axe.1" differs from the stored axe in its last word, and
    // "Manufacture.House" exists as a manufacture but not as a structure or a quest queue. So a
    // lookup needs the full id and searches only its own kind.
    const MissingCase cases[] = {
        {"GetItem", [](auto& db) { db.GetItem(ItemId::Create("Shaman")); }, "Item with id 'Shaman' not found."},
        {"Get", [](auto& db) { db.Get(ItemId::Create("Shaman")); }, "Item with id 'Shaman' not found."},
        {"GetBlock", [](auto& db) { db.GetBlock(BlockId::Create("Block", "Oak")); },
         "Block with id 'Block.Oak' not found"},
        {"GetCharacter", [](auto& db) { db.GetCharacter(CharacterId::Create("Character", "Player")); },
         "Character with id  'Character.Player' not found!"},
        {"GetTool", [](auto& db) { db.GetTool(ItemId::Create("Tool", "Axe", "1")); },
         "Tool with id 'Tool.Axe.1' not found!"},
        {"GetUpgrade", [](auto& db) { db.GetUpgrade(UpgradeId::Create("Upgrade", "Speed")); },
         "Upgrade with id 'Upgrade.Speed' not found!"},
        {"GetSpawner", [](auto& db) { db.GetSpawner(SpawnerId::Create("Spawner")); },
         "Spawner with id 'Spawner' not found!"},
        {"GetStructure", [](auto& db) { db.GetStructure(StructureId::Create("Manufacture", "House")); },
         "Structure with id 'Manufacture.House' not found."},
        {"GetAgent", [](auto& db) { db.GetAgent(AgentId::Create("Agent", "Shaman")); },
         "Agent with id 'Agent.Shaman' not found."},
        {"GetManufacture", [](auto& db) { db.GetManufacture(ManufactureId::Create("Manufacture")); },
         "Manufacture with id 'Manufacture' not found."},
        {"GetQuest", [](auto& db) { db.GetQuest(QuestId::Create("Quest", "Tutorial", "Walk")); },
         "Quest with id 'Quest.Tutorial.Walk' not found."},
        {"GetQuestQueue", [](auto& db) { db.GetQuestQueue(QuestQueueId::Create("Manufacture", "House")); },
         "QuestQueue with id 'Manufacture.House' not found."},
        {"Spawner.Get", [](auto& db) { db.Spawners[0].Get(Prefab("Resource.Rock")); },
         "Entry with id 'Resource.Rock' was not found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Lookup(Db);
            // Records the failure without leaving the loop, so the remaining rows are still
            // checked.
            ADD_FAILURE() << "expected a throw";
        } catch (const Tolvar::Database::KeyNotFoundException& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST_F(GameDatabaseTest, LookupsReturnTheFirstEqualRecordAndSpawnersAsCopies) {
    EXPECT_DOUBLE_EQ(Db.GetAgent(AgentId::Create("Agent", "Boar")).Health, 30.0);
    EXPECT_FLOAT_EQ(Db.GetItem(ItemId::Create("Item", "Wood")).Weight, 1.0f);
    // GetSpawner's result is held by value, so clearing its entries must leave the three stored
    // ones alone.
    Spawner copy = Db.GetSpawner(SpawnerId::Create("Spawner", "Forest"));
    copy.Entries.clear();
    EXPECT_EQ(Db.Spawners[0].Entries.size(), 3u);
    EXPECT_TRUE(Db.HasSpawner(SpawnerId::Create("Spawner", "Forest")));
    EXPECT_FALSE(Db.HasSpawner(SpawnerId::Create("Spawner")));
    // Only the wood item is counted, although a tool, a manufacture, a spawner and two agents are
    // stored as well.
    EXPECT_EQ(Db.All().size(), 1u);
    // Comparing addresses shows that the caller gets the member itself and not a copy of it.
    EXPECT_EQ(&Db.IdParts(), &Db.Identifiers);
}

TEST_F(GameDatabaseTest, TryGetManufactureReportsAbsenceAndTheItemTryFormsWereNeverBuilt) {
    const Manufacture* found = nullptr;
    EXPECT_TRUE(Db.TryGetManufacture(ManufactureId::Create("Manufacture", "House"), found));
    // The result points into the vector of manufactures, so it stays valid only until that vector
    // reallocates or drops the record.
    EXPECT_EQ(found, &Db.Manufactures[0]);
    EXPECT_FALSE(Db.TryGetManufacture(ManufactureId::Create("Manufacture"), found));
    // A failed lookup overwrites the pointer from the successful call before it, so no stale
    // record is left in the caller's hands.
    EXPECT_EQ(found, nullptr);
    const Tolvar::Hoardwell::Item* item = nullptr;
    const ItemId wood = ItemId::Create("Item", "Wood");
    // The wood item is stored, so the throw does not depend on the record being absent.
    EXPECT_THROW(Db.TryGet(wood, item), Tolvar::TweenEditor::NotImplementedException);
    EXPECT_THROW(Db.Has(wood), Tolvar::TweenEditor::NotImplementedException);
}

TEST_F(GameDatabaseTest, SpawnerQueriesFindTheFirstEntryAndSumAnAgentsQuantities) {
    const Spawner& forest = Db.Spawners[0];
    const AgentId boar = AgentId::Create("Agent", "Boar");
    EXPECT_FLOAT_EQ(forest.Get(Prefab("Agent.Boar")).Cooldown, 45.0f);
    EXPECT_TRUE(forest.Has(boar));
    EXPECT_FALSE(forest.Has(AgentId::Create("Agent", "Shaman")));
    EXPECT_EQ(forest.Count(boar), 5);
    // None is matched like any other agent id: only the oak entry has it, which gives 8.
    EXPECT_EQ(forest.Count(AgentId::None()), 8);
    // An agent without entries counts as 0, whereas Get throws for a prefab without one.
    EXPECT_EQ(forest.Count(AgentId::Create("Agent", "Shaman")), 0);
}

TEST_F(GameDatabaseTest, AgentParametersWidenTheirFieldAndRejectUnknownOnes) {
    const Agent& boar = Db.Agents[0];
    EXPECT_DOUBLE_EQ(boar.GetParameter(EAgentParameter::Health), 30.0);
    EXPECT_DOUBLE_EQ(boar.GetParameter(EAgentParameter::Defense), 1.0);
    // The field is a float, and widening 1.1f gives about 1.10000002. Comparing with the double
    // literal 1.1 would fail, so the expected value takes the same path.
    EXPECT_DOUBLE_EQ(boar.GetParameter(EAgentParameter::Speed), static_cast<double>(1.1f));
    EXPECT_EQ(boar.ToString(), "DB.Agent[Agent.Boar]");
    try {
        // The cast produces a value that GetParameter does not accept. The error must carry both
        // the parameter's name and the rejected number as text.
        boar.GetParameter(static_cast<EAgentParameter>(15));
        FAIL() << "expected a throw";
    } catch (const Tolvar::Extensions::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "parameter");
        EXPECT_EQ(error.ActualValue(), "15");
    }
}

}  // namespace
