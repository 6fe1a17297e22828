// The agent records cached per state-machine brain, the animation-curve handles of GameResources and
// handles whose entry is gone.

#include "SceneFixture.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Platform::Render::NavMeshObstacle;

// Removes `stale`'s entry, then adds `value` until a new entry lands in the freed slot (freed slots are
// reused oldest first, and earlier tests leave freed slots behind).
template <class T>
Ecs::Handle<T> RemoveAndReuse(Ecs::HandleTable<T>& table, Ecs::Handle<T> stale, const T& value) {
    // The slot must be freed first, since an occupied one is not handed out again.
    table.Remove(stale);
    // The bound turns a slot that never returns into a test failure, where an open loop would
    // hang. With three older free slots, the first three additions fill those and the fourth lands
    // in the wanted one. The additions made on the way stay in the table.
    for (int i = 0; i < 4096; ++i) {
        const Ecs::Handle<T> added = table.Add(value);
        // An equal Id means the same slot, not an equal handle: the old handle must still be told
        // apart from the new one.
        if (added.Id == stale.Id) return added;
    }
    // FAIL cannot be used in a function that returns a value, so the failure is recorded and the
    // old handle is returned.
    ADD_FAILURE() << "the slot of " << stale.ToString() << " was never reused";
    return stale;
}

// Holds two agent records with different speeds, 1.5 for the boar and 0.75 for the shaman, so the
// speed read back tells which record answered.
class GameResourcesTest : public SceneFixture {
protected:
    GameResourcesTest() {
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.Speed = 1.5f;
        database.Agents.push_back(boar);
        Agent shaman;
        shaman.Id = AgentId::Create("Agent", "Shaman");
        shaman.Speed = 0.75f;
        database.Agents.push_back(shaman);
    }
    GameDatabase database;
};

// The cache is keyed by the brain's number, here 7, and not by the entity. The added flag is true
// only for a call that stored a new record.
TEST_F(GameResourcesTest, ABrainsAgentIsLookedUpOnceUntilTheBrainIsForgotten) {
    const Ecs::Entity agent = game.Create(AgentId::Create("Agent", "Boar"));
    bool added = false;
    // Exact comparison works because 1.5 and 0.75 have exact binary forms.
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 1.5f);
    EXPECT_TRUE(added);
    // The record is kept: a changed id is not seen while the brain lives.
    game.Set(agent, AgentId::Create("Agent", "Shaman"));
    // The entity now says shaman, whose speed is 0.75, but the stored boar record still answers
    // with 1.5.
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 1.5f);
    EXPECT_FALSE(added);

    // A new brain with the same id after the old one went looks the record up again.
    GameResources::ForgetBrainAgent(7);
    EXPECT_FALSE(GameResources::HasBrainAgent(7));
    // The same number now gives the shaman's 0.75. Without the ForgetBrainAgent call, it would
    // still read the boar's speed.
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 0.75f);
    EXPECT_TRUE(added);

    // An agent without an AgentId caches nothing.
    const Ecs::Entity plain = game.Create(SceneUid{});
    EXPECT_THROW(GameResources::GetParameter(8, game, plain, database, EAgentParameter::Speed, added),
                 Ecs::MissingComponentException);
    // The missing component stops the call before anything is stored under 8, so no half-made
    // record remains for a later call.
    EXPECT_FALSE(GameResources::HasBrainAgent(8));
}

