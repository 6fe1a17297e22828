// Colour gradients: colour keys and alpha keys over [0, 1], blended linearly, clamped outside the keys.
//
// No keys: white (colour) and opaque (alpha). Evaluate allocates nothing.
#pragma once

#include <vector>

#include "platform/core/Color.hpp"

namespace Platform::Tweening {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    Gradient() = default;
    // Keys are sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& ColorKeys() const { return _colors; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphas; }

private:
    std::vector<GradientColorKey> _colors;
    std::vector<GradientAlphaKey> _alphas;
};

}  // namespace Platform::Tweening
