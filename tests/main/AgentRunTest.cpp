// The village's agents in a headless run on the shipped data: with the player at the boar meadow, the
// spawned boars get their brains, walk their area, notice the player and bite.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "platform/di/Scope.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
using namespace Ecs::Game;

std::string StateOf(Ecs::Fsm::FsmContext& fsm, Ecs::Entity brain) {
    const Ecs::Entity state = fsm.GetStateWithId(fsm.Brains().Get<Ecs::Fsm::CurrentState>(brain).Id);
    return fsm.States().Get<Ecs::Fsm::StateName>(state).Value;
}

TEST(AgentRun, BoarsAtTheMeadowGetTheirBrainsWanderNoticeThePlayerAndBite) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    for (int frames = 0; !app.GameInitialized() && frames < 120; ++frames) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    Ecs::World& game = app.GameScope()->Resolve<GameContext>()->World;
    auto fsm = app.GameScope()->Resolve<Ecs::Fsm::FsmContext>();

    // Out of sight of any boar of the meadow (within 9 of (48, 14), seeing 6 far), so they wander first.
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    // The navigation mesh there is built over the first frames; the warp lands once it is.
    const Platform::Vector3 meadow{48.0f, 4.0f, 30.0f};
    for (int i = 0; i < 600 && Platform::Vector3::Distance(game.Get<Position>(player).Vector, meadow) > 1.5f; ++i) {
        GameExtensions::TeleportPlayer(game, player, meadow);
        app.RunFrame();
    }
    ASSERT_LT(Platform::Vector3::Distance(game.Get<Position>(player).Vector, meadow), 1.5f);
    std::vector<Ecs::Entity> boars;
    Ecs::QueryDescription agents;
    agents.WithAll<AgentId, Position, Ecs::EntityReference>();
    for (int i = 0; i < 600 && boars.size() < 3; ++i) {
        app.RunFrame();
        boars.clear();
        game.GetEntities(agents, boars);
        // The camp's shaman may be in view from here too.
        std::erase_if(boars, [&](Ecs::Entity e) {
            return !game.Has<FsmReference>(e) || game.Get<AgentId>(e).ToString() != "Agent.Boar";
        });
    }
    ASSERT_EQ(boars.size(), 3u) << "the meadow's three boars run their machines";

    std::set<std::string> seen;
    const Platform::Vector3 start = game.Get<Position>(boars.front()).Vector;
    float walked = 0.0f;
    for (int i = 0; i < 300; ++i) {
        app.RunFrame();
        for (Ecs::Entity boar : boars) {
            const Ecs::EntityReference brain = game.Get<FsmReference>(boar).Value;
            ASSERT_TRUE(brain.IsAlive());
            ASSERT_TRUE(fsm->Brains().Get<Ecs::Fsm::Active>(brain.Entity).IsTrue) << "no node failed";
            seen.insert(StateOf(*fsm, brain.Entity));
        }
        walked = std::max(walked, Platform::Vector3::Distance(start, game.Get<Position>(boars.front()).Vector));
    }
    EXPECT_TRUE(seen.count("Walk")) << "a boar walks its area";
    EXPECT_GT(walked, 0.5f);

    // In the middle of them: they notice, chase and bite.
    const double before = game.Get<Health>(player).Amount;
    GameExtensions::TeleportPlayer(game, player, game.Get<Position>(boars.front()).Vector + Platform::Vector3{1, 0, 0});
    seen.clear();
    for (int i = 0; i < 600 && game.Get<Health>(player).Amount >= before; ++i) {
        app.RunFrame();
        for (Ecs::Entity boar : boars)
            if (game.IsAlive(boar) && game.Has<FsmReference>(boar))
                seen.insert(StateOf(*fsm, game.Get<FsmReference>(boar).Value.Entity));
    }
    EXPECT_TRUE(seen.count("Chase")) << "a boar chases the player";
    EXPECT_LT(game.Get<Health>(player).Amount, before) << "a bite landed";
    EXPECT_TRUE(game.Has<Vigilant>(boars.front()) || seen.count("Strike"));
}

}  // namespace