TEST_F(GameResourcesTest, AnAnimationCurveIsReachedThroughItsHandle) {
    // The slot shares ownership of the curve, and the local pointer is kept to compare addresses
    // below.
    auto curve = std::make_shared<const Platform::Tweening::AnimationCurve>(
        Platform::Tweening::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    const Ecs::Entity area = game.Create(GameResources::AnimationCurves().Add(AnimationCurveSlot{curve}));
    EXPECT_EQ(&GameResources::GetAnimationCurve(game, area), curve.get());
    // The line runs from 0 to 2 over the range 0 to 1, so halfway it gives 1.
    EXPECT_EQ(GameResources::GetAnimationCurve(game, area).Evaluate(0.5f), 1.0f);
    // Here the handle is valid and its entry exists, but the entry holds no curve. That is
    // reported with the same error as a handle whose entry has gone.
    const Ecs::Entity empty = game.Create(GameResources::AnimationCurves().Add(AnimationCurveSlot{}));
    EXPECT_THROW(GameResources::GetAnimationCurve(game, empty), Platform::MissingReferenceError);
}

// Gives one entity a handle of each kind, has other entries take over those slots, and then reads
// through the old handles. Both behaviours and both obstacles stay alive throughout, so an absent
// result comes from the handle and not from a destroyed object.
TEST_F(GameResourcesTest, AHandleWhoseEntryWasRemovedReadsAsAbsentAfterItsSlotIsReused) {
    ArchBehaviour& old = MakeBehaviour("Old");
    ArchBehaviour& next = MakeBehaviour("Next");
    auto& oldObstacle = old.GetGameObject().AddComponent<NavMeshObstacle>();
    auto& nextObstacle = next.GetGameObject().AddComponent<NavMeshObstacle>();
    // Each object is built on the ones before it, so this order also makes the factories go before
    // the databases they use.
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    auto curve = std::make_shared<const Platform::Tweening::AnimationCurve>(
        Platform::Tweening::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));

    const Ecs::Entity entity =
        game.Create(GameResources::ArchBehaviours().Add({Platform::Weak<AArchBehaviour>::From(&old)}),
                    InventoryContainer::Create(2, 10, cells),
                    GameResources::NavMeshObstacles().Add({Platform::Weak<NavMeshObstacle>::From(&oldObstacle)}),
                    GameResources::AnimationCurves().Add({curve}),
                    GameResources::Components().Add({Platform::Weak<Platform::Component>::From(&oldObstacle)}));
    // These reads show that the handles work at first; without them, the failures at the end would
    // prove little.
    EXPECT_EQ(&GameResources::GetArchBehaviour(game, entity), &old);
    EXPECT_EQ(GameResources::GetContainer(game, entity).Cells.size(), 2u);
    EXPECT_EQ(GameResources::GetNavMeshObstacle(game, entity), &oldObstacle);
    EXPECT_EQ(GameResources::FindComponent<NavMeshObstacle>(game, entity), &oldObstacle);

    // Every entry goes and its slot takes another object; the entity keeps its old handles.
    const Ecs::Entity reused =
        game.Create(RemoveAndReuse(GameResources::ArchBehaviours(), game.Get<ArchBehaviourHandle>(entity),
                                   {Platform::Weak<AArchBehaviour>::From(&next)}),
                    RemoveAndReuse(GameResources::Containers(), game.Get<ContainerHandle>(entity),
                                   {std::make_shared<InventoryContainer>()}),
                    RemoveAndReuse(GameResources::NavMeshObstacles(), game.Get<NavMeshObstacleHandle>(entity),
                                   {Platform::Weak<NavMeshObstacle>::From(&nextObstacle)}),
                    RemoveAndReuse(GameResources::AnimationCurves(), game.Get<AnimationCurveHandle>(entity), {curve}),
                    RemoveAndReuse(GameResources::Components(), game.Get<ComponentHandle>(entity),
                                   {Platform::Weak<Platform::Component>::From(&nextObstacle)}));
    // The second entity reads the new objects through the same slots, so the slots are occupied
    // when the old handles are tried below.
    EXPECT_EQ(&GameResources::GetArchBehaviour(game, reused), &next);
    EXPECT_EQ(GameResources::GetNavMeshObstacle(game, reused), &nextObstacle);
    EXPECT_EQ(GameResources::FindComponent<NavMeshObstacle>(game, reused), &nextObstacle);

    // Starts out non-null, so the null check after the call shows that the failed lookup wrote to
    // it.
    AArchBehaviour* found = &next;
    EXPECT_FALSE(GameResources::TryGetArchBehaviour(game, entity, found));
    EXPECT_EQ(found, nullptr);
    // From here on the accessors differ in how they report an absent entry: the behaviour,
    // container and curve getters throw, while the obstacle and component getters return null.
    // Callers rely on that split.
    EXPECT_THROW(GameResources::GetArchBehaviour(game, entity), Platform::MissingReferenceError);
    EXPECT_THROW(GameResources::GetContainer(game, entity), Platform::MissingReferenceError);
    EXPECT_EQ(GameResources::GetNavMeshObstacle(game, entity), nullptr);
    // The new entry holds the very same curve, so a getter that looked only at the slot would
    // succeed here. The throw shows that the handle itself is checked.
    EXPECT_THROW(GameResources::GetAnimationCurve(game, entity), Platform::MissingReferenceError);
    EXPECT_EQ(GameResources::FindComponent<NavMeshObstacle>(game, entity), nullptr);
    EXPECT_EQ(GameResources::GetComponent<NavMeshObstacle>(game, entity), nullptr);
}

}  // namespace
}  // namespace WorldTest
