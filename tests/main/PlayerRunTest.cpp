// The player in a headless run on the shipped data: placed at the village's start with the follow
// camera, and walked by a scripted joystick, the camera following.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "platform/di/Scope.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/Transform.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;

class PlayerRun : public ::testing::Test {
protected:
    void Start(const std::string& script) {
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start(InputScript::Parse(script, "script"));
        while (!app->GameInitialized() && frames < 120) Frame();
        ASSERT_TRUE(app->GameInitialized());
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    void RunTo(int frame) {
        while (frames < frame) Frame();
    }
    // The walkable area is built on worker threads from chunks that also stream in on workers, which a
    // headless run's frames can outpace: run frames until the ground under the player is walkable.
    void WaitForGroundUnderPlayer() {
        Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
        ASSERT_NE(mesh, nullptr);
        Platform::Nav::NavMeshHit hit;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!mesh->SamplePosition(PlayerPosition(), hit, 1.0f) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        ASSERT_TRUE(mesh->SamplePosition(PlayerPosition(), hit, 1.0f)) << "no walkable ground under the player";
    }
    // Holds the stick (the keyboard's way in) for `frames` frames; a zero vector releases it.
    void Push(Platform::Vector2 stick, int frames) {
        app->Input()->SetLiveStick([stick] { return stick; });
        RunTo(this->frames + frames);
    }
    Ecs::World& Game() { return app->GameScope()->Resolve<Ecs::Game::GameContext>()->World; }
    Platform::Vector3 PlayerPosition() {
        const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(Game());
        return Game().Get<Ecs::Game::Position>(player).Vector;
    }
    Platform::Vector3 CameraPosition() { return Platform::Render::Camera::GetMain()->GetTransform().GetPosition(); }

    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

TEST_F(PlayerRun, ThePlayerStandsAtTheVillageStartWithFullHealthAndTheCameraOnIt) {
    Start("");
    Frame();
    Ecs::World& game = Game();
    Ecs::QueryDescription players;
    players.WithAll<Ecs::Game::ControlledByPlayer>();
    std::vector<Ecs::Entity> found;
    game.GetEntities(players, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(PlayerPosition().x, 48.0f, 0.05f);
    EXPECT_NEAR(PlayerPosition().z, 42.0f, 0.05f);
    const auto& health = game.Get<Ecs::Game::Health>(found[0]);
    EXPECT_EQ(health.Amount, 100.0);
    EXPECT_EQ(health.Maximum, 100.0);
    auto* rig = Platform::Render::Camera::GetMain()->GetComponent<Platform::Render::CameraRig>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->GetActiveVirtualCamera(), nullptr);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), Ecs::Game::GameResources::VirtualCamera().Get());
}

TEST_F(PlayerRun, TheJoystickWalksThePlayerOverTheVillageAndTheCameraFollows) {
    Start("");
    RunTo(99);
    WaitForGroundUnderPlayer();
    const Platform::Vector3 start = PlayerPosition();
    const Platform::Vector3 view = CameraPosition();
    Push({0.0f, 1.0f}, 61);
    const Platform::Vector3 walked = PlayerPosition() - start;
    const Platform::Vector3 followed = CameraPosition() - view;
    // Forward on the stick is away from the camera, which looks along yaw 45: north-east, at the
    // first level's speed of 4 for about a second (the first frames ease in).
    EXPECT_GT(walked.x, 2.0f);
    EXPECT_NEAR(walked.x, walked.z, 0.1f);
    EXPECT_NEAR(walked.y, 0.0f, 0.01f) << "on the village ground";
    EXPECT_LT(walked.Magnitude(), 4.5f);
    EXPECT_NEAR(followed.x, walked.x, 0.05f);
    EXPECT_NEAR(followed.z, walked.z, 0.05f);

    // Released, the player slows to a stop where it is.
    Push({}, 40);
    const Platform::Vector3 stopped = PlayerPosition();
    RunTo(frames + 20);
    EXPECT_LT((PlayerPosition() - stopped).Magnitude(), 0.01f);
}

// The level is one chunk high: the walkable area and the physics ground are its cells alone, with no
// second copy of the village floating a chunk's height above it (cells read at or above the chunk
// height find the column's chunk again).
TEST_F(PlayerRun, TheGroundIsTheLevelAloneWithNothingAChunkAboveIt) {
    Start("");
    RunTo(99);
    WaitForGroundUnderPlayer();
    const Platform::Vector3 at = PlayerPosition();
    Platform::Nav::NavMesh& mesh = *Platform::Nav::NavMesh::Current();
    Platform::Nav::NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition(at, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, at.y, 0.2f);
    EXPECT_FALSE(mesh.SamplePosition(at + Platform::Vector3{0, 16, 0}, hit, 1.0f));
    Platform::Nav::NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(at, at + Platform::Vector3{6, 0, 0}, path));
    EXPECT_EQ(path.status, Platform::Nav::NavMeshPathStatus::PathComplete);

    Platform::Physics::PhysicsWorld* physics = Platform::Physics::PhysicsWorld::Current();
    ASSERT_NE(physics, nullptr);
    Platform::Physics::RaycastHit hits[5];
    const int count = physics->Raycast(at + Platform::Vector3{0, 30, 0}, {0, -1, 0}, hits, 40.0f,
                                       1 << physics->terrainLayer);
    const Platform::Physics::RaycastHit* ground = nullptr;  // the player's own collider is hit first
    for (int i = 0; i < count && ground == nullptr; ++i)
        if (hits[i].collider == nullptr) ground = &hits[i];
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(ground->point.y, at.y, 0.01f) << "the first ground under the sky is the village's";

    // The walkable area reads the ground a box at a time: the same cells as one by one, across chunk
    // edges, below the level and above its height, and where no chunk is alive.
    const Platform::Physics::ITerrain& terrain = *physics->Terrain();
    int solidInAll = 0;
    for (const Platform::int3 origin : {Platform::int3{static_cast<int>(at.x) - 20, -3, static_cast<int>(at.z) - 9},
                                        Platform::int3{-40, 0, -40}, Platform::int3{90, 2, 20}}) {
        const Platform::int3 size{37, 24, 29};
        std::vector<std::uint8_t> box(static_cast<size_t>(size.x) * size.y * size.z, 7);
        terrain.ReadSolid(origin, size, box.data());
        int solid = 0, differ = 0;
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z)
                for (int x = 0; x < size.x; ++x) {
                    const bool one = terrain.IsSolid({origin.x + x, origin.y + y, origin.z + z});
                    const std::uint8_t read = box[(static_cast<size_t>(y) * size.z + z) * size.x + x];
                    solid += one;
                    differ += read != (one ? 1 : 0);
                }
        EXPECT_EQ(differ, 0) << origin.x << "," << origin.y << "," << origin.z << ": " << solid << " solid";
        solidInAll += solid;
    }
    EXPECT_GT(solidInAll, 37 * 29) << "the boxes hold the village's ground";
}

}  // namespace
