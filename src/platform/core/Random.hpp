// The engine's random source: xoshiro128** seeded through splitmix64, so a seed gives the same sequence
// on every platform and compiler (no std distributions).
//
// `Random::Shared()` is the one process-wide source the game draws from (main thread only); tests reseed it
// with `Random::Shared().SetSeed(n)`. Separate instances are for worker threads or isolated streams.
// Ranges: int [min, max) (max excluded; max <= min gives min), float [min, max] (both ends possible),
// `Value()` [0, 1] (both ends possible). Nothing allocates.
#pragma once

#include <cstdint>

#include "platform/core/Color.hpp"
#include "platform/core/Quaternion.hpp"

namespace Platform {

class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x5EEDu;

    explicit Random(std::uint64_t seed = DefaultSeed) { SetSeed(seed); }

    // The shared source; seeded with DefaultSeed until someone calls SetSeed.
    static Random& Shared();

    void SetSeed(std::uint64_t seed);

    std::uint32_t NextUInt();
    // Integer in [min, max); min when max <= min. Unbiased.
    int Range(int min, int max);
    // Float in [min, max], both ends included (either order of the bounds).
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();
    // Float in [0, 1), 1 excluded.
    float ValueExclusive();
    bool Bool() { return (NextUInt() & 1u) != 0; }
    // Byte in [0, maxInclusive].
    std::uint8_t Byte(std::uint8_t maxInclusive = 255);

    // Uniform point inside or on the unit circle (rejection sampling).
    Vector2 InsideUnitCircle();
    // Uniform point inside or on the unit sphere.
    Vector3 InsideUnitSphere();
    // Uniform unit vector.
    Vector3 OnUnitSphere();
    // Uniformly distributed rotation.
    Quaternion Rotation();
    // Colour from HSV ranges (each inclusive), alpha in [alphaMin, alphaMax].
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f, float saturationMax = 1.0f,
                   float valueMin = 0.0f, float valueMax = 1.0f, float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    std::uint32_t _state[4] = {};
};

}  // namespace Platform
