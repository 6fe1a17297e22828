// A texture made in code: a width × height grid of colours the game writes and the renderers show.
//
// Pixels run row by row from the bottom row up (pixel (x, y) at x + width × y, (0, 0) lower-left), as
// the engine's textures do. Colours are kept as floats, so a texture holds more than eight bits per
// channel (the icon maker's 16-bit pictures); a renderer quantizes when it uploads. Writes change
// nothing on screen until `Apply`, which bumps the version the renderers compare against. Each texture
// has a process-unique id. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/core/Color.hpp"

namespace Platform {

class Texture2D {
public:
    // Sizes from 1 to 8192; std::invalid_argument otherwise. Pixels start transparent black.
    Texture2D(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

    const std::vector<Color>& GetPixels() const { return _pixels; }
    // Exactly width × height colours; std::invalid_argument otherwise.
    void SetPixels(std::span<const Color> pixels);
    // std::out_of_range outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Apply() { ++_version; }

private:
    std::size_t At(int x, int y) const;

    int _width;
    int _height;
    int _id;
    std::uint64_t _version = 1;
    std::vector<Color> _pixels;
};

}  // namespace Platform
