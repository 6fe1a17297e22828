/*
 * Checks camera projection and culling against hand-worked points, then the rig that drives an
 * output camera from virtual cameras, then the scene walk that feeds a render backend. The
 * fixtures own a SceneManager and keep plain pointers to parts that live in it. In the rig tests a
 * virtual camera gets its follow target first; ManualUpdate then picks the active one, places the
 * output camera and calls the listeners. The main camera, the list of virtual cameras and the
 * listeners are reached through static calls, so state left by one test could show in the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/CameraRig.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {
namespace {

// The tolerance is absolute and holds for each component on its own, so large coordinates get no
// extra slack.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // The scene holds the camera and the fixture only points at it, so the pointer is good
        // until a test destroys the object.
        camera = &scenes.CreateGameObject("Camera").AddComponent<Camera>();
        camera->fieldOfView = 90;
        // 200 by 100 pixels gives the aspect of 2 on which the hand-worked x values rest.
        camera->pixelSize = {200, 100};
        camera->nearClipPlane = 1;
        camera->farClipPlane = 100;
    }
    SceneManager scenes;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, HandCheckedViewportPointsOfAnUnturnedCamera) {
    // fov 90: at depth d the view spans ±d vertically and ±2d horizontally (aspect 2).
    ExpectNear(camera->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    // At depth 10 the half height is 10 * tan(45°) = 10 and the half width 20, so this point is
    // the top right corner. The z of the result stays the depth in world units.
    ExpectNear(camera->WorldToViewportPoint({20, 10, 10}), {1, 1, 10});
    ExpectNear(camera->WorldToViewportPoint({-20, -10, 10}), {0, 0, 10});
    // x = 10 is half of the half width 20, so viewport x is 0.75 and 0.75 * 200 = 150 pixels.
    ExpectNear(camera->WorldToScreenPoint({10, 0, 10}), {150, 50, 10});
    // Camera space looks down -Z while the unturned camera looks along world +Z, so the matrix
    // must flip z.
    ExpectNear(camera->GetCameraToWorldMatrix().MultiplyPoint3x4({0, 0, -1}), {0, 0, 1});
}

struct RoundTripCase {
    Vector3 position;
    Vector3 euler;
    Vector3 world;
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Projects a world point and brings it back, once in viewport and once in screen coordinates. The
// depth kept in z is what makes the way back unique.
TEST_P(CameraRoundTripTest, WorldToViewportToWorldAndRayThroughThePoint) {
    camera->GetTransform().SetPosition(GetParam().position);
    camera->GetTransform().SetLocalEulerAngles(GetParam().euler);
    const Vector3 world = GetParam().world;
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    ExpectNear(camera->ViewportToWorldPoint(viewport), world);
    const Ray ray = camera->ViewportPointToRay(viewport);
    // The direction is measured from the ray's own origin, so the check holds wherever along the
    // line of sight the ray starts.
    const Vector3 toPoint = (world - ray.origin).Normalized();
    ExpectNear(ray.direction, toPoint);
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
}

// Each point lies in front of its camera; in the last pose, for example, the camera looks straight
// down from y = 10 at a point of depth 10. The poses cover no turn, pitch alone, pitch with yaw,
// and the vertical view, where yaw and roll are hard to tell apart.
INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTripTest,
                         ::testing::Values(RoundTripCase{{0, 0, 0}, {0, 0, 0}, {3, -2, 15}},
                                           RoundTripCase{{5, 20, -5}, {60, 0, 0}, {5, 0, 10}},
                                           RoundTripCase{{-3, 4, 2}, {30, 135, 0}, {-10, 1, -8}},
                                           RoundTripCase{{0, 10, 0}, {90, 0, 0}, {1, 0, 2}}));

// With the camera at z = -10 the origin is at depth 10, where the view reaches x = ±20 and y =
// ±10.
TEST_F(CameraTest, FrustumPlanesOnHandCheckedPoints) {
    camera->GetTransform().SetPosition({0, 0, -10});
    const auto planes = camera->CalculateFrustumPlanes();
    // left, right, bottom, top, near, far; all positive inside.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 0}), 0.0f);
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, -8}), 1.0f, 1e-3f);   // near plane at z = -9
    // The far plane gets a tolerance ten times wider than the near plane.
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 80}), 10.0f, 1e-2f);  // far plane at z = 90
    EXPECT_LT(planes[0].GetDistanceToPoint({-25, 0, 0}), 0.0f);           // left of x = -20 at depth 10
    EXPECT_LT(planes[3].GetDistanceToPoint({0, 11, 0}), 0.0f);            // above y = 10 at depth 10
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({0, 0, 0}, {1, 1, 1})));
    // The centre is outside the left plane but the right side of the box reaches past x = -20, so
    // a test of the centre alone would wrongly drop it.
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({-20.4f, 0, 0}, {1, 1, 1})));  // straddles the left plane
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, -20}, {1, 1, 1})));    // behind the camera
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, 200}, {1, 1, 1})));    // beyond the far plane
}

// A camera counts as main only once it is flagged, and of two flagged ones the earlier wins. The
// first expectation also needs no flagged camera to be left alive from elsewhere.
TEST_F(CameraTest, MainCameraIsTheFirstLiveFlaggedOne) {
    EXPECT_EQ(Camera::GetMain(), nullptr);
    camera->isMain = true;
    auto& second = scenes.CreateGameObject("Second").AddComponent<Camera>();
    second.isMain = true;
    EXPECT_EQ(Camera::GetMain(), camera);
    // Destroying the object must take effect for GetMain at once, with no frame run in between.
    camera->GetGameObject().Destroy();
    EXPECT_EQ(Camera::GetMain(), &second);
}

class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        // No Camera is added here: the tests get the output camera from the rig itself.
        rig = &scenes.CreateGameObject("Brain").AddComponent<CameraRig>();
        target = &scenes.CreateGameObject("Player").GetTransform();
    }
    // Makes an enabled virtual camera that follows the player. The order of calls matters to tests
    // with equal priorities, since the latest enabled one is preferred.
    VirtualCamera& MakeVirtual(const std::string& name, int priority) {
        auto& v = scenes.CreateGameObject(name).AddComponent<VirtualCamera>();
        v.priority = priority;
        // The target is held weakly, so following it does not keep it alive.
        v.follow = Weak<Transform>::From(target);
        return v;
    }
    SceneManager scenes;
    CameraRig* rig = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityFollowsAndListenersRunInOrderAfterEachUpdate) {
    auto& low = MakeVirtual("Low", 5);
    auto& high = MakeVirtual("High", 20);
    // The expected place is target + offset - forward * distance: (1, 0, 1) + (0, 2, 0) - (0, 0,
    // 10) = (1, 2, -9).
    high.cameraDistance = 10;
    high.trackedObjectOffset = {0, 2, 0};
    high.fieldOfView = 40;
    target->SetPosition({1, 0, 1});
    std::vector<std::string> calls;
    // The listener list is static and the lambdas capture the local calls by reference, so both
    // must be unsubscribed before this test returns. The position check inside the listener proves
    // that the output camera is placed before listeners run.
    const int a = CameraRig::SubscribeCameraUpdated([&](CameraRig& r) {
        calls.push_back("a");
        ExpectNear(r.GetOutputCamera().GetTransform().GetPosition(), {1, 2, -9});
    });
    const int b = CameraRig::SubscribeCameraUpdated([&](CameraRig&) { calls.push_back("b"); });
    rig->ManualUpdate(0);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), &high);
    EXPECT_FLOAT_EQ(rig->GetOutputCamera().fieldOfView, 40);
    CameraRig::UnsubscribeCameraUpdated(a);
    // A disabled camera drops out of the choice in spite of its higher priority, so the next
    // update falls back to Low.
    high.SetEnabled(false);
    rig->ManualUpdate(0);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), &low);
    CameraRig::UnsubscribeCameraUpdated(b);
    // The first update calls a and b; the second, after a is unsubscribed, calls b alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(CameraRig::GetCameraUpdatedListenerCount(), 0);
}

// The rig keeps its output camera and a virtual camera its orbit between frames: a part destroyed or
// added since must be seen at the next update, not the one kept.
TEST_F(CameraRigTest, TheOutputCameraAndTheOrbitAreFoundAgainAfterTheirPartsChange) {
    auto& view = MakeVirtual("View", 10);
    // With no distance the output camera sits exactly on the target, which makes the orbit's share
    // of the position easy to read later.
    view.cameraDistance = 0;
    target->SetPosition({3, 0, 0});
    rig->ManualUpdate(0);
    Camera* first = &rig->GetOutputCamera();
    // Asking twice without a change must give the same camera and not make another.
    EXPECT_EQ(&rig->GetOutputCamera(), first);
    // Destroys the component alone; the rig's object stays and must get a new camera at the next
    // update.
    scenes.Destroy(*first);
    rig->ManualUpdate(0);
    Camera& second = rig->GetOutputCamera();
    // The new camera is judged by its state and by its place on the rig's object. Its address is
    // not compared with the old one, since freed memory may be used again.
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_EQ(rig->GetGameObject().GetComponent<Camera>(), &second);
    ExpectNear(second.GetTransform().GetPosition(), {3, 0, 0});
    auto& orbit = view.GetGameObject().AddComponent<OrbitalFollow>();
    // The orbit now sets the place: (3, 0, 0) + (0, 0, -2) = (3, 0, -2).
    orbit.followOffset = {0, 0, -2};
    rig->ManualUpdate(0);
    // the orbit added after the first updates
    ExpectNear(second.GetTransform().GetPosition(), {3, 0, -2});
    scenes.Destroy(orbit);
    rig->ManualUpdate(0);
    // the orbit destroyed
    ExpectNear(second.GetTransform().GetPosition(), {3, 0, 0});
}

TEST_F(CameraRigTest, EqualPriorityPrefersTheLatestEnabledAndImpulsesDecay) {
    auto& first = MakeVirtual("First", 10);
    auto& second = MakeVirtual("Second", 10);
    rig->ManualUpdate(0);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), &second);
    // Switching First off and on again makes it the latest enabled, which turns the tie in its
    // favour.
    first.SetEnabled(false);
    first.SetEnabled(true);
    rig->ManualUpdate(0);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), &first);
    // The resting place is read first, so the shake can be checked as a difference from it.
    const Vector3 rest = rig->GetOutputCamera().GetTransform().GetPosition();
    rig->GenerateImpulse({0, 0, 0}, {0, 1, 0}, 0.2f);  // made at real time 0 (no loop)
    rig->ManualUpdate(0.1);
    // At 0.1 of its 0.2 length half of the push (0, 1, 0) is left, hence 0.5 upwards.
    ExpectNear(rig->GetOutputCamera().GetTransform().GetPosition(), rest + Vector3{0, 0.5f, 0});
    // Past its length the impulse must leave the list as well as the picture, and the camera must
    // return to rest without drift.
    rig->ManualUpdate(0.3);
    ExpectNear(rig->GetOutputCamera().GetTransform().GetPosition(), rest);
    EXPECT_TRUE(rig->GetImpulses().empty());
}

TEST_F(CameraRigTest, WarpMovesOnlyTheCamerasFollowingThatTarget) {
    auto& v = MakeVirtual("V", 10);
    // Even with following switched off, a warp of the follow target still moves the camera.
    v.followEnabled = false;
    v.GetTransform().SetPosition({0, 5, 0});
    Transform& other = scenes.CreateGameObject("Other").GetTransform();
    // Other is not this camera's follow target, so the call must change neither the position nor
    // the warp count. Only the second call adds its delta: (0, 5, 0) + (10, 0, 0).
    v.OnTargetObjectWarped(other, {100, 0, 0});
    v.OnTargetObjectWarped(*target, {10, 0, 0});
    ExpectNear(v.GetTransform().GetPosition(), {10, 5, 0});
    EXPECT_EQ(v.GetWarpCount(), 1);
}

TEST_F(CameraRigTest, TheRegistryListsCamerasAsTheRigPrefersThemAndFramingFollowsTheTarget) {
    auto& low = MakeVirtual("Low", 5);
    auto& first = MakeVirtual("First", 20);
    auto& latest = MakeVirtual("Latest", 20);
    // Find takes a rank, not a creation number: higher priority comes first, and ranks outside the
    // list on either side give null.
    EXPECT_EQ(VirtualCamera::Find(0), &latest) << "equal priority: the latest enabled first";
    EXPECT_EQ(VirtualCamera::Find(1), &first);
    EXPECT_EQ(VirtualCamera::Find(2), &low);
    EXPECT_EQ(VirtualCamera::Find(3), nullptr);
    EXPECT_EQ(VirtualCamera::Find(-1), nullptr);
    rig->ManualUpdate(0);
    EXPECT_EQ(rig->GetActiveVirtualCamera(), VirtualCamera::Find(0));

    low.follow = {};
    EXPECT_FALSE(FramingTransposer::Of(low).has_value()) << "no target, no framing";
    std::optional<FramingTransposer> framing = FramingTransposer::Of(first);
    // An assertion that stops the test, because the optional is dereferenced below.
    ASSERT_TRUE(framing.has_value());
    // The framing keeps no copy of the settings: what is set through it appears in the virtual
    // camera's own fields.
    framing->SetCameraDistance(12.5f);
    framing->SetTrackedObjectOffset({0, 3, 0});
    EXPECT_EQ(first.cameraDistance, 12.5f);
    EXPECT_EQ(framing->GetTrackedObjectOffset(), (Vector3{0, 3, 0}));
    // The framing outlives its camera here. It must notice that the camera is gone, since a plain
    // pointer would dangle in the calls that follow.
    scenes.Destroy(first.GetGameObject());
    EXPECT_FALSE(framing->IsAlive());
    EXPECT_EQ(framing->GetCameraDistance(), 0.0f) << "a gone camera reads zero";
    framing->SetCameraDistance(3.0f);  // and takes nothing
}

TEST(RendererTest, HeadlessBackendRecordsVisibleMeshesOnly) {
    SceneManager scenes;
    auto& camera = scenes.CreateGameObject("Camera").AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateNormals();
    // (1, 0, 0) × (0, 1, 0) = (0, 0, 1), so this vertex order gives a normal along +Z.
    ExpectNear(mesh->normals[0], {0, 0, 1});
    // Three vertices allow the indices 0 to 2. The mesh is drawn below, after the refused call.
    EXPECT_THROW(mesh->SetTriangles({0, 1, 3}), std::out_of_range);
    GameObject& front = scenes.CreateGameObject("Front");
    front.GetTransform().SetPosition({0, 0, 10});
    front.AddComponent<MeshRenderer>().mesh = mesh;
    GameObject& behind = scenes.CreateGameObject("Behind");
    behind.GetTransform().SetPosition({0, 0, -10});
    behind.AddComponent<MeshRenderer>().mesh = mesh;
    HeadlessRenderBackend backend;
    RenderScene(scenes, camera, backend);
    // The unturned camera at the origin looks along +Z, so the object at z = 10 is drawn and the
    // one at z = -10 is culled before it reaches the backend.
    ASSERT_EQ(backend.GetDraws().size(), 1u);
    EXPECT_EQ(backend.GetDraws()[0].meshId, mesh->GetId());
    EXPECT_EQ(backend.GetFrameCount(), 1);
}

// Keeps what the walk hands over, in order.
class OrderBackend final : public IRenderBackend {
public:
    // Clearing here means that order holds the latest frame only.
    void BeginFrame(const Camera&) override { order.clear(); }
    // The meshes in the test are one shared object, so the material number is what tells the draws
    // apart.
    void Draw(const DrawCall& call, const Mesh&) override { order.push_back("mesh " + std::to_string(call.material)); }
    void DrawGizmos(const std::vector<GizmoPrimitive>&) override {}
    void DrawParticles(const ParticleSystem& system) override {
        order.push_back("particles " + system.GetGameObject().GetName());
    }
    void SetLighting(const SceneLighting& lighting) override { intensity = lighting.sun.r; }
    void EndFrame() override {}
    std::vector<std::string> order;
    // Starts at a value no colour in the test gives, so a walk that never sets the lighting fails
    // the check.
    float intensity = -1.0f;
};

// One walk hands over every part it draws: meshes as met, then the particle systems in the order met,
// the first enabled light of a seen object; copies of parts keep what they are for the walk.
TEST(RendererTest, TheWalkDrawsMeshesThenParticlesAndLightsTheSceneWithTheFirstSeenLight) {
    SceneManager scenes;
    auto& camera = scenes.CreateGameObject("Camera").AddComponent<Camera>();
    // All layers are seen except layer 5, where Hidden goes.
    camera.cullingMask = ~(1 << 5);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetTriangles({0, 1, 2});
    // Places the object in view and returns the renderer, so the caller can switch it off.
    auto addMesh = [&](GameObject& object, int material) {
        object.GetTransform().SetPosition({0, 0, 10});
        auto& r = object.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material = material;
        return &r;
    };
    // Created before the meshes on purpose: its particles must still come after them.
    GameObject& sparks = scenes.CreateGameObject("Sparks");
    sparks.AddComponent<ParticleSystem>().Emit(3);
    GameObject& first = scenes.CreateGameObject("First");
    addMesh(first, 1);
    GameObject& hidden = scenes.CreateGameObject("Hidden");
    hidden.SetLayer(5);
    addMesh(hidden, 2);
    // This light is met before the one on Lit. If the walk ignored the layer, the intensity would
    // come from this brighter colour.
    auto& hiddenLight = hidden.AddComponent<Light>();
    hiddenLight.color = Color(0.9f, 0.9f, 0.9f);
    GameObject& off = scenes.CreateGameObject("Off");
    addMesh(off, 3)->SetEnabled(false);
    // A disabled light must be passed over too, although the camera sees its object.
    off.AddComponent<Light>().SetEnabled(false);
    GameObject& lit = scenes.CreateGameObject("Lit");
    auto& light = lit.AddComponent<Light>();
    light.color = Color(0.5f, 0.5f, 0.5f);
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    // The copy starts with material 1 like First; changing it to 4 must leave First alone, which
    // the order "mesh 1", "mesh 4" shows.
    GameObject& copy = Instantiate(first, nullptr, registry);
    copy.GetComponent<MeshRenderer>()->material = 4;
    GameObject& smoke = Instantiate(sparks, nullptr, registry);
    smoke.SetName("Smoke");
    OrderBackend backend;
    RenderScene(scenes, camera, backend);
    EXPECT_EQ(backend.order, (std::vector<std::string>{"mesh 1", "mesh 4", "particles Sparks", "particles Smoke"}));
    // The expected value is asked of the light itself, so the test does not depend on how a colour
    // becomes sunlight.
    EXPECT_FLOAT_EQ(backend.intensity, light.GetLighting().sun.r) << "the light of an object the camera sees";
}

}  // namespace
}  // namespace Platform::Render
