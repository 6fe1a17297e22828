/*
 * Checks the two factories that complete a spawned entity and clean up after it. The fixture holds
 * one spawner with a record of three templates, and a database with one agent and one block. On
 * spawning, the agent factory copies the agent's values onto the entity, and the resource factory
 * finds its block and item. On despawning, the resource factory puts the child back into the
 * spawner's queue by its cooldown and may leave remains. Spawning is a task, so the tests run it
 * to its end on the player loop.
 */
#include <memory>

#include <gtest/gtest.h>

#include "game/player/ResourceStages.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/player/SpawnerPostFactories.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace {

using namespace Ecs::Game;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    // All parts of the ids made in these tests come from this list.
    std::vector<std::string> _words{"None", "Agent", "Boar", "Block", "Oak", "Resource", "Wood", "Birch"};
};

class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.1f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    float Now = 100.0f;
};

// The spawner is created already complete and with one queued entry, so tests can see both the
// order of the queue and what a despawn does to the waiting spawner.
class PostFactoryTest : public ::testing::Test {
protected:
    PostFactoryTest() : game(Ecs::World::Create()) {
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.Health = 40.0;
        boar.Speed = 1.5f;
        boar.SpeedVigilant = 2.5f;
        boar.SpeedPursuit = 3.5f;
        boar.AttackPower = 6.0;
        boar.AttackDuration = 0.8f;
        boar.AttackRadius = 1.2f;
        database.Agents.push_back(boar);
        Block oak;
        oak.Id = BlockId::Create("Block", "Oak");
        // The block lists one item, wood, which a spawned oak is expected to receive as its own.
        BlockResource wood;
        wood.Id = ItemId::Create("Resource", "Wood");
        oak.Resources.push_back(wood);
        database.Blocks.push_back(oak);

        Spawner record;
        // The third value is the cooldown in seconds before a removed child may return: 30 for an
        // oak, 45 for a boar. The birch's -1 means it does not come back by time.
        record.Entries = {{Prefab("Resource.Oak"), AgentId{}, 30.0f, 2},
                          {Prefab("Resource.Birch"), AgentId{}, -1.0f, 1},
                          {Prefab("Agent.Boar"), boar.Id, 45.0f, 1}};
        // Child 2 is already waiting for 110 s, which gives newly queued children something to be
        // ordered against.
        SpawnQueue queue;
        *queue.Reference = {SpawnEntry{Prefab("Resource.Oak"), SceneUid{120, 2}, 110.0f}};
        spawner = game.Create(record, queue, SceneUid{120, 0}, Countdown{}, CountdownComplete{});
    }
    ~PostFactoryTest() override { Ecs::World::Destroy(game); }
    // Makes an entity as the spawner would, with the reference back to it and a child number;
    // despawning needs both to queue it again.
    Ecs::Entity Child(const char* prefab, std::uint16_t child) {
        return game.Create(Prefab(prefab), Position(), Angle(), Ecs::EntityReference(game.Reference(spawner)),
                           SceneUid{120, child});
    }
    AArchBehaviour& Behaviour() { return scenes.CreateGameObject("Instance").AddComponent<ArchBehaviour>(); }
    // An exception thrown inside the task comes out of this call, which the test with an unknown
    // agent relies on.
    void Run(Platform::Task<> task) { loop.RunUntilComplete(task, 5); }
    const std::vector<SpawnEntry>& Queue() { return *game.Get<SpawnQueue>(spawner).Reference; }

    Words words;
    GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    // Declared ahead of the two factories built over it. The fixture's constructor adds the
    // records after that, so the factories look them up when they spawn.
    GameDatabase database;
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    AgentSpawnerPostFactory agents{database};
    ResourceSpawnerPostFactory resources{clock, database};
    Ecs::World& game;
    Ecs::Entity spawner;
};

