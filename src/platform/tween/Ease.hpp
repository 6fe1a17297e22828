// Easing functions: progress t in [0, 1] to eased progress (Back and Elastic overshoot).
//
// The classic Penner set; `Ease::Unset` means the runner's default, OutQuad. Pure; nothing allocates.
#pragma once

namespace Platform::Tweening {

enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

// t outside [0, 1] is clamped first; the result is exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace Platform::Tweening
