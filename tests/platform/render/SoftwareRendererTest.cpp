// Render targets drawn on the CPU: a textured quad seen from in front, its back culled, layers the
// camera does not see left out; and the orbit body of a virtual camera.
#include <gtest/gtest.h>

#include "platform/render/CameraRig.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {
namespace {

// A unit quad at z = 2 facing -Z (clockwise seen from the origin), left half red, right half blue.
struct QuadScene : ::testing::Test {
    QuadScene() {
        auto& cameraObject = scenes.CreateGameObject("Camera");
        camera = &cameraObject.AddComponent<Camera>();
        camera->fieldOfView = 60;
        camera->nearClipPlane = 0.1f;
        camera->targetTexture = std::make_shared<RenderTexture>(16, 16);
        // Matches the size of the target, so the projection and the picture have the same aspect.
        camera->pixelSize = {16, 16};
        auto mesh = std::make_shared<Mesh>();
        // At z = 2 with a field of view of 60 the half height is 2 * tan(30°), about 1.155, for 8
        // pixels. The half side 0.5 is then about 3.5 pixels, so the quad covers the pixels 5 to
        // 10 both ways.
        mesh->vertices = {{-0.5f, -0.5f, 2}, {-0.5f, 0.5f, 2}, {0.5f, 0.5f, 2}, {0.5f, -0.5f, 2}};
        mesh->uv0 = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        quad = &scenes.CreateGameObject("Quad").AddComponent<MeshRenderer>();
        quad->mesh = mesh;
        // Two texels side by side, one for each half of the quad.
        auto texture = std::make_shared<Texture2D>(2, 1);
        texture->SetPixel(0, 0, Color::Red());
        texture->SetPixel(1, 0, Color::Blue());
        quad->mainTexture = texture;
    }
    // Colours lie row by row, 16 to a row: At(9, 8) is entry 9 + 16 * 8 = 137.
    Color At(int x, int y) const { return camera->targetTexture->Colors()[static_cast<size_t>(x + 16 * y)]; }
    SceneManager scenes;
    Camera* camera = nullptr;
    MeshRenderer* quad = nullptr;
};

}  // namespace

TEST_F(QuadScene, TheFrontOfAQuadIsDrawnWithItsTextureAndTheBackIsCulled) {
    RenderToTexture(scenes, *camera, true);
    EXPECT_GT(At(6, 8).r, 0.4f) << "left: red";
    // Exactly zero: pixel 6 falls at u of about 0.28, between the two texel centres, so blending
    // the texels would let some blue in.
    EXPECT_EQ(At(6, 8).b, 0.0f);
    EXPECT_GT(At(9, 8).b, 0.4f) << "right: blue";
    EXPECT_EQ(At(0, 0), Color::Clear()) << "the quad does not reach the corner";
    Texture2D picture(16, 16);
    ReadPixels(*camera->targetTexture, picture);
    EXPECT_EQ(picture.GetPixel(9, 8), At(9, 8));
    // Reading needs a picture of the same size as the target and refuses another instead of
    // scaling.
    EXPECT_THROW(ReadPixels(*camera->targetTexture, *std::make_shared<Texture2D>(8, 8)), std::invalid_argument);

    // From z = 4, turned around, the quad is again at depth 2 and fills the same pixels. An empty
    // centre can then only come from culling, and from the earlier picture having been cleared.
    camera->GetTransform().SetPosition({0, 0, 4});
    camera->GetTransform().SetEulerAngles({0, 180, 0});
    RenderToTexture(scenes, *camera, true);
    EXPECT_EQ(At(8, 8), Color::Clear()) << "seen from behind";
}

TEST_F(QuadScene, ACameraSeesOnlyTheLayersOfItsCullingMask) {
    quad->GetGameObject().SetLayer(30);
    camera->cullingMask = ~(1 << 30);
    RenderToTexture(scenes, *camera, true);
    EXPECT_EQ(At(8, 8), Color::Clear());
    // The counter-check: with only bit 30 set the quad appears, so the empty picture before was
    // the mask's doing.
    camera->cullingMask = 1 << 30;
    RenderToTexture(scenes, *camera, true);
    EXPECT_NE(At(8, 8), Color::Clear());
    // Rendering to a texture needs a target, and its absence is reported as an error.
    camera->targetTexture.reset();
    EXPECT_THROW(RenderToTexture(scenes, *camera), std::logic_error);
}

TEST(OrbitalFollowTest, TheVirtualCameraOrbitsItsTargetAndLooksAtItFromOffCentre) {
    SceneManager scenes;
    auto& target = scenes.CreateGameObject("Target");
    target.GetTransform().SetPosition({1, 0, 1});
    auto& object = scenes.CreateGameObject("Orbit");
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.follow = Weak<Transform>::From(&target.GetTransform());
    // The orbit goes on the virtual camera's own object, where the camera finds it.
    auto& orbit = object.AddComponent<OrbitalFollow>();
    orbit.followOffset = {0, 0, -2};
    orbit.heading = 90;
    // Called directly, without a rig, so the virtual camera moves its own transform here.
    camera.UpdateState();
    const Vector3 p = object.GetTransform().GetPosition();
    // A heading of 90 turns the offset (0, 0, -2) into (-2, 0, 0), and the target at (1, 0, 1)
    // gives (-1, 0, 1). To face the target the camera must look along +x.
    EXPECT_NEAR(p.x, -1.0f, 1e-4f) << "turned a quarter: the offset points to -x";
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().Forward().x, 1.0f, 1e-4f);
    orbit.lookOffset = {0.5f, 0};
    camera.UpdateState();
    // Looking along +x, the camera's right is -z, so 0.5 to the right takes z from 1 to 0.5.
    EXPECT_NEAR(object.GetTransform().GetPosition().z, 0.5f, 1e-4f) << "moved along its own right (-z)";
}

}  // namespace Platform::Render
