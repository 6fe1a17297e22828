// World points to canvas points with and without curvature, the near-screen test, the ground box and
// the camera-updated fan-out.
#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

using namespace Tolvar::Cameras;
using Platform::Vector2;
using Platform::Vector3;

// Supplies a camera with a known pose and square view, and default constants for the converter.
class CameraConversionTest : public ::testing::Test {
protected:
    // The square pixel size gives an aspect ratio of 1, so horizontal and vertical angles are
    // equal and the expected numbers stay simple. The canvas size is given separately to the
    // converter.
    Platform::Render::Camera& MakeCamera(Vector3 position, Vector3 euler, float fov = 60.0f) {
        Platform::GameObject& o = manager.CreateGameObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        auto& camera = o.AddComponent<Platform::Render::Camera>();
        camera.fieldOfView = fov;
        camera.pixelSize = {1000, 1000};
        return camera;
    }
    // The scene graph outlives each test, so objects left in it would be found by the next one.
    void TearDown() override { manager.Reset(); }
    // The camera-updated handler searches the process-wide graph for its canvas.
    Platform::SceneManager& manager = Platform::SceneManager::Current();
    std::shared_ptr<Tolvar::GameConstants> constants = std::make_shared<Tolvar::GameConstants>();
};

TEST_F(CameraConversionTest, CanvasPositionsOfWorldPoints) {
    auto& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    CameraConverter converter(constants);
    converter.Set(camera, Vector2{1920, 1080});
    struct Case {
        Vector3 Point;
        Vector2 Offset;
        bool Flat;
        Vector2 Expected;
    };
    // A point straight ahead sits at viewport 0.5, 0.5, which on a 1920 by 1080 canvas is 960,
    // 540. The offset is added in canvas units: 960 + 5 and 540 - 7.
    const Case cases[] = {
        {{0, 0, 10}, {0, 0}, true, {960, 540}},   // the view's centre: half the canvas
        {{0, 0, 10}, {5, -7}, true, {965, 533}},  // plus the offset
        {{0, 0, 31}, {0, 0}, true, {960, 540}},   // far away, still the centre
    };
    for (const Case& c : cases) {
        const Vector2 p = converter.ToCanvasPosition(c.Point, c.Offset, c.Flat);
        EXPECT_NEAR(p.x, c.Expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.Expected.y, 1e-3f);
    }
}

TEST_F(CameraConversionTest, CurvatureLowersPointsWithTheSquareOfTheirDistanceFromTheOffsetLine) {
    // The camera's x, height and tilt are deliberately not zero: the drop must depend on z alone.
    auto& camera = MakeCamera({3, 10, 100}, {30, 0, 0});
    CameraConverter converter(constants);  // CameraOffset 31, Curvature -0.01
    converter.Set(camera, Vector2{1920, 1080});
    struct Case {
        float Z;
        float Lowered;
    };
    // The offset line lies at 100 - 31 = 69 and the drop is 0.01 times the squared distance from
    // it. At z 79 and 59 that is 10 away, so 1; at 89 it is 20 away, so 4; at 100 it is 31 away,
    // so 9.61.
    const Case cases[] = {{100 - 31, 0}, {100 - 21, 1}, {100 - 41, 1}, {100 - 11, 4}, {100, 9.61f}};
    for (const Case& c : cases) {
        const Vector3 p = converter.Convert({7, 2, c.Z});
        EXPECT_FLOAT_EQ(p.x, 7);
        EXPECT_NEAR(p.y, 2 - c.Lowered, 1e-4f) << c.Z;
        EXPECT_FLOAT_EQ(p.z, c.Z);
    }
    // The curved canvas position is the flat one of the lowered point.
    const Vector2 curved = converter.ToCanvasPosition({7, 2, 79}, {}, false);
    // At z 79 the drop is 1, so height 2 becomes 1. Leaving out the last argument selects the flat
    // conversion.
    const Vector2 flat = converter.ToCanvasPosition({7, 1, 79});
    EXPECT_NEAR(curved.x, flat.x, 1e-3f);
    EXPECT_NEAR(curved.y, flat.y, 1e-3f);
}

