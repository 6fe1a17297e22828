// User-interface utilities.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Tolvar::Extensions {

struct EngineComponentsExtensions {
    // Stop, then play, with or without the child systems; returns the system.
    static Platform::Render::ParticleSystem& Restart(Platform::Render::ParticleSystem& self, bool withChildren);
    // The normalized scroll position that centres `focusPoint` (content units from the content's lower
    // left corner) in the viewport as far as the content allows, shifted by `offset`. An axis that
    // does not scroll, or whose content fits, keeps its current value. The content's parent must be a
    // rect transform (std::bad_cast otherwise).
    static Platform::Vector2 CalculateFocusedScrollPosition(Platform::Ui::ScrollRect& scrollView,
                                                            Platform::Vector2 focusPoint, float offset);
};

}  // namespace Tolvar::Extensions
