#include <cmath>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/core/PlayerLoop.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/desktop/GlRenderer.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/text/RichText.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "support/TempFolder.hpp"

namespace Platform::Desktop {
namespace {

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = DesktopWindow::Open({"Test", 160, 120, false, true}, error);
        ASSERT_NE(window, nullptr) << "no window under the test display: " << error;
        renderer = std::make_unique<GlRenderer>();
        const Vector2 size = window->Size();
        renderer->SetViewport(static_cast<int>(size.x), static_cast<int>(size.y));
        GameObject& eye = scenes.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0, 0, -5});
        camera = &eye.AddComponent<Render::Camera>();
        camera->pixelSize = size;
    }
    std::array<std::uint8_t, 4> Pixel(int x, int yFromTop) {
        int w = 0, h = 0;
        const auto pixels = window->ReadPixels(w, h);
        const size_t at = (static_cast<size_t>(yFromTop) * w + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    SceneManager scenes;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    Render::Camera* camera = nullptr;
};

// A red square of side 2 * half facing the camera, lit from above.
Render::Mesh RedSquare(float half) {
    Render::Mesh square;
    square.vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    square.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    square.colors = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    square.SetTriangles({0, 2, 1, 0, 3, 2});
    return square;
}

TEST_F(DesktopWindowTest, DrawsAMeshTheUiAndText) {
    Render::Mesh quad = RedSquare(1);
    GameObject& canvasObject = Ui::CreateUiObject("Canvas", nullptr, scenes);
    auto& canvas = canvasObject.AddComponent<Ui::Canvas>();
    canvas.SetScreen(window->Size(), 1);
    GameObject& panel = Ui::CreateUiObject("Panel", &canvasObject.GetTransform(), scenes);
    auto& rect = *panel.GetComponent<Ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({30, 20});
    panel.AddComponent<Ui::Image>().color = Color{0, 1, 0, 1};
    GameObject& caption = Ui::CreateUiObject("Caption", &canvasObject.GetTransform(), scenes);
    auto& captionRect = *caption.GetComponent<Ui::RectTransform>();
    captionRect.SetAnchorMin({0, 1});
    captionRect.SetAnchorMax({0, 1});
    captionRect.SetPivot({0, 1});
    captionRect.SetSizeDelta({150, 30});
    auto& label = caption.AddComponent<Ui::Label>();
    label.fontSize = 24;
    label.color = Color{0, 0, 0, 1};
    label.SetText("Привет");

    renderer->clearColor = Color{0, 0, 1, 1};
    renderer->BeginFrame(*camera);
    renderer->Draw({quad.GetId(), 0, Matrix4x4::Identity()}, quad);
    renderer->EndFrame();
    renderer->DrawUi(scenes);
    EXPECT_EQ(renderer->UploadedMeshCount(), 1);
    const auto middle = Pixel(80, 60);
    EXPECT_GT(middle[0], 100);  // the lit red quad
    EXPECT_LT(middle[2], 50);
    const auto corner = Pixel(5, 115);  // lower-left: the green image
    EXPECT_GT(corner[1], 200);
    EXPECT_LT(corner[0], 50);
    int dark = 0;  // the text's pixels in the top band
    for (int x = 0; x < 100; ++x)
        for (int y = 2; y < 26; ++y) dark += Pixel(x, y)[2] < 100;
    EXPECT_GT(dark, 30);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(folder.Path / "frame.png", error)) << error;
    // The file holds the frame's pixels exactly, rows from the top.
    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load((folder.Path / "frame.png").c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    const auto frame = window->ReadPixels(w, h);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), png)) << "the PNG is not the frame";
    EXPECT_EQ(channels, 4);
    stbi_image_free(png);
    EXPECT_FALSE(window->SaveScreenshot(folder.Path / "no-such-folder" / "frame.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    window->Present();
}

// Opaque quads are laid into the depth buffer before the world so that nothing under them is shaded;
// what shows must still be what drawing every quad in order over the world shows.
TEST_F(DesktopWindowTest, TheInterfaceOverTheWorldShowsAsEveryQuadDrawnInOrder) {
    Render::Mesh wall = RedSquare(20);  // past the view's edges
    // An 8 x 4 sheet: "Solid" white throughout, "Holey" white on its left half and clear on its right.
    std::vector<std::uint8_t> sheet(8 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 6; x < 8; ++x) sheet[(y * 8 + x) * 4 + 3] = 0;
    renderer->SetSpriteSheet(8, 4, sheet, {{"Solid", {Rect(0, 0, 4, 4), 0}}, {"Holey", {Rect(4, 0, 4, 4), 0}}});

    GameObject& canvasObject = Ui::CreateUiObject("Canvas", nullptr, scenes);
    canvasObject.AddComponent<Ui::Canvas>().SetScreen(window->Size(), 1);
    // An image over [x, x + w) x [y, y + h), y from the bottom.
    auto image = [&](Transform& parent, float x, float y, float w, float h, Color color,
                     const char* sprite = nullptr) -> GameObject& {
        GameObject& object = Ui::CreateUiObject("Image", &parent, scenes);
        auto& rect = *object.GetComponent<Ui::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({w, h});
        auto& picture = object.AddComponent<Ui::Image>();
        picture.color = color;
        if (sprite != nullptr) picture.SetSprite(sprite);
        return object;
    };
    Transform& root = canvasObject.GetTransform();
    const Color green{0, 1, 0, 1}, halfWhite{1, 1, 1, 0.5f}, halfBlack{0, 0, 0, 0.5f};
    image(root, 0, 40, 30, 40, green, "Solid");  // opaque texels
    image(root, 32, 40, 30, 40, green);
    image(root, 32, 40, 30, 40, halfWhite);  // blended over an opaque quad
    image(root, 64, 40, 30, 40, halfBlack);
    image(root, 64, 40, 30, 40, green);  // hides a translucent quad
    image(root, 96, 40, 30, 40, Color{1, 1, 1, 1}, "Holey");
    image(root, 0, 90, 30, 20, green).AddComponent<Ui::CanvasGroup>().alpha = 0.5f;
    // An opaque quad in a viewport of half its height hides the world only inside the viewport.
    GameObject& viewport = image(root, 128, 40, 30, 20, Color{0, 0, 0, 0});
    GameObject& content = image(viewport.GetTransform(), 0, 0, 30, 40, green);
    viewport.AddComponent<Ui::ScrollRect>().content =
        Weak<Ui::RectTransform>::From(content.GetComponent<Ui::RectTransform>());

    renderer->clearColor = Color{0, 0, 1, 1};
    for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the first one's buffers
        renderer->CollectUi(scenes);
        renderer->BeginFrame(*camera);
        renderer->Draw({wall.GetId(), 0, Matrix4x4::Identity()}, wall);
        renderer->EndFrame();
        renderer->DrawUi(scenes);
        const auto world = Pixel(80, 5);
        ASSERT_GT(world[0], 100);
        ASSERT_LT(world[2], 50);
        auto at = [&](int x, int yFromBottom) { return Pixel(x, 119 - yFromBottom); };
        using P = std::array<std::uint8_t, 4>;
        EXPECT_EQ(at(15, 60), (P{0, 255, 0, 255}));
        const auto veiled = at(47, 60);
        EXPECT_NEAR(veiled[0], 128, 1);
        EXPECT_EQ(veiled[1], 255);
        EXPECT_NEAR(veiled[2], 128, 1);
        EXPECT_EQ(at(79, 60), (P{0, 255, 0, 255}));
        EXPECT_EQ(at(99, 60), (P{255, 255, 255, 255}));  // the sprite's opaque half
        EXPECT_EQ(at(123, 60), world);                   // the world through its clear half
        const auto faded = at(15, 100);                  // a faded group hides nothing
        EXPECT_NEAR(faded[0], world[0] / 2, 1);
        EXPECT_NEAR(faded[1], 128, 1);
        EXPECT_EQ(at(143, 50), (P{0, 255, 0, 255}));
        EXPECT_EQ(at(143, 70), world);  // outside the viewport: the world, not the clear colour
    }
}

