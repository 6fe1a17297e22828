// The profiler overlay's meters: frame rate (the last frame's, the mean over a ring of samples, the
// mean frame time of each refresh period) and the engine's memory figures in mebibytes.
#pragma once

#include <cstdint>
#include <vector>

namespace Tolvar::Cheats::Zelbo {

class FpsMeter {
public:
    FpsMeter(float updateEvery, std::int16_t fpsSamplesCapacity);

    // One frame, on the current loop's (scaled) frame delta.
    void Update();
    void Update(float deltaTime);

    int Current() const { return _current; }
    int Average() const { return _average; }
    float Milliseconds() const { return _milliseconds; }
    // True only in the frame in which a refresh period completed.
    bool IsUpdate() const { return _isUpdate; }

private:
    std::vector<int> _fpsSamples;
    std::int16_t _fpsSamplesCapacity;
    float _updateEvery;
    std::int16_t _fpsSamplesCount = 0;
    std::int16_t _indexSample = 0;
    // Frames of the current period: a long period outgrows 16 bits.
    std::int32_t _frameCount = 0;
    // The scaled delta: game code never changes the time scale, so the two agree in play.
    float _unscaledDeltaTime = 0;
    float _duration = 0;
    int _current = 0;
    int _average = 0;
    float _milliseconds = 0;
    bool _isUpdate = false;
};

class MemoryMeter {
public:
    // Reads the figures at once.
    MemoryMeter() { Update(); }
    void Update();

    float Allocated() const { return _allocated; }
    float Reserved() const { return _reserved; }
    float Mono() const { return _mono; }

    static float ToMebibytes(std::int64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1048576.0f); }

private:
    float _allocated = 0;
    float _reserved = 0;
    float _mono = 0;
};

}  // namespace Tolvar::Cheats::Zelbo
