// Seeded 2D noise for the terrain generators, and the engine's 2D Perlin noise.
//
// `NoiseGenerator` samples one noise type at a frequency and returns values clamped to -1..1; the same
// seed, type and frequency give the same values on every run. `PerlinNoise(x, y)` is classic gradient
// noise in 0..1 on a fixed permutation (no seed), repeating every 256 units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace Platform::Spatial {

enum class NoiseType { Perlin, Billow, RidgedMulti, Voronoi, Value };

class NoiseGenerator {
public:
    explicit NoiseGenerator(int seed = 1337, NoiseType type = NoiseType::Perlin, float frequency = 0.01f);
    ~NoiseGenerator();
    NoiseGenerator(const NoiseGenerator&) = delete;
    NoiseGenerator& operator=(const NoiseGenerator&) = delete;

    int Seed() const { return _seed; }
    NoiseType Type() const { return _type; }
    float Frequency() const { return _frequency; }
    float GetNoise(float x, float y) const;

private:
    struct Modules;
    int _seed;
    NoiseType _type;
    float _frequency;
    std::unique_ptr<Modules> _modules;
};

float PerlinNoise(float x, float y);
// The reference permutation of improved gradient noise that `PerlinNoise` hashes with (0..255, each once).
const std::array<std::uint8_t, 256>& ReferencePermutation();

}  // namespace Platform::Spatial
