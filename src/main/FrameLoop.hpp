#pragma once
// The run's frames: a headless or fixed-step run as fast as it goes, a window run on the real clock paced
// to 60 a second, until the frame limit, a quit, or a start that stopped. Counts the frames and their
// work as they run.

#include <chrono>
#include <functional>

namespace Tolvar::Composition {

class Application;

struct FrameStats {
    int Frames = 0;
    // The frame the game (or a developer scene) was ready at, and the milliseconds since the run's start
    // by then; -1 when it never was.
    int InitializedAt = -1;
    double InitializedMs = 0;
    // The frames' own work, without the waits that pace them.
    double TotalMs = 0;
    double WorstMs = 0;
};

class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;
    // `paced`: a window run on the real clock, whose frames wait for their time since `started`. `ready`
    // runs at the frame the game or scene is ready, before its time is taken.
    FrameLoop(Application& app, int frameLimit, bool paced, Clock::time_point started, std::function<void()> ready);

    const FrameStats& Run();
    // The counts so far: a run that ends in the middle of a frame reads them there.
    const FrameStats& Stats() const { return _stats; }

private:
    void WaitForTheFrame() const;
    // Whether the start stopped (a save that cannot be loaded, or anything else): the run then ends
    // rather than wait on the splash.
    bool StartStopped() const;
    void NoteReady();

    Application& _app;
    int _frameLimit;
    bool _paced;
    Clock::time_point _started;
    std::function<void()> _ready;
    FrameStats _stats;
};

}  // namespace Tolvar::Composition
