// Player start: the player entity at the first Start marker with its nine components and its scene
// parts, full health and a started sheet, and the follow camera made at the start with the configured
// angle, following the player.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/player/InitializeGameHandler.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/SceneRegistrations.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector3;

// Carries the two parts the handler's result is checked for: a damageable part, from which the
// player gets Alive, and a navigation agent.
constexpr const char* PlayerDocument = R"({"format": "vv-template", "version": 1, "root": {"name": "Player",
    "components": [{"type": "ArchBehaviour", "fields": {"subs": [{"type": "DamageableSub"}]}},
                   {"type": "NavMeshAgent"}]}})";
constexpr const char* CameraDocument = R"({"format": "vv-template", "version": 1, "root": {"name": "Camera",
    "components": [{"type": "VirtualCamera", "fields": {"cameraDistance": 20}}]}})";
// Has the same root name as the real player template but no NavMeshAgent, for the test where the
// load must fail.
constexpr const char* AgentlessDocument = R"({"format": "vv-template", "version": 1, "root": {"name": "Player",
    "components": [{"type": "ArchBehaviour"}]}})";

// Runs the real handler against templates written to a temporary folder, with the real asset
// system and prefab pool in between. The setup goes from files to catalog to asset system to pool,
// and the handler is made last because it takes the pool.
class StartTest : public PlayerTest::SheetFixture {
protected:
    StartTest() {
        std::filesystem::create_directories(folder.Path / "templates");
        std::ofstream(folder.Path / "templates/Player.json") << PlayerDocument;
        std::ofstream(folder.Path / "templates/CameraFollow.json") << CameraDocument;
        std::ofstream(folder.Path / "templates/Agentless.json") << AgentlessDocument;
        // The templates name their components by type string, so the scene, render and navigation
        // types are registered before the asset system receives the registry.
        RegisterSceneObjectComponents(registry);
        Platform::Render::RegisterRenderComponents(registry);
        Platform::Nav::RegisterNavComponents(registry);
        // Each catalog name maps to a path relative to the temporary folder, for example Player to
        // templates/Player.json.
        for (const char* name : {"Player", "CameraFollow", "Agentless"})
            catalog.Add(name, Platform::Assets::AssetKind::Template, std::string("templates/") + name + ".json");
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder.Path}),
                                                                 scenes, registry);
        // Ties asset loading to the same loop that Run drives.
        assets->BindToLoop(loop);
        // Maps the prefab name that is asked for to a template name. They are equal here; a test
        // can point Player at another template by changing the second value.
        records = {{{"Player", "Player"}, {"CameraFollow", "CameraFollow"}, {"Agentless", "Agentless"}}};
        names = std::make_unique<CompoundPrefabProvider>(records);
        // Each provider takes the previous ones by reference, so this one needs names and assets
        // to exist already, and the pool below needs both this and the parent provider.
        instances = std::make_unique<InstancePoolProvider>(*names, *assets);
        parent = std::make_unique<ParentProvider>(scenes);
        pool = std::make_unique<PrefabPool>(*parent, *instances);
        // Set before the handler exists; the first test expects the same angle as the camera's
        // rotation.
        constants.PlayerMovement.CameraAngle = {50, 45, 0};
        auto& main = scenes.CreateGameObject("Main").AddComponent<Platform::Render::Camera>();
        // Marks this as the main camera, which the handler's result is compared with through
        // GameResources::Camera.
        main.isMain = true;
        mainCamera = &main;
        made = std::make_unique<InitializeGameHandler>(game, *pool, *database, initializer, constants);
    }
    InitializeGameHandler& Handler() { return *made; }
    ~StartTest() override {
        // Users go before what they use: the handler, then the pool, then the instance provider,
        // and last the asset system, while the scenes, the registry and the loop are still there.
        made.reset();
        pool.reset();
        instances.reset();
        assets.reset();
    }
    // A marker is only a kind and a position, so markers of different kinds differ in nothing
    // else.
    Ecs::Entity Marker(EPosition kind, Vector3 at) { return game.Create(kind, Position(at)); }
    // Runs the handler to its end; its error, if any, passes through.
    void Run(std::vector<float>* progress = nullptr) {
        // The callback tolerates a null list, so tests that don't care about progress can call Run
        // without one.
        LoadSceneProgress slice([progress](float v) {
            if (progress) progress->push_back(v);
        });
        // Gives the handler the part that starts at 0.25 and is 0.5 long, so its own completion
        // shows up as 0.25 + 0.5 = 0.75 of the whole load.
        slice.SetPart(0.25f, 0.5f);
        auto task = Handler().OnGameSceneLoaded(slice, {});
        loop.RunUntilComplete(task, 50);
    }
    std::vector<Ecs::Entity> Players() {
        // Queries the world anew on each call, so it reflects the state at that moment and is
        // empty before the handler has run.
        Ecs::QueryDescription query;
        query.WithAll<ControlledByPlayer>();
        std::vector<Ecs::Entity> found;
        game.GetEntities(query, found);
        return found;
    }

    TempFolder folder;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    Platform::PlayerLoop loop;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    std::vector<std::vector<PrefabRecord>> records;
    std::unique_ptr<CompoundPrefabProvider> names;
    std::unique_ptr<InstancePoolProvider> instances;
    std::unique_ptr<ParentProvider> parent;
    std::unique_ptr<PrefabPool> pool;
    GameConstants constants;
    PlayerCharacteristics sheet{game, *database};
    // Refers to the sheet above it, so the sheet has to be declared first.
    PlayerCharacteristicsInitializer initializer{sheet, *database};
    // Held by pointer because it can only be built once the constructor has put the pool together,
    // and so that it can be dropped before the pool.
    std::unique_ptr<InitializeGameHandler> made;
    Platform::Render::Camera* mainCamera = nullptr;
};