TEST_F(DesktopWindowTest, AChangedMeshIsUploadedAgainAndUnusedOnesAreCollected) {
    Render::Mesh mesh;
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    mesh.SetTriangles({0, 2, 1});
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame(*camera);
        if (frame < 2) renderer->Draw({mesh.GetId(), 0, Matrix4x4::Identity()}, mesh);
        renderer->EndFrame();
        if (frame == 0) mesh.SetTriangles({0, 1, 2});
    }
    EXPECT_EQ(renderer->UploadedMeshCount(), 1);
    renderer->Collect(0);
    EXPECT_EQ(renderer->UploadedMeshCount(), 0);
}

// A block of six faces in six colours, each wound clockwise seen from outside.
Render::Mesh ColouredBlock() {
    Render::Mesh block;
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Color32 colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    std::vector<std::int32_t> triangles;
    for (int f = 0; f < 6; ++f) {
        // Two edges along the face with u x v pointing out: seen from outside, a, a+u, a+u+v, a+v
        // then go clockwise in a left-handed view.
        const Vector3 u = std::abs(n[f].y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        const Vector3 v = Vector3::Cross(n[f], u);
        const Vector3 a = n[f] * 0.5f - u * 0.5f - v * 0.5f;
        const auto base = static_cast<std::int32_t>(block.vertices.size());
        for (const Vector3& p : {a, a + u, a + u + v, a + v}) {
            block.vertices.push_back(p);
            block.normals.push_back(n[f]);
            block.colors.push_back(colours[f]);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + k);
    }
    block.SetTriangles(triangles);
    return block;
}

// The frame of `mesh` placed by `placed` seen from `eye` towards `target`; `twice` adds a second copy far
// behind the camera, so that both go in one instanced call that hands over every triangle.
std::vector<std::uint8_t> FrameOf(DesktopWindow& window, GlRenderer& renderer, Render::Camera& camera,
                                  const Render::Mesh& mesh, const Matrix4x4& placed, Vector3 eye, Vector3 target,
                                  bool twice) {
    camera.GetTransform().SetPosition(eye);
    const Vector3 look = target - eye;
    camera.GetTransform().SetRotation(
        Quaternion::LookRotation(look, std::abs(look.y) > 0.9f * look.Magnitude() ? Vector3{0, 0, 1} : Vector3::Up()));
    renderer.clearColor = Color{0, 0, 0, 1};
    renderer.BeginFrame(camera);
    renderer.Draw({mesh.GetId(), 0, placed}, mesh);
    if (twice) renderer.Draw({mesh.GetId(), 0, Matrix4x4::Translate(eye + look.Normalized() * -500.0f)}, mesh);
    renderer.EndFrame();
    int w = 0, h = 0;
    return window.ReadPixels(w, h);
}

long Coloured(const std::vector<std::uint8_t>& pixels) {
    long coloured = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) coloured += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0;
    return coloured;
}

