/*
 * Casts rays, spheres and boxes through a small physics world and checks which colliders come
 * back, in what order and at what distance. The fixture's Add helper puts a collider on a fresh
 * scene object, the collider joins the world by itself, and the casts write into a shared
 * five-slot hit buffer and return the number of hits. A voxel floor stands in as terrain for one
 * test. The last test does without the fixture, because it has to end the world before the scene.
 */
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Physics {
namespace {

// Terrain made of listed unit cells. A cell reaches from its coordinate to the next one up, so a
// cell with y = -1 has its top face at y = 0.
struct Floor final : ITerrain {
    std::set<std::tuple<int, int, int>> solid;
    bool IsSolid(int3 c) const override { return solid.count({c.x, c.y, c.z}) != 0; }
};

class CastTest : public ::testing::Test {
protected:
    // Position and layer are set before the component is added, so the collider joins the world
    // already in its place. The reference stays usable until the object is destroyed.
    template <class T>
    T& Add(const char* name, Vector3 position, int layer = 0) {
        GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object.AddComponent<T>();
    }
    // Members are destroyed in reverse order, so with the world declared first the scene's
    // colliders go while their world still stands.
    PhysicsWorld world;
    SceneManager scenes;
    std::array<RaycastHit, 5> hits{};
};

TEST_F(CastTest, HitsComeNearestFirstAndStopAtTheBufferSize) {
    // Created farthest first, so creation order can't pass for sorted order. Seven balls are in
    // reach but only the five nearest fit: radius 0.5 puts the hits at 2.5, 5.5, 8.5, 11.5 and
    // 14.5.
    for (int i = 7; i >= 1; --i) Add<SphereCollider>("Ball", {static_cast<float>(i) * 3.0f, 0, 0});
    const int count = world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 100.0f);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(hits[i].distance, (i + 1) * 3.0f - 0.5f, 1e-4f) << i;
    EXPECT_EQ(hits[0].GetGameObject()->GetName(), "Ball");
    // A reach of 6 takes in the hits at 2.5 and 5.5 and ends before the one at 8.5.
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 6.0f), 2);
}

TEST_F(CastTest, LayerMaskAndTriggerRule) {
    Add<BoxCollider>("Wall", {5, 0, 0}, 3);
    auto& zone = Add<SphereCollider>("Zone", {2, 0, 0});
    zone.isTrigger = true;
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f), 2);
    // A mask has one bit per layer: bit 3 picks the wall, and its complement on the next line
    // leaves the zone on layer 0.
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f, 1 << 3), 1);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f, ~(1 << 3)), 1);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f, PhysicsWorld::AllLayers, QueryTriggerInteraction::Ignore),
              1);
    // The world's setting decides for casts that pass no trigger rule; an explicit Collide still
    // overrides it.
    world.queriesHitTriggers = false;
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f), 1);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f, PhysicsWorld::AllLayers, QueryTriggerInteraction::Collide),
              2);
}

TEST_F(CastTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
    auto& a = Add<SphereCollider>("A", {3, 0, 0});
    Add<SphereCollider>("B", {6, 0, 0});
    EXPECT_EQ(world.ColliderCount(), 2);
    a.SetEnabled(false);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f), 1);
    // Enabled again first, so that Destroy has a registered collider to take out. No world step is
    // needed before the count drops.
    a.SetEnabled(true);
    scenes.Destroy(a.GetGameObject());
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f), 1);
}

TEST_F(CastTest, SphereAndBoxCastsReachFartherThanTheRay) {
    Add<SphereCollider>("Ball", {5, 1.2f, 0});  // radius 0.5: the ray along y = 0 passes under it
    EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, hits, 10.0f), 0);
    // The radii add up to 1.3 against a height of 1.2, so contact comes at 5 - sqrt(1.69 - 1.44) =
    // 4.5, inside the bounds below.
    ASSERT_EQ(world.SphereCast({0, 0, 0}, 0.8f, {1, 0, 0}, hits, 10.0f), 1);
    EXPECT_GT(hits[0].distance, 3.7f);
    EXPECT_LT(hits[0].distance, 5.0f);
    // The box is given by half extents: its top at 0.75 just clears the ball's lowest point at
    // 0.7.
    ASSERT_EQ(world.BoxCast({0, 0, 0}, {0.5f, 0.75f, 0.5f}, {1, 0, 0}, hits, 10.0f), 1);
    EXPECT_GT(hits[0].distance, 4.0f);
}

