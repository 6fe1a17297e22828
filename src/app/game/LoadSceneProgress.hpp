#pragma once
// The loading bar's slicer, handed to every scene-load handler in turn: a handler reports 0..1 of
// its slice; between handlers the owner calls Inc so the next slice starts at the last value sent.

#include <functional>

namespace Ecs::Game {

class LoadSceneProgress {
public:
    explicit LoadSceneProgress(std::function<void(float)> onProgress) : _onProgress(std::move(onProgress)) {}

    void SetPart(float from, float amount) {
        _from = from;
        _amount = amount;
    }
    // Maps percent (clamped to 0..1) into the slice and sends it.
    void SetProgress(float percent);
    void Inc() { _from = _lastValue; }

    float LastValue() const { return _lastValue; }

private:
    std::function<void(float)> _onProgress;
    float _from = 0;
    float _amount = 0;
    float _lastValue = 0;
};

}  // namespace Ecs::Game