TEST_F(DesktopWindowTest, AnObjectDrawnOnceLooksAsWhenEveryTriangleIsDrawn) {
    // Drawn once, the faces turned away from the camera are left out before the rasterizer sees them;
    // drawn twice in one call, every triangle goes. The frames must be the same from every side, from
    // the corners, from inside, turned and scaled.
    Render::Mesh block = ColouredBlock();
    const Matrix4x4 placed = Matrix4x4::TRS({0.3f, -0.2f, 0.1f}, Quaternion::Euler(20, 35, 10), {1.5f, 1, 2});
    const std::vector<Vector3> eyes = {{6, 0, 0},  {-6, 0, 0}, {0, 6, 0},   {0, -6, 0},  {0, 0, 6},
                                       {0, 0, -6}, {4, 4, 4},  {-4, 3, -5}, {3, -4, -3}, {0.1f, 0.2f, 0.1f}};
    for (const Vector3& eye : eyes) {
        const auto once = FrameOf(*window, *renderer, *camera, block, placed, eye, {0, 0, 0}, false);
        const auto all = FrameOf(*window, *renderer, *camera, block, placed, eye, {0, 0, 0}, true);
        // From inside every face looks away: nothing is drawn either way.
        if (eye.Magnitude() > 1.0f) {
            EXPECT_GT(Coloured(once), 100) << "the block is not in view from " << eye.x << " " << eye.y << " " << eye.z;
        }
        EXPECT_TRUE(once == all) << "the frames differ seen from " << eye.x << " " << eye.y << " " << eye.z;
    }
}

