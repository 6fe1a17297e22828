// The weapon in the player's hand, drawn: the game runs in a window (off screen without a display)
// beside the village's oak, and the frame taken while its state machine chops shows the axe at the
// player's hand, which the frame taken between two strikes does not. Both frames stay in the build
// folder (VV_SCREENSHOT_DIR: "weapon-chop.png", "weapon-idle.png") for a person to look at.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/player/PlayerWeapons.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameResources.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/WindowedGame.hpp"

namespace {

namespace fs = std::filesystem;
using WindowRuns::Screenshot;

TEST(WeaponInHandWindowTest, AChopFrameShowsTheAxeAtThePlayersHand) {
    WindowRuns::WindowedGame windowed(960, 640);
    ASSERT_TRUE(windowed.App().GameInitialized());
    ASSERT_EQ(Platform::Nav::NavMesh::Current()->PendingTiles(), 0);
    // The two frames below differ by the axe alone, not by the splash's fade.
    ASSERT_TRUE(windowed.UntilTheSplashIsGone());

    Ecs::World& game = windowed.Game();
    const Ecs::Entity player = windowed.Player();
    auto* weapons = Ecs::Game::GameResources::GetArchBehaviour(game, player)
                        .GetGameObject()
                        .GetComponentInChildren<Ecs::Game::PlayerWeaponsBehaviour>(true);
    ASSERT_NE(weapons, nullptr);
    // West of the village's oak, within the axe's reach: facing it, the player holds the axe towards the
    // camera.
    Ecs::Game::GameExtensions::TeleportPlayer(game, player, {32.3f, 4.0f, 70.0f});
    const fs::path folder = WindowRuns::ScreenshotFolder();
    const fs::path chop = folder / "weapon-chop.png";
    const fs::path idle = folder / "weapon-idle.png";
    std::string why;
    bool chopped = false, between = false;
    for (int i = 0; i < 600 && !(chopped && between); ++i) {
        windowed.Frame();
        // A frame well into a chop, then one after it with the hand empty.
        if (!chopped && weapons->Shown() == Ecs::Game::EInstrumentType::Axe && game.Has<Ecs::Game::StopState>(player) &&
            game.Get<Ecs::Game::StopState>(player).Value != Ecs::Game::EStopState::None) {
            windowed.Frame();
            chopped = windowed.Front().Capture(chop, why);
            ASSERT_TRUE(chopped) << why;
        } else if (chopped && weapons->Shown() == Ecs::Game::EInstrumentType::None) {
            between = windowed.Front().Capture(idle, why);
            ASSERT_TRUE(between) << why;
        }
    }
    ASSERT_TRUE(chopped && between) << "the player never chopped";
    Screenshot a, b;
    a.Load(chop);
    b.Load(idle);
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
