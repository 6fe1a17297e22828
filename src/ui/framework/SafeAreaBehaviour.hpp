// Keeps a view's rectangle inside the device's safe area (the part of the screen the device reports as
// safe for content), on both axes or, in partial mode, on the edges chosen per axis.
//
// The rectangle is recomputed at start and whenever its size changes, but only when the safe area
// differs from the one last applied (or no canvas was found yet). Anchors are the safe area's edges as
// fractions of the root canvas's pixel rectangle; offsets become zero. The right edge is clamped to 1,
// the top edge is not: views authored against this rule rely on it. Views carry it as the document
// component "SafeAreaBehaviour" (fields `partial`, `horizontal`, `vertical`: "None", "Both", "Minimum",
// "Maximum"; `safeAreaRect`: an object id).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Rect.hpp"
#include "platform/ui/Canvas.hpp"

namespace Tolvar {

class SafeAreaBehaviour : public Platform::Behaviour {
public:
    enum class EAnchor : std::int32_t { None = 0, Both = 1, Minimum = 2, Maximum = 3 };

    std::string TypeName() const override { return "SafeAreaBehaviour"; }

    Platform::Weak<Platform::Ui::RectTransform> _safeAreaRect;
    bool _partial = false;
    EAnchor _horizontal = EAnchor::None;
    EAnchor _verical = EAnchor::None;

    void Start() override;
    void OnRectTransformDimensionsChange() override;

    // The anchor pair of one axis with edges (a, b) under `rule`; ArgumentOutOfRangeException for an
    // unknown rule.
    static Platform::Vector2 Apply(EAnchor rule, float a, float b);

private:
    void UpdateRect();

    Platform::Weak<Platform::Ui::Canvas> _canvas;
    Platform::Rect _lastSafeArea;
};

}  // namespace Tolvar