TEST_F(DesktopWindowTest, ALargeMeshPartlyInViewLooksAsWhenEveryTriangleIsDrawn) {
    // A field of blocks large enough to be cut into cells: drawn once, the cells out of view are left
    // out, and what shows must be what every triangle gives, with the field running out of the view on
    // every side, behind the camera and under it.
    Render::Mesh field;
    const Render::Mesh block = ColouredBlock();
    std::vector<std::int32_t> triangles;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            const Vector3 at{x * 2.0f - 9.0f, static_cast<float>((x + 2 * z) % 3) * 0.5f, z * 2.0f - 9.0f};
            const auto base = static_cast<std::int32_t>(field.vertices.size());
            for (std::size_t i = 0; i < block.vertices.size(); ++i) {
                field.vertices.push_back(block.vertices[i] + at);
                field.normals.push_back(block.normals[i]);
                field.colors.push_back(block.colors[i]);
            }
            for (const std::int32_t t : block.triangles) triangles.push_back(base + t);
        }
    field.SetTriangles(triangles);
    ASSERT_GE(triangles.size() / 3, 256u);
    const Matrix4x4 placed = Matrix4x4::TRS({0.5f, -1, 0.25f}, Quaternion::Euler(0, 15, 0), {1, 1, 1});
    struct View {
        Vector3 eye, target;
    };
    const View views[] = {{{0, 4, -14}, {6, 0, 4}},  {{9, 3, 9}, {-8, 0, -2}}, {{0, 2, 0}, {5, 0, 5}},
                          {{-3, 9, 1}, {-3, 0, 1}},  {{-12, 1, 0}, {0, 0, 0}}, {{2, 2.5f, -3}, {-9, -1, 9}},
                          {{14, 6, -14}, {0, 0, 0}}, {{0, -4, 0}, {3, 0, -3}}};
    for (const View& view : views) {
        const auto once = FrameOf(*window, *renderer, *camera, field, placed, view.eye, view.target, false);
        const auto all = FrameOf(*window, *renderer, *camera, field, placed, view.eye, view.target, true);
        EXPECT_GT(Coloured(once), 100) << "the field is not in view from " << view.eye.x << " " << view.eye.y << " "
                                       << view.eye.z;
        EXPECT_TRUE(once == all) << "the frames differ seen from " << view.eye.x << " " << view.eye.y << " "
                                 << view.eye.z;
    }
}

TEST(DesktopFrontEndTest, LoadsTheArtAndDrawsASprite) {
    SceneManager scenes;
    PlayerLoop loop;
    Ui::EventSystem events(scenes);
    std::string error;
    auto window = DesktopWindow::Open({"Test", 160, 120, false, true}, error);
    ASSERT_NE(window, nullptr) << error;
    DesktopFrontEnd front(std::move(window), scenes, loop, events);
    ASSERT_TRUE(front.LoadArt(Files::ResourceStore::Default(), error)) << error;
    GameObject& canvasObject = Ui::CreateUiObject("Canvas", nullptr, scenes);
    canvasObject.AddComponent<Ui::Canvas>().SetScreen(front.Window().Size(), 1);
    GameObject& button = Ui::CreateUiObject("Button", &canvasObject.GetTransform(), scenes);
    auto& rect = *button.GetComponent<Ui::RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({64, 32});
    button.AddComponent<Ui::Image>().SetSprite("Button");
    front.PollInput();
    front.Render();
    int w = 0, h = 0;
    // Render presented the frame; draw once more and read it before presenting.
    front.Renderer().DrawUi(scenes);
    const auto pixels = front.Window().ReadPixels(w, h);
    const size_t centre = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(pixels[centre + 1], pixels[centre]);  // the green button sprite
    EXPECT_GT(pixels[centre + 1], pixels[centre + 2]);
    Files::ResourceStore empty({std::filesystem::temp_directory_path() / "vv-no-art-here"});
    EXPECT_FALSE(front.LoadArt(empty, error));
    EXPECT_NE(error.find("BlockAtlas"), std::string::npos);
}

