// The agent records cached per state-machine brain and the animation-curve handles of GameResources.

#include "SceneFixture.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameResources.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;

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

TEST_F(GameResourcesTest, ABrainsAgentIsLookedUpOnceUntilTheBrainIsForgotten) {
    const Ecs::Entity agent = game.Create(AgentId::Create("Agent", "Boar"));
    bool added = false;
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 1.5f);
    EXPECT_TRUE(added);
    // The record is kept: a changed id is not seen while the brain lives.
    game.Set(agent, AgentId::Create("Agent", "Shaman"));
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 1.5f);
    EXPECT_FALSE(added);

    // A new brain with the same id after the old one went looks the record up again.
    GameResources::ForgetBrainAgent(7);
    EXPECT_FALSE(GameResources::HasBrainAgent(7));
    EXPECT_EQ(GameResources::GetParameter(7, game, agent, database, EAgentParameter::Speed, added), 0.75f);
    EXPECT_TRUE(added);

    // An agent without an AgentId caches nothing.
    const Ecs::Entity plain = game.Create(SceneUid{});
    EXPECT_THROW(GameResources::GetParameter(8, game, plain, database, EAgentParameter::Speed, added),
                 Ecs::MissingComponentException);
    EXPECT_FALSE(GameResources::HasBrainAgent(8));
}

TEST_F(GameResourcesTest, AnAnimationCurveIsReachedThroughItsHandle) {
    auto curve = std::make_shared<const Platform::Tweening::AnimationCurve>(
        Platform::Tweening::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    const Ecs::Entity area = game.Create(GameResources::AnimationCurves.Add(AnimationCurveSlot{curve}));
    EXPECT_EQ(&GameResources::GetAnimationCurve(game, area), curve.get());
    EXPECT_EQ(GameResources::GetAnimationCurve(game, area).Evaluate(0.5f), 1.0f);
    const Ecs::Entity empty = game.Create(GameResources::AnimationCurves.Add(AnimationCurveSlot{}));
    EXPECT_THROW(GameResources::GetAnimationCurve(game, empty), Platform::MissingReferenceError);
}

}  // namespace
}  // namespace WorldTest
