/*
 * Creates the pixel grid with a fresh id and clear colours, and guards access to it. Single-pixel
 * reads and writes share At, which checks the coordinates and turns them into an index.
 */
#include "platform/core/Texture2D.hpp"

#include <atomic>
#include <string>

namespace Platform {

namespace {
int NextId() {
    static std::atomic<int> next{1};
    return next++;
}
}  // namespace

Texture2D::Texture2D(int width, int height) : _width(width), _height(height), _id(NextId()) {
    // Passing this check caps the grid at 8192 × 8192 = 67,108,864 pixels.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 1..8192");
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::Clear());
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    // Equal counts keep the vector's length at width × height, which At's range check relies on.
    if (pixels.size() != _pixels.size())
        throw std::invalid_argument("texture of " + std::to_string(_pixels.size()) + " pixels given " +
                                    std::to_string(pixels.size()));
    _pixels.assign(pixels.begin(), pixels.end());
}

std::size_t Texture2D::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the texture");
    // With width 4, pixel (1, 2) is at 1 + 4 × 2 = 9.
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(_width) * static_cast<std::size_t>(y);
}

Color Texture2D::GetPixel(int x, int y) const { return _pixels[At(x, y)]; }

void Texture2D::SetPixel(int x, int y, Color color) { _pixels[At(x, y)] = color; }

}  // namespace Platform