TEST_F(CastTest, MeshCollidersHitTheirTrianglesByRayAndTheirBoxOtherwise) {
    // A tilted triangle under a turned, moved object: rays meet the triangle itself.
    auto mesh = std::make_shared<Render::Mesh>();
    // The triangle lies flat in the object's xz plane, so at (10, 1, 0) it is at height 1 and a
    // ray from height 5 travels 4. A point is inside while its local x + z is at most 2: (0.5,
    // 0.5) hits, (1.8, 1.8) misses but is within the bounding box.
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    mesh->SetTriangles({0, 1, 2});
    auto& collider = Add<MeshCollider>("Ground", {10, 1, 0});
    collider.sharedMesh = mesh;
    ASSERT_EQ(world.Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, hits, 10.0f), 1);
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-5f);
    EXPECT_EQ(hits[0].normal, (Vector3{0, 1, 0}));
    EXPECT_EQ(world.Raycast({10.5f, -5, 0.5f}, {0, 1, 0}, hits, 10.0f), 1) << "from below too";
    EXPECT_EQ(world.Raycast({11.8f, 5, 1.8f}, {0, -1, 0}, hits, 10.0f), 0) << "beside the long edge";
    EXPECT_EQ(world.Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, hits, 3.0f), 0) << "out of reach";
    // A sphere cast meets the box around the triangle, the corner the ray missed included.
    EXPECT_EQ(world.SphereCast({11.8f, 5, 1.8f}, 0.1f, {0, -1, 0}, hits, 10.0f), 1);
    // A quarter turn about z stands the triangle in the plane x = 10, so the ray from above passes
    // beside it and one along x meets it.
    collider.GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(world.Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, hits, 10.0f), 0) << "stood on its edge";
    EXPECT_EQ(world.Raycast({5, 1.5f, 0.5f}, {1, 0, 0}, hits, 10.0f), 1);
    collider.sharedMesh = std::make_shared<Render::Mesh>();
    EXPECT_EQ(world.SphereCast({5, 1.5f, 0.5f}, 0.5f, {1, 0, 0}, hits, 10.0f), 0) << "an empty mesh";
}

TEST_F(CastTest, TerrainCountsAsOneHitOnItsLayer) {
    Floor floor;
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) floor.solid.insert({x, -1, z});
    world.SetTerrain(&floor);
    world.terrainLayer = 8;
    ASSERT_EQ(world.Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, hits, 10.0f), 1);
    EXPECT_TRUE(hits[0].terrain);
    EXPECT_EQ(hits[0].GetGameObject(), nullptr);
    EXPECT_NEAR(hits[0].distance, 5.0f, 1e-4f);
    EXPECT_EQ(hits[0].normal, (Vector3{0, 1, 0}));
    EXPECT_EQ(hits[0].voxel.y, -1);
    EXPECT_EQ(world.Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, hits, 10.0f, ~(1 << 8)), 0);
    // Negative coordinates and a slanted ray.
    ASSERT_EQ(world.Raycast({-2.5f, 3, -2.5f}, {1, -1, 0}, hits, 10.0f), 1);
    // The ray drops 3 units while moving 3 along x, from -2.5 to 0.5, crossing cells on both sides
    // of zero.
    EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 0.5f, 1e-4f);
    // A sphere cast touches the floor one radius early.
    ASSERT_EQ(world.SphereCast({0.5f, 5, 0.5f}, 0.5f, {0, -1, 0}, hits, 10.0f), 1);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
    // A cast of unbounded length over the edge of the floor ends.
    EXPECT_EQ(world.Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, hits, std::numeric_limits<float>::infinity()), 0);
}

TEST(PhysicsWorldLifetime, CollidersOutliveTheirWorld) {
    SceneManager scenes;
    GameObject& object = scenes.CreateGameObject("Ball");
    {
        // The inner scope ends the world while the object and its collider live on.
        PhysicsWorld world;
        object.AddComponent<SphereCollider>();
        EXPECT_EQ(world.ColliderCount(), 1);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    object.SetActive(false);  // leaves a world that is gone: must not touch it
    object.SetActive(true);   // no world to join
    EXPECT_FALSE(object.GetComponent<SphereCollider>()->IsRegistered());
}

}  // namespace
}  // namespace Platform::Physics
