// Axis-aligned 2D rectangle (x, y, width, height); y grows upwards.
//
// Value type, no allocation. Contains is inclusive of the min edges and exclusive of the max edges.
#pragma once

#include "platform/core/Vector2.hpp"

namespace Platform {

// Stores one corner and a signed size, and derives ordered edges on demand, so a negative width or
// height still describes a usable area. Contains and Overlaps work on those edges, while equality
// compares the raw fields: the same area written from opposite corners compares unequal.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float _x, float _y, float _w, float _h) : x(_x), y(_y), width(_w), height(_h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Rect(10, 0, -4, 2) gives xMin 6 and xMax 10, though Position still reports x as 10.
    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {xMin(), yMin()}; }
    constexpr Vector2 Max() const { return {xMax(), yMax()}; }

    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons mean that rectangles sharing just an edge do not overlap: for x spans 0
    // to 2 and 2 to 4, 2 > 2 fails.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace Platform
