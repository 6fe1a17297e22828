/*
 * Computes the nine floats of a curved arrow between two boxes by casting rays from each centre at
 * a padded, rounded outline. The eight-float GetBoxToBoxArrow does the main work: it finds the
 * centre direction and the gap between outlines, returns early for coincident centres and for
 * straight arrows, then derives a start, an end and a control point. The ray helpers return hits
 * as optionals or vectors, and callers take the first one, so the order in which sides and corners
 * are tested affects the result. Settings is read on each call and nothing else is kept between
 * calls.
 */
#include "foundation/extensions/BoxToBoxArrow.hpp"

#include <algorithm>
#include <cmath>

namespace Tolvar::Extensions {

using Platform::Vector2;

float BoxToBoxArrow::GetAngle(float ax, float ay, float bx, float by) { return std::atan2(by - ay, bx - ax); }

// Floor rather than truncation brings negative angles into the 0 to 2 PI turn: -PI/2 has
// floor(-0.25) = -1, so one turn is added, giving 1.5 PI.
float BoxToBoxArrow::NormalizeAngle(float radians) { return radians - std::floor(radians / (2.0f * PI)) * (2.0f * PI); }

float BoxToBoxArrow::GetDistance(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

Vector2 BoxToBoxArrow::GetPointBetween(float x0, float y0, float x1, float y1, float d) {
    return {x0 + (x1 - x0) * d, y0 + (y1 - y0) * d};
}

// For s = 8 and an angle within one turn the numbering starts at 4, not 0: angle 0 gives 0.5 * 8 =
// 4 and PI/2 gives 0.75 * 8 = 6. The caller uses only the parity, which flips every 45 degrees.
int BoxToBoxArrow::GetSector(float a, int s) {
    return static_cast<int>(
        std::floor((std::fmod(a / (2.0f * PI), static_cast<float>(s)) + 0.5f) * static_cast<float>(s)));
}

// Gives 1 along an axis and 0 on a diagonal, linear between: PI/8 is PI/8 away from PI/4, so it
// yields 0.5.
float BoxToBoxArrow::GetIntermediate(float angle) {
    return std::fabs(std::fabs(std::fmod(angle, PI / 2.0f)) - PI / 4.0f) / (PI / 4.0f);
}

bool BoxToBoxArrow::DoRectanglesCollide(float x0, float y0, float w0, float h0, float x1, float y1, float w1,
                                        float h1) {
    // Strict comparisons, so boxes that merely share an edge do not collide.
    return x1 < x0 + w0 && x0 < x1 + w1 && y0 < y1 + h1 && y1 < y0 + h0;
}

// Range a must have a non-zero width because it is the divisor. Range b may descend, which is why
// the clamp sorts its ends: 125 from {50, 200} to {1, 0} gives 0.5.
float BoxToBoxArrow::Modulate(float value, std::pair<float, float> a, std::pair<float, float> b, bool clamp) {
    const float result = b.first + (value - a.first) / (a.second - a.first) * (b.second - b.first);
    if (!clamp) return result;
    return std::clamp(result, std::min(b.first, b.second), std::max(b.first, b.second));
}

Vector2 BoxToBoxArrow::GetDelta(float angle) { return {std::cos(angle), std::sin(angle)}; }

Vector2 BoxToBoxArrow::RotatePoint(float x, float y, float cx, float cy, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
}

std::array<BoxToBoxArrow::Segment, 4> BoxToBoxArrow::GetRectangleSegments(float x, float y, float w, float h) {
    return {Segment{x, y, x + w, y}, Segment{x + w, y, x + w, y + h}, Segment{x + w, y + h, x, y + h},
            Segment{x, y + h, x, y}};
}

std::optional<BoxToBoxArrow::Segment> BoxToBoxArrow::GetRectangleSegmentIntersectedByRay(float x, float y, float dx,
                                                                                         float dy, float rx, float ry,
                                                                                         float rw, float rh) {
    // A ray through a corner meets two sides; the earlier one in GetRectangleSegments order wins.
    for (const Segment& s : GetRectangleSegments(rx, ry, rw, rh))
        if (GetRaySegmentIntersection(x, y, dx, dy, s.x0, s.y0, s.x1, s.y1)) return s;
    return std::nullopt;
}

std::optional<Vector2> BoxToBoxArrow::GetRaySegmentIntersection(float x, float y, float dx, float dy, float x0,
                                                                float y0, float x1, float y1) {
    const float c = (x1 - x0) * dy;
    const float e = (y1 - y0) * dx;
    // The tolerance applies to the cross product, so it scales with both lengths: nearly parallel
    // lines count as a miss, and so does a very short segment.
    if (std::fabs(c - e) <= 0.01f) return std::nullopt;
    const float den = e - c;
    // s is the position along the segment and must lie in 0 to 1. t is measured in multiples of
    // (dx, dy), so the direction needs no normalizing, and only hits behind the origin are
    // refused.
    const float s = ((y - y0) * dx - (x - x0) * dy) / den;
    const float t = ((y - y0) * (x1 - x0) - (x - x0) * (y1 - y0)) / den;
    if (s < 0.0f || s > 1.0f || t < 0.0f) return std::nullopt;
    return Vector2{x + t * dx, y + t * dy};
}

std::vector<Vector2> BoxToBoxArrow::GetRayCircleIntersection(float x, float y, float dx, float dy, float cx, float cy,
                                                             float r) {
    // The ray becomes a very long segment, so its reach is 999999 times the length of (dx, dy).
    return GetSegmentCircleIntersections(cx, cy, r, x, y, x + 999999.0f * dx, y + 999999.0f * dy);
}

std::vector<Vector2> BoxToBoxArrow::GetSegmentCircleIntersections(float cx, float cy, float r, float x0, float y0,
                                                                  float x1, float y1) {
    const float vx = x1 - x0;
    const float vy = y1 - y0;
    const float ux = x0 - cx;
    const float uy = y0 - cy;
    const float b = -2.0f * (vx * ux + vy * uy);
    const float c = 2.0f * (vx * vx + vy * vy);
    // A line that misses the circle makes this a root of a negative number; the resulting NaN is
    // the signal for no hits.
    const float root = std::sqrt(b * b - 2.0f * c * (ux * ux + uy * uy - r * r));
    std::vector<Vector2> points;
    if (std::isnan(root)) return points;
    // The smaller t comes first, so hits run from the segment's start. From the centre of a unit
    // circle to (2, 0), t is -0.5 and 0.5, and only the second is kept. A tangent adds its point
    // twice.
    for (const float t : {(b - root) / c, (b + root) / c})
        if (t >= 0.0f && t <= 1.0f) points.push_back({x0 + vx * t, y0 + vy * t});
    return points;
}

std::vector<Vector2> BoxToBoxArrow::GetRayRoundedRectangleIntersection(float ox, float oy, float dx, float dy, float x,
                                                                       float y, float w, float h, float r) {
    // The arc centres sit one unit nearer the corners than r, so the straight sides have length w
    // - 2r + 2 and overlap the arcs' span instead of leaving a gap.
    const float rx = x + r - 1.0f;
    const float ry = y + r - 1.0f;
    const float mrx = x + w - r + 1.0f;
    const float mry = y + h - r + 1.0f;
    struct Group {
        float cx, cy, from, to;
        Segment side;
    };
    const Group groups[4] = {
        {rx, ry, PI, 1.5f * PI, {x, mry, x, ry}},
        {mrx, ry, 1.5f * PI, 2.0f * PI, {rx, y, mrx, y}},
        {mrx, mry, 0.0f, PI / 2.0f, {x + w, ry, x + w, mry}},
        {rx, mry, PI / 2.0f, PI, {mrx, y + h, rx, y + h}},
    };
    std::vector<Vector2> points;
    for (const Group& g : groups) {
        for (const Vector2& p : GetRayCircleIntersection(ox, oy, dx, dy, g.cx, g.cy, r)) {
            // GetAngle returns negative values for half of the circle, while the group ranges run
            // from 0 to 2 PI, so the angle must be normalized before the quarter test.
            const float angle = NormalizeAngle(GetAngle(g.cx, g.cy, p.x, p.y));
            if (angle > g.from && angle < g.to) points.push_back(p);
        }
        if (auto hit = GetRaySegmentIntersection(ox, oy, dx, dy, g.side.x0, g.side.y0, g.side.x1, g.side.y1))
            points.push_back(*hit);
    }
    return points;
}

std::array<float, 4> BoxToBoxArrow::GetLineBetweenRoundedRectangles(float x0, float y0, float w0, float h0, float r0,
                                                                    float x1, float y1, float w1, float h1, float r1) {
    const float c0x = x0 + w0 / 2.0f;
    const float c0y = y0 + h0 / 2.0f;
    const float c1x = x1 + w1 / 2.0f;
    const float c1y = y1 + h1 / 2.0f;
    // Each ray starts at its own box's centre and aims at the other centre. A ray without a hit
    // falls back to that centre.
    const auto start = GetRayRoundedRectangleIntersection(c0x, c0y, c1x - c0x, c1y - c0y, x0, y0, w0, h0, r0);
    const auto end = GetRayRoundedRectangleIntersection(c1x, c1y, c0x - c1x, c0y - c1y, x1, y1, w1, h1, r1);
    const Vector2 s = start.empty() ? Vector2{c0x, c0y} : start.front();
    const Vector2 e = end.empty() ? Vector2{c1x, c1y} : end.front();
    return {s.x, s.y, e.x, e.y};
}

namespace {

Vector2 First(const std::vector<Vector2>& points) {
    if (points.empty()) throw std::out_of_range("Index was outside the bounds of the array.");
    return points.front();
}

Vector2 Midpoint(const BoxToBoxArrow::Segment& s) { return {(s.x0 + s.x1) / 2.0f, (s.y0 + s.y1) / 2.0f}; }

// The first rounded-outline hit along `angle` from (ox, oy), moved toward the crossed side's midpoint.
Vector2 PointOnOutline(float ox, float oy, float angle, float x, float y, float w, float h, float r, float fraction) {
    const Vector2 d = BoxToBoxArrow::GetDelta(angle);
    // The hit lies on the rounded outline, but the side comes from the plain rectangle. Fraction 0
    // keeps the hit and 1 gives the side's midpoint.
    const Vector2 hit = First(BoxToBoxArrow::GetRayRoundedRectangleIntersection(ox, oy, d.x, d.y, x, y, w, h, r));
    const auto side = BoxToBoxArrow::GetRectangleSegmentIntersectedByRay(ox, oy, d.x, d.y, x, y, w, h);
    if (!side) throw BoxToBoxArrowException();
    const Vector2 mid = Midpoint(*side);
    return BoxToBoxArrow::GetPointBetween(hit.x, hit.y, mid.x, mid.y, fraction);
}

}  // namespace

std::array<float, 9> BoxToBoxArrow::GetBoxToBoxArrow(float x0, float y0, float w0, float h0, float x1, float y1,
                                                     float w1, float h1) {
    const Options& o = Settings;
    const float px0 = x0 - o.PadStart, py0 = y0 - o.PadStart, pw0 = w0 + 2.0f * o.PadStart,
                ph0 = h0 + 2.0f * o.PadStart;
    const float px1 = x1 - o.PadEnd, py1 = y1 - o.PadEnd, pw1 = w1 + 2.0f * o.PadEnd, ph1 = h1 + 2.0f * o.PadEnd;
    const Vector2 c0{x0 + w0 / 2.0f, y0 + h0 / 2.0f};
    const Vector2 c1{x1 + w1 / 2.0f, y1 + h1 / 2.0f};
    const float centreAngle = GetAngle(c0.x, c0.y, c1.x, c1.y);
    const float distance = GetDistance(c0.x, c0.y, c1.x, c1.y);

    // Coincident centres have no usable direction and would make the later division by distance
    // blow up, so the arrow joins the minimum-y edges of the padded boxes.
    if (distance < 0.01f) {
        const float angle = GetAngle(c0.x, py0, c1.x, py1);
        const Vector2 mid = GetPointBetween(c0.x, py0, c1.x, py1, 0.5f);
        return {c0.x, py0, mid.x, mid.y, c1.x, py1, angle, angle, angle};
    }

    const float a = NormalizeAngle(centreAngle);
    float rot = GetSector(a, 8) % 2 != 0 ? 1.0f : -1.0f;
    if (o.Flip) rot = -rot;
    float card = GetIntermediate(a);
    // Nearly axis-aligned directions share one value just below 1, while an exact 1 stays
    // untouched and can still pass the straight-arrow test below.
    if (card > 0.85f && card < 1.0f) card = 0.99f;
    const bool colliding = DoRectanglesCollide(px0, py0, pw0, ph0, px1, py1, pw1, ph1);
    const auto line = GetLineBetweenRoundedRectangles(px0, py0, pw0, ph0, o.PadStart, px1, py1, pw1, ph1, o.PadEnd);
    const float dd = GetDistance(line[0], line[1], line[2], line[3]);
    // Once the boxes overlap, the two outline points have passed each other, so dd grows with
    // depth. Boxes 100 wide with centres 50 apart horizontally and pads 5 and 10 give dd = 65, and
    // 65 / 50 clamps to 1.
    const float overlap = colliding ? Modulate(dd, {0.0f, distance}, {0.0f, 1.0f}, true) : 0.0f;

    // The remainder is zero only for card at exactly 0, 0.5 or 1.
    if (!colliding && o.Straights && std::fmod(static_cast<double>(card), 0.5) == 0.0) {
        const Vector2 mid = GetPointBetween(line[0], line[1], line[2], line[3], 0.5f);
        return {line[0], line[1], mid.x, mid.y, line[2], line[3], a, a - PI, a};
    }

    const float distEffect = Modulate(dd, {o.StretchMin, o.StretchMax}, {1.0f, 0.0f}, true);
    // The share of the centre distance covered by the boxes: dd = 185 over 300 gives about 0.38.
    // It turns negative when dd exceeds the distance in a deep overlap.
    const float lengthEffect = 1.0f - dd / distance;
    const float cardEffect = Modulate(card * card, {0.0f, 1.0f}, {PI / 8.0f, 0.0f}, true);

    const float spread =
        card * (colliding ? PI / 2.0f : Modulate(lengthEffect, {0.75f, 1.0f}, {0.0f, PI / 2.0f}, true));
    const float offset = spread + cardEffect * (colliding ? 1.0f - overlap : 1.0f);
    // From half overlap on, the arrow leaves on the side facing away from the other box. Otherwise
    // it turns from the centre line by at least MinAngle, in the direction of rot.
    const float startAngle = overlap >= 0.5f ? a + rot * PI : a + rot * std::max(MinAngle, offset);

    // Start point, and the start side (needed again for the end direction when the boxes overlap).
    const Vector2 sd = GetDelta(startAngle);
    const Vector2 startHit =
        First(GetRayRoundedRectangleIntersection(c0.x, c0.y, sd.x, sd.y, px0, py0, pw0, ph0, o.PadStart));
    const auto startSide = GetRectangleSegmentIntersectedByRay(c0.x, c0.y, sd.x, sd.y, px0, py0, pw0, ph0);
    if (!startSide) throw BoxToBoxArrowException();
    const Vector2 startMid = Midpoint(*startSide);
    const float t = colliding && overlap > 0.15f ? overlap : 0.15f;
    const Vector2 start = GetPointBetween(startHit.x, startHit.y, startMid.x, startMid.y, t);

    // With the default Bow of 0, a gap of StretchMax or more makes this 0, which puts the control
    // point on the chord's midpoint and draws a straight line.
    float arc =
        (1.0f + (card * std::clamp(lengthEffect, -2.0f, 2.0f) - overlap) * 0.5f) * (o.Bow + distEffect * o.Stretch);
    // Overlapping boxes keep a bend of at least half the chord length, preserving its sign.
    if (colliding) arc = arc >= 0.0f ? std::max(arc, 0.5f) : std::min(arc, -0.5f);

    Vector2 end;
    if (overlap >= 0.5f) {
        // Reuses the direction from the first centre to its start side, so both ends leave their
        // boxes the same way and the curve loops around.
        end = First(GetRayRoundedRectangleIntersection(c1.x, c1.y, startMid.x - c0.x, startMid.y - c0.y, px1, py1, pw1,
                                                       ph1, o.PadEnd));
    } else {
        const float lengthMod = Modulate(lengthEffect, {0.75f, 1.0f}, {0.0f, 1.0f}, true);
        const float endOffset = (colliding ? Modulate(overlap, {0.0f, 1.0f}, {0.0f, PI / 8.0f}, true) : 0.0f) +
                                Modulate(card * lengthMod, {0.0f, 1.0f}, {0.0f, PI / 16.0f}, true) +
                                lengthEffect * PI / 12.0f + (cardEffect + spread) * 0.5f;
        // Measured from the direction back to the first box with rot negated, which puts the end
        // on the same side of the centre line as the start.
        const float endAngle = a + PI - rot * std::max(MinAngle, endOffset);
        end = PointOnOutline(c1.x, c1.y, endAngle, px1, py1, pw1, ph1, o.PadEnd, 0.25f + 0.25f * overlap);
    }

    const Vector2 m = GetPointBetween(start.x, start.y, end.x, end.y, 0.5f);
    // p lies on the chord, arc chord lengths from m. Turning it a quarter turn about m gives the
    // two mirrored control candidates.
    const Vector2 p = GetPointBetween(start.x, start.y, end.x, end.y, std::clamp(arc + 0.5f, -1.0f, 1.0f));
    const Vector2 one = RotatePoint(p.x, p.y, m.x, m.y, rot * PI / 2.0f);
    const Vector2 two = RotatePoint(p.x, p.y, m.x, m.y, -rot * PI / 2.0f);
    Vector2 control = one;
    // For overlapping boxes the candidate farther from the second centre wins, bending the curve
    // away from that box.
    if (colliding && GetDistance(one.x, one.y, c1.x, c1.y) < GetDistance(two.x, two.y, c1.x, c1.y)) control = two;

    return {start.x,
            start.y,
            control.x,
            control.y,
            end.x,
            end.y,
            GetAngle(control.x, control.y, end.x, end.y),
            GetAngle(control.x, control.y, start.x, start.y),
            GetAngle(start.x, start.y, end.x, end.y)};
}

std::array<float, 9> BoxToBoxArrow::GetBoxToBoxArrow(const Platform::Rect& a, const Platform::Rect& b) {
    return GetBoxToBoxArrow(a.xMin(), a.yMin(), a.width, a.height, b.xMin(), b.yMin(), b.width, b.height);
}

BoxToBoxArrow::Arrow BoxToBoxArrow::GetArrow(const Platform::Rect& a, const Platform::Rect& b) {
    // Elements 7 and 8, the start and start-to-end angles, are dropped here.
    const auto r = GetBoxToBoxArrow(a, b);
    return {{r[0], r[1]}, {r[2], r[3]}, {r[4], r[5]}, r[6]};
}

}  // namespace Tolvar::Extensions