TEST_F(StartTest, ThePlayerStandsAtTheFirstStartMarkerWithFullHealthAndTheCameraFollowsIt) {
    // Markers of other kinds stand before and after the two Start markers, so picking just any
    // marker would give a wrong position.
    Marker(EPosition::Agent, {1, 0, 1});
    Marker(EPosition::Start, {10, 4, 20});
    Marker(EPosition::Start, {30, 4, 40});
    Marker(EPosition::Cheat, {2, 0, 2});
    const Vector3 start = Handler().GetStartPosition();
    // The one GetEntitiesWith lists first (the world lists an archetype's rows last to first).
    EXPECT_EQ(start, Vector3(30, 4, 40));
    // Draws the two values the handler is about to draw, then seeds again with the same number so
    // that it receives them too. An additional draw in the handler ahead of these two would shift
    // the sequence and break the velocity check.
    Platform::Random::Shared().SetSeed(7);
    const float r1 = Platform::Random::Shared().Value();
    const float r2 = Platform::Random::Shared().Value();
    Platform::Random::Shared().SetSeed(7);
    std::vector<float> progress;
    Run(&progress);

    const std::vector<Ecs::Entity> players = Players();
    ASSERT_EQ(players.size(), 1u);
    const Ecs::Entity player = players[0];
    EXPECT_EQ(game.Get<Position>(player).Vector, start);
    // Each draw is shifted by a half to centre it on zero; the first goes to x, the second to z,
    // and y stays 0.
    EXPECT_EQ(game.Get<Velocity>(player).Vector, Vector3(r1 - 0.5f, 0, r2 - 0.5f));
    EXPECT_EQ(game.Get<Angle>(player).Value, 0.0f);
    EXPECT_EQ(game.Get<StopState>(player).Value, EStopState::None);
    EXPECT_EQ(game.Get<Countdown>(player).Duration, 0.0f);
    // The countdown starts with no duration and already complete, so the new player doesn't wait
    // for a first one to run out.
    EXPECT_TRUE(game.Has<CountdownComplete>(player));
    EXPECT_TRUE(game.Has<ArchBehaviourHandle>(player)) << "the player's scene behaviour was spawned";
    EXPECT_TRUE(game.Has<Alive>(player)) << "and its parts added theirs";
    // The first level's health, full, over the part's own.
    EXPECT_EQ(game.Get<Health>(player).Amount, 100.0);
    EXPECT_EQ(game.Get<Health>(player).Maximum, 100.0);
    // The entity's health and the sheet must agree: both show the 100 of the first character
    // level.
    EXPECT_EQ(sheet.Get(ECharacteristic::HealthMaximum).Amount, 100.0);
    EXPECT_EQ(sheet.Characteristics.Tools.size(), 4u);

    Platform::Transform* transform = GameResources::Transforms().TryGet(game.Get<TransformHandle>(player))->Value.Get();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetPosition(), start);
    Platform::Nav::NavMeshAgent* agent = game.Get<NavAgent>(player).Reference.Get();
    ASSERT_NE(agent, nullptr);
    // The agent and the entity's transform handle have to belong to the same scene object, or
    // navigation would move something other than what the entity refers to.
    EXPECT_EQ(&agent->GetTransform(), transform);

    Platform::GameObject* camera = GameResources::CameraInstance().Get();
    ASSERT_NE(camera, nullptr);
    auto* follow = GameResources::VirtualCamera().Get();
    ASSERT_NE(follow, nullptr);
    // The camera follows the player's transform itself rather than a copy of the start position.
    EXPECT_EQ(follow->follow.Get(), transform);
    EXPECT_EQ(GameResources::Camera().Get(), mainCamera);
    // Made at the start with the configured angle (the rig moves it later).
    EXPECT_EQ(camera->GetTransform().GetPosition(), start);
    // Compared approximately, as rotations built from angles carry rounding errors.
    EXPECT_TRUE(Platform::Approximately(camera->GetTransform().GetRotation(), Platform::Quaternion::Euler(50, 45, 0)));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 0.75f) << "the end of the handler's slice";
}