TEST_F(PostFactoryTest, AnAgentGetsItsRecordsValuesAndATransformItGivesBack) {
    const Ecs::Entity boar = Child("Agent.Boar", 4);
    game.Add(boar, AgentId::Create("Agent", "Boar"));
    const Ecs::Entity oak = Child("Resource.Oak", 1);
    game.Add(oak, StaticResource{0});
    EXPECT_TRUE(agents.Accepts(game, boar));
    EXPECT_FALSE(agents.Accepts(game, oak));
    // The resource factory accepts agents too, because queueing a removed child again applies to
    // both kinds.
    EXPECT_TRUE(resources.Accepts(game, boar));
    EXPECT_TRUE(resources.Accepts(game, oak));

    // The pool of transforms is shared, so the test compares with the count before and not with a
    // fixed number.
    const int transforms = GameResources::Transforms().Count();
    Run(agents.Spawn(game, boar, Behaviour()));
    EXPECT_EQ(game.Get<Health>(boar).Amount, 40.0);
    EXPECT_EQ(game.Get<Health>(boar).Maximum, 40.0);
    EXPECT_TRUE(game.Get<Alive>(boar).IsYes);
    EXPECT_TRUE(game.Has<Catchable>(boar));
    EXPECT_EQ(game.Get<SpeedParamters>(boar).Pursuit, 3.5f);
    EXPECT_EQ(game.Get<AttackParameters>(boar).Radius, 1.2f);
    // A countdown of zero that is already complete lets a new agent act without waiting.
    EXPECT_TRUE(game.Has<CountdownComplete>(boar));
    EXPECT_EQ(game.Get<Countdown>(boar).Duration, 0.0f);
    EXPECT_EQ(GameResources::Transforms().Count(), transforms + 1);

    // Gives back the pooled transform: without this the slot would stay taken after the instance
    // is gone.
    agents.Despawn(game, boar);
    EXPECT_FALSE(game.Has<TransformHandle>(boar));
    EXPECT_EQ(GameResources::Transforms().Count(), transforms);
    EXPECT_TRUE(game.Has<Health>(boar)) << "the rest stays until the entity goes";

    // The id is valid but no agent record has it, and spawning must fail instead of leaving an
    // agent without values.
    const Ecs::Entity unknown = Child("Agent.Boar", 4);
    game.Add(unknown, AgentId::Create("Agent", "None"));
    EXPECT_THROW(Run(agents.Spawn(game, unknown, Behaviour())), std::exception);
}

// The oak is removed at 100 s with a cooldown of 30 s, so it is due at 130 s and goes behind child
// 2, due at 110 s.
TEST_F(PostFactoryTest, ARemovedChildIsQueuedAgainByItsCooldownInTimeOrder) {
    const Ecs::Entity oak = Child("Resource.Oak", 1);
    clock->Now = 100.0f;
    resources.Despawn(game, oak);
    ASSERT_EQ(Queue().size(), 2u);
    // Due at 130 s: after the entry due at 110 s.
    EXPECT_EQ(Queue()[1], (SpawnEntry{Prefab("Resource.Oak"), SceneUid{120, 1}, 0}));
    // Checked separately, because comparing entries ignores their time.
    EXPECT_EQ(Queue()[1].Timestamp, 130.0f);
    EXPECT_FALSE(game.Has<CountdownComplete>(spawner)) << "the waiting spawner looks again next frame";

    // A child that never returns by time is still queued, and it goes to the front, ahead of the
    // timed entries.
    resources.Despawn(game, Child("Resource.Birch", 3));
    ASSERT_EQ(Queue().size(), 3u);
    EXPECT_EQ(Queue()[0].Uid, (SceneUid{120, 3}));
    EXPECT_EQ(Queue()[0].Timestamp, SpawnEntry::Never);

    // Not from a spawner, or a template the spawner's record lacks.
    const Ecs::Entity placed = game.Create(Prefab("Resource.Oak"), SceneUid{180, 0});
    resources.Despawn(game, placed);
    EXPECT_EQ(Queue().size(), 3u);
    // Written as a try block because the text of the error is checked as well; the message must
    // name the template the record lacks.
    try {
        resources.Despawn(game, Child("Resource.Pine", 5));
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Entry with id 'Resource.Pine' was not found!");
    }
}

