// The weapon in the player's hand, drawn: the game runs in a window (off screen without a display)
// beside the village's oak, and the frame taken while its state machine chops shows the axe at the
// player's hand, which the frame taken between two strikes does not. Both frames stay in the build
// folder (VV_SCREENSHOT_DIR: "weapon-chop.png", "weapon-idle.png") for a person to look at.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "app/game/GameContext.hpp"
#include "game/player/PlayerWeapons.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/EventSystem.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar::Composition;

struct Image {
    int Width = 0, Height = 0;
    std::vector<stbi_uc> Pixels;
    const stbi_uc* At(int x, int y) const { return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4]; }
};

Image Load(const fs::path& png) {
    Image image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &image.Width, &image.Height, &channels, 4);
    if (pixels == nullptr) return image;
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(image.Width) * image.Height * 4);
    stbi_image_free(pixels);
    return image;
}

TEST(WeaponInHandWindowTest, AChopFrameShowsTheAxeAtThePlayersHand) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
    Platform::Desktop::WindowSettings settings;
    settings.width = 960;
    settings.height = 640;
    std::string why;
    std::unique_ptr<Platform::Desktop::DesktopWindow> window = Platform::Desktop::DesktopWindow::Open(settings, why);
    ASSERT_TRUE(window) << why;

    TempFolder dataDir;
    const StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
    Application app(data, dataDir.Path, false);
    app.Start({});
    Platform::Ui::EventSystem events;
    Platform::Desktop::DesktopFrontEnd front(std::move(window), Platform::SceneManager::Current(), app.Loop(), events);
    Platform::Desktop::ArtImages art;
    ASSERT_TRUE(Platform::Desktop::DesktopFrontEnd::ReadArt(Platform::Files::ResourceStore(data.Roots), art, why))
        << why;
    front.UseArt(art);
    int frames = 0;
    while (frames < 400) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the walkable area builds meanwhile
        app.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(app.GameInitialized());
    ASSERT_EQ(Platform::Nav::NavMesh::Current()->PendingTiles(), 0);

    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(game);
    auto* weapons = Ecs::Game::GameResources::GetArchBehaviour(game, player)
                        .GetGameObject()
                        .GetComponentInChildren<Ecs::Game::PlayerWeaponsBehaviour>(true);
    ASSERT_NE(weapons, nullptr);
    // West of the village's oak, within the axe's reach: facing it, the player holds the axe towards the
    // camera.
    Ecs::Game::GameExtensions::TeleportPlayer(game, player, {32.3f, 4.0f, 70.0f});
    const fs::path folder = VV_SCREENSHOT_DIR;
    fs::create_directories(folder);
    const fs::path chop = folder / "weapon-chop.png";
    const fs::path idle = folder / "weapon-idle.png";
    bool chopped = false, between = false;
    for (int i = 0; i < 600 && !(chopped && between); ++i) {
        app.RunFrame();
        // A frame well into a chop, then one after it with the hand empty.
        if (!chopped && weapons->Shown() == Ecs::Game::EInstrumentType::Axe && game.Has<Ecs::Game::StopState>(player) &&
            game.Get<Ecs::Game::StopState>(player).Value != Ecs::Game::EStopState::None) {
            app.RunFrame();
            chopped = front.Capture(chop, why);
            ASSERT_TRUE(chopped) << why;
        } else if (chopped && weapons->Shown() == Ecs::Game::EInstrumentType::None) {
            between = front.Capture(idle, why);
            ASSERT_TRUE(between) << why;
        }
    }
    ASSERT_TRUE(chopped && between) << "the player never chopped";
    const Image a = Load(chop), b = Load(idle);
    ASSERT_EQ(a.Pixels.size(), b.Pixels.size());
    ASSERT_FALSE(a.Pixels.empty());
    // The camera follows the player, who stands at the middle of the view: the axe changes the pixels
    // there and the grade-0 head's grey stone shows among them.
    long changed = 0, stone = 0;
    for (int y = a.Height / 4; y < a.Height * 3 / 4; ++y)
        for (int x = a.Width / 4; x < a.Width * 3 / 4; ++x) {
            const stbi_uc *p = a.At(x, y), *q = b.At(x, y);
            const bool differs = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
            changed += differs;
            stone += differs && std::abs(p[0] - p[2]) < 16 && std::abs(p[0] - p[1]) < 16 && p[0] > 70 && p[0] < 190;
        }
    EXPECT_GT(changed, 40) << "the axe drawn at the hand";
    EXPECT_GT(stone, 10) << "its stone head";
}

}  // namespace
