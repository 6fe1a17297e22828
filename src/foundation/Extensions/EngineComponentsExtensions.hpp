// Two UI and effect utilities: restarting a particle system and the scroll position that centres a point.
#pragma once

#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Tolvar::Extensions {

// The content's parent is not a rectangle transform.
class InvalidCastException : public std::logic_error {
public:
    InvalidCastException() : std::logic_error("Specified cast is not valid.") {}
};

struct EngineComponentsExtensions {
    // Stop, then play, with or without the child systems.
    static Platform::Render::ParticleSystem& Restart(Platform::Render::ParticleSystem& self, bool withChildren);
    // The normalized position that centres `focusPoint` (content units from the content's lower-left
    // corner) in the viewport as far as the content allows, shifted by `offset`. An axis that does not
    // scroll, or whose content fits, keeps its current value.
    static Platform::Vector2 CalculateFocusedScrollPosition(const Platform::Ui::ScrollRect& scrollView,
                                                            Platform::Vector2 focusPoint, float offset);
};

}  // namespace Tolvar::Extensions
