#include "debug/zelbo/ZelboMeters.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Profiler.hpp"

namespace Tolvar::Cheats::Zelbo {

namespace {
// A whole float as an int, the largest int where it does not fit (1 << 31 is the first float above).
int SaturatedInt(float value) {
    return value < 2147483648.0f ? static_cast<int>(value) : std::numeric_limits<int>::max();
}
}  // namespace

FpsMeter::FpsMeter(float updateEvery, std::int16_t fpsSamplesCapacity)
    : _fpsSamples(static_cast<std::size_t>(std::max<std::int16_t>(fpsSamplesCapacity, 1)), 0),
      _fpsSamplesCapacity(std::max<std::int16_t>(fpsSamplesCapacity, 1)),
      _updateEvery(updateEvery) {}

void FpsMeter::Update() {
    Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    Update(loop ? loop->Time().DeltaTime : 0.0f);
}

void FpsMeter::Update(float deltaTime) {
    _unscaledDeltaTime = deltaTime;
    _duration += deltaTime;
    // A frame without time has no rate, and one too short for an int's range counts as the largest.
    _current = deltaTime > 0 ? SaturatedInt(std::nearbyint(1.0f / deltaTime)) : 0;
    _isUpdate = false;
    ++_frameCount;
    if (_duration > _updateEvery) {
        _milliseconds = _duration / static_cast<float>(_frameCount) * 1000.0f;
        _duration = 0;
        _frameCount = 0;
        _isUpdate = true;
    }
    _indexSample = static_cast<std::int16_t>((_indexSample + 1) % _fpsSamplesCapacity);
    _fpsSamples[static_cast<std::size_t>(_indexSample)] = _current;
    if (_fpsSamplesCount < _fpsSamplesCapacity) ++_fpsSamplesCount;
    // Slots not written yet hold 0, so the whole ring sums the samples held.
    float sum = 0;
    for (int sample : _fpsSamples) sum += static_cast<float>(sample);
    _average = SaturatedInt(std::trunc(sum / static_cast<float>(_fpsSamplesCount)));
}

void MemoryMeter::Update() {
    _allocated = ToMebibytes(Platform::Profiling::GetTotalAllocatedMemoryLong());
    _reserved = ToMebibytes(Platform::Profiling::GetTotalReservedMemoryLong());
    _mono = ToMebibytes(Platform::Profiling::GetManagedUsedSizeLong());
}

}  // namespace Tolvar::Cheats::Zelbo
