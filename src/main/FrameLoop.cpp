/*
 * Runs the application's frames one after another and times the work of each. Run waits for a
 * paced frame's turn, runs it, adds its time to _stats, then looks for a stopped start and for
 * readiness. Stats gives out the same counts while Run is still going.
 */
#include "main/FrameLoop.hpp"

#include <algorithm>
#include <thread>

#include "main/Application.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Tolvar::Composition {

namespace {

double MillisecondsSince(FrameLoop::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(FrameLoop::Clock::now() - start).count();
}

}  // namespace

FrameLoop::FrameLoop(Application& app, int frameLimit, bool paced, Clock::time_point started,
                     std::function<void()> ready)
    : _app(app), _frameLimit(frameLimit), _paced(paced), _started(started), _ready(std::move(ready)) {}

const FrameStats& FrameLoop::Run() {
    while (_stats.Frames < _frameLimit && !_app.QuitRequested()) {
        if (_paced && _stats.Frames > 0) WaitForTheFrame();
        const auto t0 = Clock::now();
        _app.RunFrame();
        const double ms = MillisecondsSince(t0);
        ++_stats.Frames;
        _stats.TotalMs += ms;
        _stats.WorstMs = std::max(_stats.WorstMs, ms);
        // Tested before readiness, so a start that stopped in this frame is not noted as ready.
        if (StartStopped()) break;
        if (_stats.InitializedAt < 0 && (_app.GameInitialized() || _app.DeveloperSceneLoaded())) NoteReady();
    }
    return _stats;
}

void FrameLoop::WaitForTheFrame() const {
    constexpr double FrameSeconds = 1.0 / 60.0;
    // Due times count from the start, not from the last frame: after 30 frames the next is due at
    // 0.5 s. Late frames are followed by unwaited ones until the run has caught up.
    const double next = _stats.Frames * FrameSeconds;
    const double now = std::chrono::duration<double>(Clock::now() - _started).count();
    if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
}

bool FrameLoop::StartStopped() const {
    return _app.GameStartStopped() || !Voxels::VoxelWorldBehaviour::StartFailure().empty();
}

void FrameLoop::NoteReady() {
    _stats.InitializedAt = _stats.Frames;
    if (_ready) _ready();
    _stats.InitializedMs = MillisecondsSince(_started);
}

}  // namespace Tolvar::Composition
