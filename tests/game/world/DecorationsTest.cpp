/*
 * Checks the generated rings, discs and arcs point by point, then two small behaviours that depend
 * on time. Each test adds a behaviour to a new object, sets its fields directly, calls a refresh
 * and compares the points, the index lists and the mesh. The index lists matter as much as the
 * points, since their order sets which way a triangle faces. Behaviours belong to the fixture's
 * scene manager, so the references the tests hold are valid only while it lives.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "game/world/Decorations.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace {

using namespace Ecs::Game;
using Triangle = std::array<std::int32_t, 3>;

Triangle At(const std::vector<std::int32_t>& indices, std::size_t triangle) {
    // Triangle n takes entries 3n to 3n + 2. The caller must stay within the list, as nothing is
    // checked here.
    return {indices[triangle * 3], indices[triangle * 3 + 1], indices[triangle * 3 + 2]};
}

class DecorationsTest : public ::testing::Test {
protected:
    template <class T>
    T& Make() {
        Platform::GameObject& object = scenes.CreateGameObject("Decoration");
        // The mesh filter is added first, so it is already there when the behaviour joins the
        // object and later hands over its mesh.
        object.AddComponent<Platform::Render::MeshFilter>();
        return object.AddComponent<T>();
    }
    Platform::SceneManager scenes;
};

TEST_F(DecorationsTest, RingIndexTable) {
    auto& ring = Make<CircleGeneratorBehaviour>();
    // The arguments are radius, thickness, filled and sides. An unfilled ring has two circles, so
    // 4 sides give 8 points and 8 triangles, or 24 indices.
    ring.Refresh(2.0f, 0.5f, false, 4);
    ASSERT_EQ(ring.Vertices().size(), 8u);
    ASSERT_EQ(ring.Triangles().size(), 24u);
    // Side i gives the triangles (i, 4 + i, next) and (i, 4 + previous, 4 + i), wrapping at the
    // ends. For side 0 that is (0, 4, 1) and (0, 7, 4).
    const std::vector<std::int32_t> expected{0, 4, 1, 0, 7, 4, 1, 5, 2, 1, 4, 5, 2, 6, 3, 2, 5, 6, 3, 7, 0, 3, 6, 7};
    EXPECT_EQ(ring.Triangles(), expected);
    EXPECT_EQ(At(ring.Triangles(), 6), (Triangle{3, 7, 0}));
    EXPECT_EQ(At(ring.Triangles(), 7), (Triangle{3, 6, 7}));
    // Outer circle first, inner after; point 1 a quarter turn on at (0, 0, r).
    EXPECT_NEAR(ring.Vertices()[0].x, 2.0f, 1e-6f);
    EXPECT_NEAR(ring.Vertices()[1].z, 2.0f, 1e-6f);
    // The thickness goes inwards: 2.0 less 0.5 puts the inner circle at 1.5.
    EXPECT_NEAR(ring.Vertices()[4].x, 1.5f, 1e-6f);
    EXPECT_EQ(ring.GetComponent<Platform::Render::MeshFilter>()->mesh, ring.GetMesh());
    EXPECT_EQ(ring.GetMesh()->triangles, expected);
}

TEST_F(DecorationsTest, AMeshRendererBesideARingOrArcDrawsItInTheBehavioursColour) {
    Platform::GameObject& object = scenes.CreateGameObject("Range");
    auto& renderer = object.AddComponent<Platform::Render::MeshRenderer>();
    auto& ring = object.AddComponent<CircleGeneratorBehaviour>();
    // The colour is set before the refresh, as the mesh colours are written while the mesh is
    // built.
    ring._color = Platform::Color{1.0f, 0.5f, 0.0f, 0.5f};
    ring.Refresh(2.0f, 0.5f, false, 6);
    ASSERT_EQ(renderer.mesh, ring.GetMesh());
    ASSERT_EQ(renderer.mesh->colors.size(), renderer.mesh->vertices.size());
    // Half of 255 is 127.5, which rounds up to 128 for both green and alpha.
    for (const Platform::Color32& c : renderer.mesh->colors) EXPECT_EQ(c, (Platform::Color32{255, 128, 0, 128}));

    Platform::GameObject& other = scenes.CreateGameObject("Cooldown");
    auto& arcRenderer = other.AddComponent<Platform::Render::MeshRenderer>();
    auto& arc = other.AddComponent<SemiCircleGeneratorBehaviour>();
    arc.Refresh(1.0f, 0.2f, false, 8);
    ASSERT_EQ(arcRenderer.mesh, arc.GetMesh());
    EXPECT_EQ(arcRenderer.mesh->colors.size(), arcRenderer.mesh->vertices.size());
    arc.SetAmount(0.5f);  // rebuilt: the colours follow the points
    EXPECT_EQ(arcRenderer.mesh->colors.size(), arcRenderer.mesh->vertices.size());
}

TEST_F(DecorationsTest, DiscIsAFanFromPointZero) {
    auto& disc = Make<CircleGeneratorBehaviour>();
    struct Case {
        int sides;
        std::vector<std::int32_t> indices;
    };
    // A fan of n points has n - 2 triangles: 3 for five points and none for two. One disc is
    // refreshed from 3 to 2 to 5 sides, so old indices must not remain after it shrinks.
    for (const Case& c : {Case{3, {0, 1, 2}}, Case{2, {}}, Case{5, {0, 1, 2, 0, 2, 3, 0, 3, 4}}}) {
        disc.Refresh(1.0f, 0.0f, true, c.sides);
        EXPECT_EQ(disc.Triangles(), c.indices) << c.sides;
        // A filled disc has no inner circle, so there is one point per side.
        EXPECT_EQ(disc.Vertices().size(), static_cast<std::size_t>(c.sides));
    }
}

TEST_F(DecorationsTest, RadiusRefreshesWithinAHundredthAreIgnored) {
    auto& ring = Make<CircleGeneratorBehaviour>();
    // RefreshRadius takes only a radius and uses the fields for the rest.
    ring._sides = 4;
    ring.RefreshRadius(2.0f);
    // The change is 0.005, under the limit of 0.01, so the points stay at 2.0. The next call is
    // 0.02 away and goes through.
    ring.RefreshRadius(2.005f);
    EXPECT_NEAR(ring.Vertices()[0].x, 2.0f, 1e-6f);
    ring.RefreshRadius(2.02f);
    EXPECT_NEAR(ring.Vertices()[0].x, 2.02f, 1e-6f);
}

TEST_F(DecorationsTest, AnOpenArcSpansItsAmountAndDropsTheClosingTriangles) {
    auto& arc = Make<SemiCircleGeneratorBehaviour>();
    arc._sides = 8;
    arc._radius = 1.0f;
    arc._thickness = 0.25f;
    arc._begin = 0.25f;
    arc._amount = 0.5f;
    arc.Refresh();
    // Eight points have seven gaps between them. Dividing by 7 and not by 8 puts the last point
    // exactly at the end of the arc.
    const float step = 0.5f * (SemiCircleGeneratorBehaviour::TwoPi / 7.0f);
    for (int i = 0; i < 8; ++i) {
        // Begin and amount are parts of a full turn: 0.25 starts at 90 degrees, and half a turn
        // later the arc ends at 270.
        const float angle = 0.25f * SemiCircleGeneratorBehaviour::TwoPi + step * static_cast<float>(i);
        EXPECT_NEAR(arc.Vertices()[i].x, std::cos(angle), 1e-5f) << i;
        EXPECT_NEAR(arc.Vertices()[i].z, std::sin(angle), 1e-5f) << i;
        EXPECT_NEAR(arc.Uv()[i].x, std::sin(angle), 1e-5f);
        EXPECT_EQ(arc.Uv()[i], arc.Uv()[i + 8]) << "inner and outer share coordinates";
    }
    // The last point ends exactly half a turn from the start.
    EXPECT_NEAR(std::atan2(arc.Vertices()[7].z, arc.Vertices()[7].x), std::atan2(-1.0f, 0.0f), 1e-5f);
    ASSERT_EQ(arc.Triangles().size(), 48u);
    // The arc's own winding: (i, sides + prev, sides + i), then (i, sides + i, next).
    EXPECT_EQ(At(arc.Triangles(), 0), (Triangle{0, 15, 8}));
    EXPECT_EQ(At(arc.Triangles(), 1), (Triangle{0, 8, 1}));
    EXPECT_EQ(arc.GetMesh()->triangles.size(), 42u) << "14 of the 16 triangles";
    // The first and last triangles are the ones that join the ends. They are left out of the mesh
    // only; Triangles() still holds the full 48 indices.
    EXPECT_EQ(arc.GetMesh()->triangles,
              std::vector<std::int32_t>(arc.Triangles().begin() + 3, arc.Triangles().end() - 3));

    arc.SetAmount(1.0f);
    EXPECT_EQ(arc.GetMesh()->triangles.size(), 48u) << "a full circle keeps them all";
}

TEST_F(DecorationsTest, SetAmountWithinEpsilonChangesNothing) {
    auto& arc = Make<SemiCircleGeneratorBehaviour>();
    arc._sides = 8;
    arc._amount = 0.5f;
    arc.Refresh();
    // This is a copy, so a rebuild of the arc's own points cannot change it.
    const auto before = arc.Vertices();
    // A step of 0.02 is ignored and the stored amount stays at 0.5. The step to 0.56 is then
    // measured from 0.5 and is large enough to rebuild.
    arc.SetAmount(0.52f);
    EXPECT_EQ(arc.Amount(), 0.5f);
    EXPECT_EQ(arc.Vertices(), before);
    arc.SetAmount(0.56f);
    EXPECT_EQ(arc.Amount(), 0.56f);
    EXPECT_NE(arc.Vertices(), before);
}

TEST_F(DecorationsTest, AnArcOfOnePointSitsAtItsStart) {
    auto& arc = Make<SemiCircleGeneratorBehaviour>();
    // With one point there are no gaps, so sides minus one is zero. Dividing by it and multiplying
    // by index 0 would give NaN, which the check below rules out.
    arc._sides = 1;
    arc._amount = 0.5f;
    arc._filled = true;
    arc.Refresh();
    ASSERT_EQ(arc.Vertices().size(), 1u);
    EXPECT_FALSE(std::isnan(arc.Vertices()[0].x));
    EXPECT_TRUE(arc.Triangles().empty());
}

TEST_F(DecorationsTest, RotationPhaseFollowsRealTime) {
    auto& rotate = Make<RotateBehaviour>();
    Platform::GameObject& target = scenes.CreateGameObject("Target");
    rotate._target = Platform::Weak<Platform::Transform>::From(&target.GetTransform());
    rotate._duration = 2.0f;
    // A straight curve leaves the phase unchanged, so the resulting angle shows the phase
    // directly.
    rotate._curve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
    rotate._angle = {0, 90, 0};
    // Five seconds at two seconds a turn are 2.5 turns. The half left over, times 90 degrees,
    // gives 45.
    rotate.Apply(5.0);
    EXPECT_NEAR(target.GetTransform().GetLocalEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(DecorationsTest, AnEffectSwitchesItselfOffAfterItsPause) {
    Platform::PlayerLoop loop(0.1f);
    // The scenes are tied to the loop before the effect is made, so running frames also drives its
    // objects.
    scenes.BindToLoop(loop);
    auto& effect = Make<DeactivateAfterPauseBehaviour>();
    effect._pause = 0.35f;
    // Switching the object off and on again gives an activation that comes after the pause has
    // been set.
    effect.GetGameObject().SetActive(false);
    effect.GetGameObject().SetActive(true);
    // Three frames are 0.3 seconds, short of the 0.35 pause; two more reach 0.5, well past it.
    // Neither check sits on the exact moment, so rounding of the time steps cannot decide the
    // result.
    loop.RunFrames(3);
    EXPECT_TRUE(effect.GetGameObject().IsActiveSelf());
    loop.RunFrames(2);
    EXPECT_FALSE(effect.GetGameObject().IsActiveSelf());
}

}  // namespace
