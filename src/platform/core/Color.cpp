/*
 * Converts colours between RGB, HSV and 8-bit channels, and also holds the ray test of Bounds. HSV
 * carries no alpha, so a colour sent through RGBToHSV and back through HSVToRGB comes out opaque.
 * The functions keep no state between calls.
 */
#include "platform/core/Color.hpp"

#include <cmath>

#include "platform/core/Bounds.hpp"
#include "platform/core/Ray.hpp"

namespace Platform {

Color Color::HSVToRGB(float h, float s, float v) {
    if (s == 0.0f) return {v, v, v, 1.0f};
    float hue = (h - std::floor(h)) * 6.0f;
    int sector = int(std::floor(hue));
    float f = hue - float(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // A tiny negative h can round to a full 1 once its floor is subtracted, which gives sector 6;
    // the modulo takes it back to sector 0.
    switch (sector % 6) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float max = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    float min = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta == 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (max == c.r)
        hue = (c.g - c.b) / delta;
    else if (max == c.g)
        hue = 2.0f + (c.b - c.r) / delta;
    else
        hue = 4.0f + (c.r - c.g) / delta;
    hue /= 6.0f;
    // Reds that lean to blue come out negative and wrap: (1, 0, 0.5) gives -0.5 / 6, stored as
    // about 0.917.
    h = hue < 0.0f ? hue + 1.0f : hue;
}

Color32 Color32::FromColor(Color c) {
    auto channel = [](float f) { return std::uint8_t(std::lround(Mathf::Clamp01(f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Narrows [tMin, tMax] to the overlap of the three axis slabs. Starting tMin at 0 rejects boxes
// behind the origin and gives distance 0 from inside; a miss leaves `distance` unwritten.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 lo = Min(), hi = Max();
    float tMin = 0.0f, tMax = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this slab would divide by almost zero, so only the origin's place
        // between the planes counts.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = Mathf::Max(tMin, t1);
        tMax = Mathf::Min(tMax, t2);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace Platform