TEST_F(DesktopWindowTest, ParticlesAreDrawnAsSquaresInTheirColour) {
    GameObject& sparks = scenes.CreateGameObject("Sparks");
    auto& system = sparks.AddComponent<Render::ParticleSystem>();
    system.startColor = Color{1, 1, 0, 1};
    system.startSize = 1.5f;
    system.Emit(1, {0, 0, 0}, {0, 0, 0});
    renderer->clearColor = Color{0, 0, 1, 1};
    Render::RenderScene(scenes, *camera, *renderer);
    const auto middle = Pixel(80, 60);
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 200);
    EXPECT_LT(middle[2], 50);
    EXPECT_LT(Pixel(5, 5)[0], 50);  // the clear colour away from the particle
}

TEST(DesktopFrontEndTest, ASlicedImageKeepsItsCornersWhereAStretchedOneDoesNot) {
    SceneManager scenes;
    PlayerLoop loop;
    Ui::EventSystem events(scenes);
    std::string error;
    auto window = DesktopWindow::Open({"Test", 320, 240, false, true}, error);
    ASSERT_NE(window, nullptr) << error;
    DesktopFrontEnd front(std::move(window), scenes, loop, events);
    ASSERT_TRUE(front.LoadArt(Files::ResourceStore::Default(), error)) << error;
    GameObject& canvasObject = Ui::CreateUiObject("Canvas", nullptr, scenes);
    canvasObject.AddComponent<Ui::Canvas>().SetScreen(front.Window().Size(), 1);
    GameObject& panel = Ui::CreateUiObject("Panel", &canvasObject.GetTransform(), scenes);
    auto& rect = *panel.GetComponent<Ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({300, 200});
    auto& image = panel.AddComponent<Ui::Image>();
    image.SetSprite("Panel");  // 64 x 64, a 3-pixel border, corners of 10
    auto pixelAt = [&](int x, int yFromBottom) {
        front.Renderer().DrawUi(scenes);
        int w = 0, h = 0;
        const auto pixels = front.Window().ReadPixels(w, h);
        const size_t at = (static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4;
        return std::array<int, 3>{pixels[at], pixels[at + 1], pixels[at + 2]};
    };
    // Eight pixels in from the left edge, halfway up: inside the border once the corners keep their size.
    const auto stretched = pixelAt(8, 100);
    image.type = Ui::Image::Type::Sliced;
    const auto sliced = pixelAt(8, 100);
    EXPECT_LT(stretched[0], 160);  // the border's brown
    EXPECT_GT(sliced[0], 200);     // the panel's light fill
    EXPECT_GT(sliced[2], 150);
}

TEST(HeadlessRenderTest, CountsTheLiveParticlesOfActiveSystems) {
    SceneManager scenes;
    GameObject& eye = scenes.CreateGameObject("Camera");
    auto& camera = eye.AddComponent<Render::Camera>();
    GameObject& a = scenes.CreateGameObject("A");
    a.AddComponent<Render::ParticleSystem>().Emit(3, {}, {});
    GameObject& b = scenes.CreateGameObject("B");
    b.AddComponent<Render::ParticleSystem>().Emit(2, {}, {});
    b.SetActive(false);
    Render::HeadlessRenderBackend backend;
    Render::RenderScene(scenes, camera, backend);
    EXPECT_EQ(backend.GetParticleCount(), 3);
    b.SetActive(true);
    Render::RenderScene(scenes, camera, backend);
    EXPECT_EQ(backend.GetParticleCount(), 5);
}

TEST_F(DesktopWindowTest, KeyboardAxesStartAtRest) {
    DesktopInput input;
    window->PollEvents(input);
    EXPECT_EQ(input.keyboardAxes.x, 0.0f);
    EXPECT_FALSE(input.quit);
}

}  // namespace
}  // namespace Platform::Desktop