TEST_F(PostFactoryTest, AResourceTakesItsBlockAndFirstItemFromItsAnimationUnlessItHasABlock) {
    auto& animation = scenes.CreateGameObject("Oak").AddComponent<BlockAnimationBehaviour>();
    BlockAnimation stage;
    stage.Block = BlockId::Create("Block", "Oak");
    animation.Animations.push_back(stage);
    // Marks the animation as played, and the tree below is moved on by one stage, so the resets
    // checked later cannot pass by default.
    animation.IsPlayed = true;
    auto& tree = animation.GetGameObject().AddComponent<TreeBehaviour>();
    tree._stage._animations.resize(2);
    // Hides the fixture's loop inside this test and drives the tree's tweens; Run still uses the
    // fixture's.
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    tree.Play(nullptr);
    const Ecs::Entity oak = Child("Resource.Oak", 1);
    game.Add(oak, StaticResource{0});
    game.Add(oak, GameResources::BlockAnimations().Add(
                      BlockAnimationSlot{Platform::Weak<Platform::Behaviour>::From(&animation)}));
    Run(resources.Spawn(game, oak, Behaviour()));
    EXPECT_EQ(game.Get<BlockId>(oak), BlockId::Create("Block", "Oak"));
    // The item comes by two steps: the animation's first stage names the block, and the block's
    // record gives its first resource.
    EXPECT_EQ(game.Get<ItemId>(oak), ItemId::Create("Resource", "Wood"));
    EXPECT_FALSE(animation.IsPlayed) << "a reused instance starts from its first stage";
    EXPECT_EQ(tree.Next(), 0) << "and so does its tree";

    const Ecs::Entity placed = Child("Resource.Oak", 2);
    game.Add(placed, StaticResource{0});
    // The entity brings its own block and the same animation. The factory must keep that block and
    // add no item, although the animation would lead to oak and wood.
    game.Add(placed, BlockId::Create("Block", "None"));
    game.Add(placed, game.Get<BlockAnimationHandle>(oak));
    Run(resources.Spawn(game, placed, Behaviour()));
    EXPECT_EQ(game.Get<BlockId>(placed), BlockId::Create("Block", "None"));
    EXPECT_FALSE(game.Has<ItemId>(placed));
}

}  // namespace

namespace {

// A spent oak leaves a stump where it stood, and only the spawn that left it takes it away again; an
// agent's body and a resource without remains of its own leave nothing.
TEST_F(PostFactoryTest, ASpentOakLeavesAStumpItsRespawnTakesAway) {
    Ecs::QueryDescription remainsQuery;
    remainsQuery.WithAll<Remains>();
    // Runs the query afresh at each use, so it shows the remains as they are at that moment.
    const auto remains = [&] {
        std::vector<Ecs::Entity> found;
        game.GetEntities(remainsQuery, found);
        return found;
    };
    // The boar is an agent and the birch a resource with no remains, so the two cover the
    // different reasons for leaving nothing.
    const Ecs::Entity boar = Child("Agent.Boar", 4);
    game.Add(boar, AgentId::Create("Agent", "Boar"));
    resources.Despawn(game, boar);
    const Ecs::Entity birch = Child("Resource.Birch", 3);
    game.Add(birch, StaticResource{0});
    resources.Despawn(game, birch);
    EXPECT_TRUE(remains().empty());

    const Ecs::Entity oak = Child("Resource.Oak", 1);
    game.Add(oak, StaticResource{0});
    // Uses a place and a turn unlike the defaults, so that finding them on the stump proves they
    // were copied from the oak.
    game.Set(oak, Position(Platform::Vector3{4.0f, 1.0f, 7.0f}));
    game.Set(oak, Angle(90.0f));
    resources.Despawn(game, oak);
    ASSERT_EQ(remains().size(), 1u);
    const Ecs::Entity stump = remains().front();
    EXPECT_EQ(game.Get<Prefab>(stump).Id, "Remains.Stump");
    EXPECT_EQ(game.Get<Position>(stump).Vector, (Platform::Vector3{4.0f, 1.0f, 7.0f}));
    EXPECT_EQ(game.Get<Angle>(stump), Angle(90.0f));
    EXPECT_FALSE(game.Has<Ecs::EntityReference>(stump) || game.Has<SceneUid>(stump)) << "not a child to save";
    EXPECT_FALSE(resources.Accepts(game, stump)) << "its removal queues nothing";

    SpawnerFeature feature{clock};
    // The stump has no uid of its own, yet it is matched by the uid of the child that left it.
    // Child 2 belongs to the same spawner and must leave child 1's stump alone.
    feature.ClearRemains(game, spawner, SceneUid{120, 2});
    EXPECT_FALSE(game.Has<Dead>(stump)) << "another oak of the spawner";
    feature.ClearRemains(game, spawner, SceneUid{120, 1});
    // The stump is marked dead here and not destroyed on the spot, so the entity can still be
    // read.
    EXPECT_TRUE(game.Has<Dead>(stump));
}

}  // namespace