// A Tutorial marker is present on purpose: it must not serve as a fallback, so the position is (0,
// 0, 0) and not (5, 0, 5).
TEST_F(StartTest, WithoutAStartMarkerThePlayerAndTheCameraStartAtTheOrigin) {
    Marker(EPosition::Tutorial, {5, 0, 5});
    EXPECT_EQ(Handler().GetStartPosition(), Vector3(0, 0, 0));
    Run();
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(game.Get<Position>(Players()[0]).Vector, Vector3(0, 0, 0));
    EXPECT_EQ(GameResources::CameraInstance().Get()->GetTransform().GetPosition(), Vector3(0, 0, 0));
}

TEST_F(StartTest, APlayerTemplateWithoutANavigationAgentFailsTheLoad) {
    // Points Player at the template without an agent. The fixture's handler was built on the
    // earlier pool, so the providers, the pool and a local handler are made anew from these
    // records.
    records = {{{"Player", "Agentless"}, {"CameraFollow", "CameraFollow"}}};
    names = std::make_unique<CompoundPrefabProvider>(records);
    instances = std::make_unique<InstancePoolProvider>(*names, *assets);
    pool = std::make_unique<PrefabPool>(*parent, *instances);
    InitializeGameHandler broken{game, *pool, *database, initializer, constants};
    LoadSceneProgress slice([](float) {});
    auto task = broken.OnGameSceneLoaded(slice, {});
    // The error thrown inside the task comes out of RunUntilComplete, and the check after it makes
    // sure that no half-made player entity is left in the world.
    EXPECT_THROW(loop.RunUntilComplete(task, 50), Platform::MissingReferenceError);
    EXPECT_TRUE(Players().empty());
}

TEST_F(StartTest, ADatabaseWithoutACharacterLevelFailsTheLoad) {
    // The initializer was built on this same database object, so emptying the list after
    // construction still reaches it, and reading the first character fails during the load.
    database->Characters.clear();
    LoadSceneProgress slice([](float) {});
    auto task = Handler().OnGameSceneLoaded(slice, {});
    EXPECT_THROW(loop.RunUntilComplete(task, 50), Platform::IndexOutOfRangeException);
}

}  // namespace