namespace Platform::Desktop {
namespace {

// A front end with the shipped art over one root canvas of the window's size.
struct ArtWindow {
    SceneManager scenes;
    PlayerLoop loop;
    Ui::EventSystem events{scenes};
    std::unique_ptr<DesktopFrontEnd> front;
    GameObject* canvas = nullptr;
    explicit ArtWindow(int width = 320, int height = 240) {
        std::string error;
        auto window = DesktopWindow::Open({"Test", width, height, false, true}, error);
        if (!window) throw std::runtime_error(error);
        front = std::make_unique<DesktopFrontEnd>(std::move(window), scenes, loop, events);
        if (!front->LoadArt(Files::ResourceStore::Default(), error)) throw std::runtime_error(error);
        canvas = &Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvas->AddComponent<Ui::Canvas>().SetScreen(front->Window().Size(), 1);
    }
    // A box anchored at the canvas's top-left corner.
    GameObject& Box(const char* name, Vector2 position, Vector2 size) {
        GameObject& object = Ui::CreateUiObject(name, &canvas->GetTransform(), scenes);
        auto& rect = *object.GetComponent<Ui::RectTransform>();
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }
    // The frame as drawn now: RGB by x and y from the bottom (UI points).
    std::vector<std::uint8_t> Draw(int& w, int& h) {
        front->Renderer().ClearFrame();
        front->Renderer().DrawUi(scenes);
        return front->Window().ReadPixels(w, h);
    }
};

long CountPixels(const std::vector<std::uint8_t>& pixels, int w, int h, Rect area,
                 const std::function<bool(int, int, int)>& test) {
    long n = 0;
    for (int y = std::max(0, static_cast<int>(area.yMin())); y < std::min(h, static_cast<int>(area.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(area.xMin())); x < std::min(w, static_cast<int>(area.xMax())); ++x) {
            const size_t at = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            n += test(pixels[at], pixels[at + 1], pixels[at + 2]);
        }
    return n;
}

TEST(RichLabelDrawing, ColourTagsAndInlineSpritesDrawWhereTheLayoutPutsThemAndFollowTheLabelsScale) {
    ArtWindow art;
    art.front->Renderer().clearColor = Color{0, 0, 0, 1};
    GameObject& line = art.Box("Line", {10, -10}, {300, 60});
    auto& label = line.AddComponent<Ui::Label>();
    label.fontSize = 40;
    label.SetText("<color=#FF0000>Red</color> <sprite name=\"CheckMark\">");
    auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 120 && b < 130; };
    int w = 0, h = 0;
    auto pixels = art.Draw(w, h);
    // The layout's sprite square, in screen points: the box's top-left corner is at (10, h - 10).
    const Text::RichTextLayout& layout = label.GetLayout();
    ASSERT_EQ(layout.sprites.size(), 1u);
    const Rect sprite = layout.sprites[0].rect;
    const Rect onScreen(10 + sprite.x, static_cast<float>(h) - 10 + sprite.y, sprite.width, sprite.height);
    const long redText = CountPixels(pixels, w, h, Rect(10, h - 70.0f, 300, 60), red);
    EXPECT_GT(redText, 100) << "the red run";
    EXPECT_GT(CountPixels(pixels, w, h, onScreen, green), sprite.width * sprite.height / 3) << "the check mark";
    EXPECT_EQ(CountPixels(pixels, w, h, Rect(10, 0, 300, h - 80.0f), red), 0) << "nothing below the line";

    // Folded to no height, as the quest list folds: nothing of the line shows.
    line.GetTransform().SetLocalScale({1, 0, 1});
    pixels = art.Draw(w, h);
    EXPECT_EQ(CountPixels(pixels, w, h, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), red), 0);
    // At half its height the text is half as tall, not stacked at full size.
    line.GetTransform().SetLocalScale({1, 0.5f, 1});
    pixels = art.Draw(w, h);
    const long half = CountPixels(pixels, w, h, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), red);
    EXPECT_GT(half, redText / 4);
    EXPECT_LT(half, redText * 3 / 4);
    EXPECT_EQ(CountPixels(pixels, w, h, Rect(10, 0, 300, h - 45.0f), red), 0) << "squashed towards its top";
}