TEST_F(CameraConversionTest, NearScreenTestUsesStrictBoundsAndIgnoresDepth) {
    auto& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.orthographic = true;
    // The size is half the view's height, so the square view is 10 units each way.
    camera.orthographicSize = 5;  // viewport x = 0.5 + x / 10
    CameraConverter converter(constants);
    converter.Set(camera, Vector2{100, 100});
    struct Case {
        Vector3 Point;
        bool Visible;
    };
    // The limits lie a tenth of the view outside each edge. The points stay 0.01 to either side of
    // -0.1 and 1.1, so rounding cannot decide a case.
    const Case cases[] = {
        {{5.9f, 0, 10}, true},                                                  // 1.09
        {{6.1f, 0, 10}, false},                                                 // 1.11
        {{-5.9f, 0, 10}, true},                                                 // -0.09
        {{-6.1f, 0, 10}, false},                                                // -0.11
        {{0, 5.9f, 10}, true},   {{0, -6.1f, 10}, false}, {{0, 0, -10}, true},  // behind the camera
    };
    for (const Case& c : cases) EXPECT_EQ(converter.IsVisible(c.Point), c.Visible) << c.Point.x << "," << c.Point.y;
}

TEST_F(CameraConversionTest, GroundBoxSpansTheCornerRaysOnThePlayersPlaneAndUpToTheCamera) {
    // At height 20 with 45 degrees to each side, the corner rays reach the ground 20 units out in
    // x and z.
    auto& camera = MakeCamera({4, 20, 6}, {90, 0, 0}, 90.0f);  // looking straight down, 45 degrees each way
    CameraGeometry withoutPlayer(&camera);
    const Platform::Bounds box = withoutPlayer.GetBounds();
    EXPECT_NEAR(box.center.x, 4, 1e-3f);
    EXPECT_NEAR(box.center.z, 6, 1e-3f);
    EXPECT_NEAR(box.extents.x, 20, 1e-2f);
    EXPECT_NEAR(box.extents.z, 20, 1e-2f);
    // Without a player the plane is at height 0, so the box runs from 0 to 20: centre 10,
    // half-height 10.
    EXPECT_FLOAT_EQ(box.center.y, 10);
    EXPECT_FLOAT_EQ(box.extents.y, 10);
    // The static accessor hands out the box without needing the instance, here right after
    // GetBounds computed it.
    EXPECT_EQ(CameraGeometry::Bounds().center, box.center);

    // A player at height 5 raises the plane, leaving 20 - 5 = 15 units of fall and so 15 units of
    // reach. The half-height is expected to stay 10.
    CameraGeometry withPlayer(&camera, [] { return std::optional<Vector3>(Vector3{0, 5, 0}); });
    const Platform::Bounds raised = withPlayer.GetBounds();
    EXPECT_NEAR(raised.extents.x, 15, 1e-2f);
    EXPECT_FLOAT_EQ(raised.extents.y, 10);
    EXPECT_FLOAT_EQ(CameraGeometry::Minimum(3, -1, 2, 0), -1);
    EXPECT_FLOAT_EQ(CameraGeometry::Maximum(3, -1, 2, 7), 7);
}

TEST_F(CameraConversionTest, FirstCameraUpdateFindsTheGameCanvasAndLaterOnesReachEveryListener) {
    struct Counter : IRuntimeCameraUpdatedListener {
        int Calls = 0;
        Vector2 Centre;
        void CameraUpdate(ICameraConverter& c) override {
            ++Calls;
            Centre = c.ToCanvasPosition({0, 0, 10});
        }
    };
    // Must exist before the first refresh, which is when the canvas is searched for.
    Platform::GameObject& canvas = Platform::Ui::CreateUiObject("GameCanvas", nullptr, manager);
    canvas.AddComponent<Platform::Ui::Canvas>();
    auto runtime = std::make_shared<RuntimeCameraUpdateHandler>(constants);
    Counter counter;
    // The listener is handed over as a plain pointer to a local, so it has to be unsubscribed
    // before it goes out of scope.
    runtime->Subscribe(&counter);
    VirtualCameraUpdateHandler handler({runtime});
    Platform::GameObject& rigObject = manager.CreateGameObject("Rig");
    auto& rig = rigObject.AddComponent<Platform::Render::CameraRig>();
    rig.GetOutputCamera().pixelSize = {1000, 1000};

    handler.RefreshCamera(rig);
    // The first refresh only establishes the root; listeners are reached from the second on.
    EXPECT_EQ(counter.Calls, 0);
    EXPECT_TRUE(handler.HasRoot());
    handler.RefreshCamera(rig);
    EXPECT_EQ(counter.Calls, 1);
    EXPECT_NEAR(counter.Centre.x, 960, 1e-2f);  // half the headless screen
    runtime->Unsubscribe(&counter);
    handler.RefreshCamera(rig);
    // Still 1, because the refresh after unsubscribing must not reach the counter.
    EXPECT_EQ(counter.Calls, 1);
    handler.Dispose();
    EXPECT_FALSE(handler.HasRoot());
}

}  // namespace
