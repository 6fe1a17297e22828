// Per-frame time readings, written by the PlayerLoop at the start of each frame and read by everyone.
//
// `DeltaTime` is scaled by `TimeScale` (0 stops game time); `UnscaledDeltaTime` is not. Real time since
// start-up is unscaled. `FrameCount` is the number of the current frame (1 in the first frame, 0 before
// any frame); headless there is no separate "rendered frames" counter: every frame renders.
#pragma once

#include <cstdint>

namespace Platform {

struct FrameTime {
    float DeltaTime = 0.0f;
    float UnscaledDeltaTime = 0.0f;
    // Scaled time accumulated over all frames.
    double Time = 0.0;
    // Unscaled seconds since the loop started.
    double RealtimeSinceStartup = 0.0;
    int FrameCount = 0;
    float TimeScale = 1.0f;
    // Frames per second the real-time loop paces to (60 for the game).
    int TargetFrameRate = 60;
    // A real frame longer than this is counted as this long (a debugger stop does not teleport things).
    float MaximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace Platform
