// A pleasant curved arrow between two axis-aligned boxes (minimum corner plus size): where it leaves the
// first, where it enters the second, the control point of a quadratic curve between them, and the angles
// at both ends. 32-bit float throughout; angles in radians by atan2(dy, dx). `Settings` is shared by all
// calls and changeable by callers (main thread only).
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"

namespace Tolvar::Extensions {

// The error (without message) of a ray that crosses no side of a padded box.
class BoxToBoxArrowException : public std::logic_error {
public:
    BoxToBoxArrowException() : std::logic_error("") {}
};

class BoxToBoxArrow {
public:
    struct Options {
        float Bow = 0.0f;
        float Stretch = 0.25f;
        float StretchMin = 50.0f;
        float StretchMax = 200.0f;
        float PadStart = 5.0f;
        float PadEnd = 10.0f;
        bool Flip = false;
        bool Straights = true;
    };
    struct Segment {
        float x0, y0, x1, y1;
    };
    struct Arrow {
        Platform::Vector2 Start;
        Platform::Vector2 Control;
        Platform::Vector2 End;
        float EndAngle = 0;
    };

    static Options Settings;
    static constexpr float PI = 3.1415927f;
    static constexpr float MinAngle = 0.1308997f;

    // sx, sy, cx, cy, ex, ey, end angle, start angle, start-to-end angle.
    static std::array<float, 9> GetBoxToBoxArrow(float x0, float y0, float w0, float h0, float x1, float y1, float w1,
                                                 float h1);
    static std::array<float, 9> GetBoxToBoxArrow(const Platform::Rect& a, const Platform::Rect& b);
    static Arrow GetArrow(const Platform::Rect& a, const Platform::Rect& b);

    static float GetAngle(float ax, float ay, float bx, float by);
    static float NormalizeAngle(float radians);
    static float GetDistance(float ax, float ay, float bx, float by);
    static Platform::Vector2 GetPointBetween(float x0, float y0, float x1, float y1, float d);
    static int GetSector(float a, int s = 8);
    static float GetIntermediate(float angle);
    static bool DoRectanglesCollide(float x0, float y0, float w0, float h0, float x1, float y1, float w1, float h1);
    static float Modulate(float value, std::pair<float, float> rangeA, std::pair<float, float> rangeB, bool clamp);
    static Platform::Vector2 GetDelta(float angle);
    static Platform::Vector2 RotatePoint(float x, float y, float cx, float cy, float angle);
    static std::array<Segment, 4> GetRectangleSegments(float x, float y, float w, float h);
    static std::optional<Segment> GetRectangleSegmentIntersectedByRay(float x, float y, float dx, float dy, float rx,
                                                                      float ry, float rw, float rh);
    static std::optional<Platform::Vector2> GetRaySegmentIntersection(float x, float y, float dx, float dy, float x0,
                                                                      float y0, float x1, float y1);
    static std::vector<Platform::Vector2> GetRayCircleIntersection(float x, float y, float dx, float dy, float cx,
                                                                   float cy, float r);
    static std::vector<Platform::Vector2> GetSegmentCircleIntersections(float cx, float cy, float r, float x0, float y0,
                                                                        float x1, float y1);
    // All hits in group order (corner arc, then side, for the four groups); not sorted by distance.
    static std::vector<Platform::Vector2> GetRayRoundedRectangleIntersection(float ox, float oy, float dx, float dy,
                                                                             float x, float y, float w, float h,
                                                                             float r);
    static std::array<float, 4> GetLineBetweenRoundedRectangles(float x0, float y0, float w0, float h0, float r0,
                                                                float x1, float y1, float w1, float h1, float r1);
};

inline BoxToBoxArrow::Options BoxToBoxArrow::Settings{};

}  // namespace Tolvar::Extensions
