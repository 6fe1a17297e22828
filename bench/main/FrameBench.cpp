// One frame of the shipped game once the village stands and the loading screen is gone: in a window
// at 1280 x 720 and 1920 x 1080 (SDL's off-screen driver without a display; Mesa's software
// renderer), and headless. Each iteration is a whole frame: the game's systems, the animators and
// particles, and in a window the world's and the interface's draws and the present. The window runs'
// mean is the frame budget to compare with 16.7 ms; the headless one is the game without drawing.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "main/Application.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/EventSystem.hpp"

namespace {

using namespace Tolvar::Composition;

class Run {
public:
    // width 0: headless.
    Run(int width, int height) : _dataDir(std::filesystem::temp_directory_path() / "vv-bench-frame") {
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
        for (int i = 0; i < 600 && !(_app->GameInitialized() && Platform::Nav::NavMesh::Current() &&
                                     Platform::Nav::NavMesh::Current()->PendingTiles() == 0);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            _app->RunFrame();
        }
        if (!_app->GameInitialized()) throw std::runtime_error("the game scene never initialized");
        for (int i = 0; i < 240; ++i) _app->RunFrame();  // the loading screen fades out
    }
    ~Run() {
        _hooks.clear();
        _front.reset();
        _app.reset();
        std::filesystem::remove_all(_dataDir);
    }
    void Frame() { _app->RunFrame(); }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Application> _app;
    Platform::Ui::EventSystem _events;
    std::unique_ptr<Platform::Desktop::DesktopFrontEnd> _front;
    std::vector<Platform::Subscription> _hooks;
};

void Frames(benchmark::State& state, int width, int height) {
    try {
        Run run(width, height);
        for (auto _ : state) run.Frame();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_WindowFrame(benchmark::State& state) {
    Frames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessFrame(benchmark::State& state) { Frames(state, 0, 0); }
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
