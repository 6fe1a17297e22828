#include "app/game/LoadSceneProgress.hpp"

#include <algorithm>
#include <cmath>

namespace Ecs::Game {

void LoadSceneProgress::SetProgress(float percent) {
    // NaN counts as 0 so the bar never receives it.
    const float p = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    _lastValue = _from + _amount * p;
    if (_onProgress) _onProgress(_lastValue);
}

}  // namespace Ecs::Game
