// The shipped game played from a fresh data folder for benchmarks: once the village stands and the
// loading screen is gone, the player walks a square with the stick (north, east, south, west, 3 s each),
// the same frames in every run. In a window (`width` > 0, SDL's off-screen driver when there is no
// display) the window's input, world and interface are hooked as the program hooks them.
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "main/Application.hpp"
#include "main/InputScript.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/EventSystem.hpp"

namespace BenchWalk {

using namespace Tolvar::Composition;

constexpr int LegFrames = 180;
constexpr int WalkFrames = 4 * LegFrames;

inline double ProcessMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs frames until the game has started and its walkable area is built, then until the loading screen
// has faded out.
inline void Settle(Application& app) {
    for (int i = 0; i < 600 && !(app.GameInitialized() && Platform::Nav::NavMesh::Current() &&
                                 Platform::Nav::NavMesh::Current()->PendingTiles() == 0);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.RunFrame();
    }
    if (!app.GameInitialized()) throw std::runtime_error("the game scene never initialized");
    for (int i = 0; i < 240; ++i) app.RunFrame();  // the loading screen fades out
}

class Run {
public:
    // width 0: headless.
    Run(int width, int height)
        : _dataDir(std::filesystem::temp_directory_path() / ("vv-bench-frame-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dataDir);  // a save of an earlier run would start elsewhere
        std::filesystem::create_directories(_dataDir);
        const StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
        std::unique_ptr<Platform::Desktop::DesktopWindow> window;
        if (width > 0) {
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
            Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
            Platform::Desktop::WindowSettings settings;
            settings.width = width;
            settings.height = height;
            std::string why;
            window = Platform::Desktop::DesktopWindow::Open(settings, why);
            if (!window) throw std::runtime_error("no window: " + why);
        }
        _app = std::make_unique<Application>(data, _dataDir, false);
        _app->Start({});
        _app->Input()->SetLiveStick([this] { return _stick; });
        if (window) {
            _front = std::make_unique<Platform::Desktop::DesktopFrontEnd>(
                std::move(window), Platform::SceneManager::Current(), _app->Loop(), _events);
            Platform::Desktop::ArtImages art;
            std::string why;
            if (!Platform::Desktop::DesktopFrontEnd::ReadArt(Platform::Files::ResourceStore(data.Roots), art, why))
                throw std::runtime_error(why);
            _front->UseArt(art);
            // As the program hooks it: the window's input, then the world and the interface drawn.
            Platform::Desktop::DesktopFrontEnd* f = _front.get();
            _hooks.push_back(_app->Loop().Add(Platform::LoopPhase::Input, "DesktopInput", [f] { f->PollInput(); }));
            _hooks.push_back(_app->Loop().Add(Platform::LoopPhase::Render, "DesktopRender", [f] { f->Render(); }));
        }
        Settle(*_app);
    }
    ~Run() {
        _hooks.clear();
        _front.reset();
        _app.reset();
        std::filesystem::remove_all(_dataDir);
    }
    // Null headless.
    Platform::Desktop::DesktopFrontEnd* Front() const { return _front.get(); }
    // Frame `index` of the walk.
    void Frame(int index) {
        static constexpr Platform::Vector2 legs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        _stick = legs[(index / LegFrames) % 4];
        _app->RunFrame();
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Application> _app;
    Platform::Ui::EventSystem _events;
    std::unique_ptr<Platform::Desktop::DesktopFrontEnd> _front;
    std::vector<Platform::Subscription> _hooks;
    Platform::Vector2 _stick;
};

}  // namespace BenchWalk
