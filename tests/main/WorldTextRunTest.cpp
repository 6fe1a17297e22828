// The world's texts in a 1280 x 720 window (off screen without a display): the welcome sign's words are
// drawn where the sign stands, facing the camera, and the ground hides them once the sign is under it.
// The frames stay in the build folder (VV_SCREENSHOT_DIR) for a person to look at.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "app/game/GameContext.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/EventSystem.hpp"
#include "support/ReportCamera.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar::Composition;
using Json = nlohmann::json;
using Platform::Vector2;
using Platform::Vector3;

class WorldTextRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
        Platform::Desktop::WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        std::string why;
        auto window = Platform::Desktop::DesktopWindow::Open(settings, why);
        ASSERT_TRUE(window) << why;
        const StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
        _app = std::make_unique<Application>(data, _dataDir.Path, false);
        _app->Start({});
        _front = std::make_unique<Platform::Desktop::DesktopFrontEnd>(
            std::move(window), Platform::SceneManager::Current(), _app->Loop(), _events);
        Platform::Desktop::ArtImages art;
        ASSERT_TRUE(Platform::Desktop::DesktopFrontEnd::ReadArt(Platform::Files::ResourceStore(data.Roots), art, why))
            << why;
        _front->UseArt(art);
        for (int i = 0; i < 600 && !(_app->GameInitialized() && Platform::Nav::NavMesh::Current() &&
                                     Platform::Nav::NavMesh::Current()->PendingTiles() == 0);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the walkable area builds meanwhile
            Frame();
        }
        ASSERT_TRUE(_app->GameInitialized());
    }
    void Frame() {
        _app->RunFrame();
        ++_frames;
    }
    Ecs::World& Game() { return _app->GameScope()->Resolve<Ecs::Game::GameContext>()->World; }
    bool Teleport(Vector3 to) {
        const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(Game());
        for (int i = 0; i < 300; ++i) {
            if (Vector3::Distance(Game().Get<Ecs::Game::Position>(player).Vector, to) < 1.0f) return true;
            Ecs::Game::GameExtensions::TeleportPlayer(Game(), player, to);
            Frame();
        }
        return false;
    }
    static Platform::GameObject* Object(const std::string& name) {
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects()) {
                if (root->GetName() == name) return root;
                if (Platform::Transform* found = root->GetTransform().Find(name)) return &found->GetGameObject();
            }
        return nullptr;
    }
    struct Shot {
        int width = 0, height = 0;
        std::vector<stbi_uc> pixels;
        Json report;
        // Near-white pixels (the letters; their shadow and the meadow are darker) in [x0, x1) x [y0, y1).
        long Letters(int x0, int y0, int x1, int y1) const {
            long n = 0;
            for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                    const stbi_uc* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                    n += p[0] > 225 && p[1] > 225 && p[2] > 225;
                }
            return n;
        }
    };
    Shot Capture(const std::string& name) {
        const fs::path folder = VV_SCREENSHOT_DIR;
        fs::create_directories(folder);
        const fs::path png = folder / (name + ".png");
        std::string why;
        EXPECT_TRUE(_front->Capture(png, why)) << why;
        Shot shot;
        shot.report = Json::parse(BuildRunReport(*_app, _app->Recorder(), _frames));
        int channels = 0;
        stbi_uc* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 4);
        EXPECT_NE(data, nullptr);
        if (data != nullptr) {
            shot.pixels.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 4);
            stbi_image_free(data);
        }
        return shot;
    }
    // The text's box on the picture: a line of `size` metres from `at` up, `wide` metres across.
    static std::array<int, 4> Box(const Shot& shot, Vector3 at, float size, float wide) {
        ReportView::ReportCamera camera(shot.report["camera"]);
        const Vector2 foot = camera.Pixel(at), head = camera.Pixel(at + Vector3{0, size, 0});
        const float metre = (foot.y - head.y) / size;
        return {static_cast<int>(foot.x - wide * 0.5f * metre), static_cast<int>(head.y - 0.2f * metre),
                static_cast<int>(foot.x + wide * 0.5f * metre), static_cast<int>(foot.y + 0.2f * metre)};
    }

    TempFolder _dataDir;
    std::unique_ptr<Application> _app;
    Platform::Ui::EventSystem _events;
    std::unique_ptr<Platform::Desktop::DesktopFrontEnd> _front;
    int _frames = 0;
};

TEST_F(WorldTextRun, TheWelcomeSignsWordsStandWhereTheSignIsAndTheGroundHidesThem) {
    for (int i = 0; i < 240; ++i) Frame();  // the loading screen fades out meanwhile
    Platform::GameObject* sign = Object("Sign.Welcome");
    ASSERT_NE(sign, nullptr);
    auto* text = sign->GetComponent<Platform::Render::TextMesh>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text, "Welcome, traveller");
    const Vector3 at = sign->GetTransform().GetPosition();
    // North of it: the camera looks north-east, so the sign shows below the player, clear of the HUD.
    ASSERT_TRUE(Teleport(at + Vector3{0.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) Frame();

    const Shot shown = Capture("world-text-welcome");
    const auto box = Box(shown, at, text->characterSize, 6.0f);
    const long letters = shown.Letters(box[0], box[1], box[2], box[3]);
    EXPECT_GT(letters, 150) << "in [" << box[0] << ", " << box[2] << ") x [" << box[1] << ", " << box[3] << ")";
    // The words are laid out once, not again each frame.
    const std::uint64_t layouts = _front->WorldText().LayoutCount();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(_front->WorldText().LayoutCount(), layouts);

    // The same place without the words: the white was theirs.
    text->text.clear();
    Frame();
    const Shot blank = Capture("world-text-welcome-blank");
    EXPECT_LT(blank.Letters(box[0], box[1], box[2], box[3]), letters / 10);

    // Under the ground, the ground hides them.
    text->text = "Welcome, traveller";
    sign->GetTransform().SetPosition(at - Vector3{0.0f, 2.0f, 0.0f});
    Frame();
    const Shot buried = Capture("world-text-welcome-buried");
    const auto under = Box(buried, at - Vector3{0.0f, 2.0f, 0.0f}, text->characterSize, 6.0f);
    EXPECT_LT(buried.Letters(under[0], under[1], under[2], under[3]), letters / 10);
    EXPECT_GT(_front->WorldText().DrawnCount(), 0) << "the buried sign is still drawn, only hidden";
}

}  // namespace
