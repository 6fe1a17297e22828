// Casts along a projectile's step and the flight of free projectiles.
#include <gtest/gtest.h>

#include "combat/ProjectileHelper.hpp"
#include "game/world/GameComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace {

using Ecs::Combat::ERaycastType;
using Ecs::Combat::ProjectileHelper;
using Ecs::Combat::RaycastData;
using Platform::Vector3;

// Keeps a scene and a physics world for walls made on the spot. The tests count the hits along one
// step, which is the velocity times the frame time.
class Casts : public ::testing::Test {
protected:
    // The box is 0.1 thick and centred on `at`, so a cast along +z meets its face 0.05 before that
    // point.
    Platform::GameObject& Wall(Vector3 at) {
        Platform::GameObject& object = Platform::GameObject::Create("Wall");
        object.GetTransform().SetPosition(at);
        auto& box = object.AddComponent<Platform::Physics::BoxCollider>();
        box.size = {4, 4, 0.1f};
        return object;
    }
    Platform::SceneManager scenes;
    Platform::Physics::PhysicsWorld physics;
};

TEST_F(Casts, LineCastCoversTheStepOfOneFrame) {
    Wall({0, 0, 0.95f});
    const RaycastData line;
    // At 30 units per second the step is 1 unit in 1/30 s and reaches the face at 0.9; in 1/60 s
    // it ends at 0.5, short of it.
    EXPECT_EQ(ProjectileHelper::Raycast({}, {0, 0, 30}, line, nullptr, 1.0f / 30.0f, physics), 1);
    EXPECT_EQ(ProjectileHelper::Raycast({}, {0, 0, 30}, line, nullptr, 1.0f / 60.0f, physics), 0) << "half a unit";
}

TEST_F(Casts, HitsOfTheIgnoredObjectAreNotCounted) {
    Platform::GameObject& self = Wall({0, 0, 1});
    Wall({0, 0, 2});
    Wall({0, 0, 3});
    const RaycastData line;
    EXPECT_EQ(ProjectileHelper::Raycast({}, {0, 0, 4}, line, nullptr, 1.0f, physics), 3);
    EXPECT_EQ(ProjectileHelper::Raycast({}, {0, 0, 4}, line, &self, 1.0f, physics), 2);
    RaycastData sphere;
    sphere.RaycastType = ERaycastType::SphereCast;
    // The sphere's centre travels 1 unit and its front gets to 1.6, while the second wall begins
    // at 1.95. The only wall in reach is the ignored one.
    sphere.RaycastRadius = 0.6f;
    EXPECT_EQ(ProjectileHelper::Raycast({}, {0, 0, 1}, sphere, &self, 1.0f, physics), 0) << "reaches only the first";
    RaycastData odd;
    odd.RaycastType = static_cast<ERaycastType>(7);
    // Caught by hand so that the message can be checked as well as the type; FAIL is reached only
    // if nothing was thrown.
    try {
        ProjectileHelper::Raycast({}, {0, 0, 1}, odd, nullptr, 1.0f, physics);
        FAIL();
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("RaycastType '7' not processed!"), std::string::npos) << e.what();
    }
}

TEST(Flight, FallFromTenUnitsTakesTheFirstStepNoLongerAbove) {
    const auto fall = ProjectileHelper::SimulateProjectileWithGravityMovement({0, 10, 0}, {0, 0, 0}, {}, 1.0f, 60);
    // The closed form agrees: sqrt(2 * 10 / 9.81) is about 1.43. The tolerance leaves room for the
    // flight being counted in whole steps.
    EXPECT_NEAR(fall.Time, 1.43f, 0.01f);
    // Compared exactly, because the landing point is set to the target's height and not left where
    // the last step ended.
    EXPECT_EQ(fall.Point.y, 0.0f);
    const auto halved = ProjectileHelper::SimulateProjectileWithGravityMovement({0, 10, 0}, {0, 0, 0}, {}, 2.0f, 60);
    EXPECT_NEAR(halved.Time, fall.Time / 2, 1e-5);
    const auto kept = ProjectileHelper::SimulateProjectileWithGravityMovement({0, 10, 0}, {0, 0, 0}, {}, 0.005f, 60);
    EXPECT_NEAR(kept.Time, fall.Time, 1e-5) << "a multiplier near 0 leaves the time undivided";
    const auto below = ProjectileHelper::SimulateProjectileWithGravityMovement({1, -1, 2}, {0, 0, 0}, {}, 1.0f, 60);
    EXPECT_EQ(below.Time, 0.0f);
    // A start already below the target takes no time, keeps its x and z and is lifted to the
    // target's height.
    EXPECT_EQ(below.Point, (Vector3{1, 0, 2}));
}

TEST(Flight, StraightShotMeetsAMovingTargetWhereTheLinesCross) {
    Ecs::World& game = Ecs::World::Create();
    const Ecs::Entity walker =
        game.Create(Ecs::Game::Position(Vector3{10, 0, 0}), Ecs::Game::Velocity(Vector3{0, 0, 10}));
    // The shot's one-second segment and the walker's cross at (10, 0, 0).
    const auto meet =
        ProjectileHelper::CalculateProjectileMovementData(game, {}, {20, 0, 0}, walker, {10, 0, -5}, 1.0f, false);
    EXPECT_NEAR(meet.Point.x, 10.0f, 1e-4);
    EXPECT_NEAR(meet.Point.z, 0.0f, 1e-4);
    EXPECT_NEAR(meet.Time, 0.5f, 1e-4);
    const auto still = ProjectileHelper::CalculateProjectileMovementData(game, {}, {}, walker, {3, 0, 4}, 1.0f, false);
    EXPECT_EQ(still.Time, 0.0f) << "no speed, no division by zero";
    Ecs::World::Destroy(game);
}

}  // namespace