struct TopToBottom : Ui::VertexColorModifier {
    std::string TypeName() const override { return "TopToBottom"; }
    bool ModifiesVertices() const override { return IsActiveAndEnabled(); }
    Color VertexColor(const Rect& rect, Vector2 point, Color color) const override {
        return point.y > rect.Center().y ? Color{color.r, 0, 0, color.a} : Color{0, 0, color.b, color.a};
    }
};

TEST(RichLabelDrawing, AVertexColourModifierColoursTheImagesCorners) {
    ArtWindow art;
    GameObject& panel = art.Box("Panel", {0, 0}, {320, 240});
    panel.AddComponent<Ui::Image>();
    auto& gradient = panel.AddComponent<TopToBottom>();
    int w = 0, h = 0;
    auto pixels = art.Draw(w, h);
    auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; };
    EXPECT_GT(at(160, h - 2)[0], 230);  // the top edge red
    EXPECT_LT(at(160, h - 2)[2], 25);
    EXPECT_GT(at(160, 1)[2], 230);  // the bottom edge blue
    EXPECT_LT(at(160, 1)[0], 25);
    EXPECT_NEAR(at(160, h / 2)[0], 128, 20);  // blended half way
    gradient.SetEnabled(false);
    pixels = art.Draw(w, h);
    EXPECT_GT(at(160, 1)[0], 230) << "a disabled modifier leaves the image white";
}

}  // namespace
}  // namespace Platform::Desktop

namespace Platform::Desktop {
namespace {

TEST_F(DesktopWindowTest, GizmosAreDrawnOnceThroughTheirMatrix) {
    // A line recorded at x = 0 under a matrix that moves it by 1, and a mesh whose edge lies at x = 0
    // placed 1 to the right, must land where a line recorded at x = 1 under no matrix does, not at 2.
    auto redColumns = [&](const std::function<void()>& record) {
        Render::GizmoRecorder recorder;
        Render::Gizmos::SetRecorder(&recorder);
        Render::Gizmos::SetColor(Color{1, 0, 0, 1});
        record();
        Render::Gizmos::SetMatrix(Matrix4x4::Identity());
        Render::Gizmos::SetRecorder(nullptr);
        renderer->clearColor = Color{0, 0, 0, 1};
        renderer->BeginFrame(*camera);
        renderer->DrawGizmos(recorder.primitives);
        renderer->EndFrame();
        std::vector<int> columns;
        for (int c = 0; c < 160; ++c)
            if (Pixel(c, 60)[0] > 128) columns.push_back(c);
        return columns;
    };
    const std::vector<int> placed = redColumns([] { Render::Gizmos::DrawLine({1, -1, 0}, {1, 1, 0}); });
    ASSERT_FALSE(placed.empty()) << "the line is in view";
    EXPECT_GT(placed.front(), 85) << "right of the middle";
    EXPECT_EQ(redColumns([] {
                  Render::Gizmos::SetMatrix(Matrix4x4::Translate({1, 0, 0}));
                  Render::Gizmos::DrawLine({0, -1, 0}, {0, 1, 0});
              }),
              placed);
    // A thin triangle: its long edge from (0, -1) to (0, 1), its tip above the row looked at.
    auto sliver = std::make_shared<Render::Mesh>();
    sliver->vertices = {{0, -1, 0}, {0, 1, 0}, {0, 1.5f, 0}};
    sliver->SetTriangles({0, 1, 2});
    EXPECT_EQ(redColumns([&] { Render::Gizmos::DrawMesh(sliver, {1, 0, 0}); }), placed);
}

}  // namespace
}  // namespace Platform::Desktop
