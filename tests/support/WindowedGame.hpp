#pragma once
// The shipped game in a window of the test's own (off screen without a display), its frames run by
// the test: built once the game scene is initialized and the walkable area has every tile it was
// asked for, so the player can be warped and walk at once. The frames are drawn only when captured.
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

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
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/EventSystem.hpp"
#include "support/TempFolder.hpp"
#include "support/WindowRuns.hpp"

namespace WindowRuns {

class WindowedGame {
public:
    // Throws when no window opens, the art does not read or the game never initializes.
    WindowedGame(int width, int height) {
        UseAWindow();
        Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
        Platform::Desktop::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        std::string why;
        auto window = Platform::Desktop::DesktopWindow::Open(settings, why);
        if (!window) throw std::runtime_error("no window: " + why);
        const Tolvar::Composition::StartData data =
            Tolvar::Composition::StartData::Load(Platform::Files::ResourceStore::Default());
        _app = std::make_unique<Tolvar::Composition::Application>(data, _dataDir.Path, false);
        _app->Start({});
        _front = std::make_unique<Platform::Desktop::DesktopFrontEnd>(
            std::move(window), Platform::SceneManager::Current(), _app->Loop(), _events);
        Platform::Desktop::ArtImages art;
        if (!Platform::Desktop::DesktopFrontEnd::ReadArt(Platform::Files::ResourceStore(data.Roots), art, why))
            throw std::runtime_error(why);
        _front->UseArt(art);
        for (int i = 0; i < 600 && !Ready(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the walkable area builds meanwhile
            Frame();
        }
        if (!_app->GameInitialized()) throw std::runtime_error("the game scene never initialized");
    }

    // The game scene is initialized and the walkable area has no tile left to build.
    bool Ready() const {
        const Platform::Nav::NavMesh* walkable = Platform::Nav::NavMesh::Current();
        return _app->GameInitialized() && walkable != nullptr && walkable->PendingTiles() == 0;
    }
    // Runs frames until the splash screen has faded off the village (about 50 frames after the game
    // is ready); false when it never does.
    bool UntilTheSplashIsGone() {
        for (int i = 0; i < 600 && _app->SplashVisible(); ++i) Frame();
        return !_app->SplashVisible();
    }
    Tolvar::Composition::Application& App() { return *_app; }
    Platform::Desktop::DesktopFrontEnd& Front() { return *_front; }
    Ecs::World& Game() { return _app->GameScope()->Resolve<Ecs::Game::GameContext>()->World; }
    Ecs::Entity Player() { return Ecs::Game::GameExtensions::GetPlayer(Game()); }
    void Frame() {
        _app->RunFrame();
        ++_frames;
    }
    // Warped there once the walkable area takes it.
    bool Teleport(Platform::Vector3 to) {
        for (int i = 0; i < 300; ++i) {
            if (Platform::Vector3::Distance(Game().Get<Ecs::Game::Position>(Player()).Vector, to) < 1.0f) return true;
            Ecs::Game::GameExtensions::TeleportPlayer(Game(), Player(), to);
            Frame();
        }
        return false;
    }
#ifdef VV_SCREENSHOT_DIR
    // The frame drawn now, kept in the build folder as NAME.png, and the report of the run at this frame.
    Screenshot Capture(const std::string& name, nlohmann::json& report) {
        const std::filesystem::path png = ScreenshotFolder() / (name + ".png");
        std::string why;
        EXPECT_TRUE(_front->Capture(png, why)) << why;
        report = nlohmann::json::parse(Tolvar::Composition::BuildRunReport(*_app, _app->Recorder(), _frames));
        return LoadScreenshot(png);
    }
#endif

private:
    TempFolder _dataDir;
    std::unique_ptr<Tolvar::Composition::Application> _app;
    Platform::Ui::EventSystem _events;
    std::unique_ptr<Platform::Desktop::DesktopFrontEnd> _front;
    int _frames = 0;
};

}  // namespace WindowRuns
