/*
 * Draws grid traversals so that the cells a ray passes through can be checked by eye. Each redraw
 * paints the flat grid and the segment, derives the segment's ends in _start and _end from centre,
 * length and angle, and hands the transform's position and forward direction to the two 3D walks.
 * The 2D walks read those stored ends, so they depend on a draw having filled them. The
 * boundary-stepping walks keep, per axis, the ray parameter of the next cell boundary and advance
 * the axis where it is smallest.
 */
#include "voxels/tools/VoxelRaycastBehaviour.hpp"

#include <cfloat>
#include <cmath>

#include "platform/core/Color.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/GameObject.hpp"

namespace Voxels {

namespace Gizmos = Platform::Render::Gizmos;
using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;

// A size whose diagonal is under 4 goes back to 16 by 16: {2, 3} gives about 3.6 and is replaced,
// {0, 4} gives 4 and stays. Adding 360 before fmod turns -30 into 330, while 390 becomes 30.
void VoxelRaycastBehaviour::OnValidate() {
    const float x = static_cast<float>(_size.first), y = static_cast<float>(_size.second);
    if (std::sqrt(x * x + y * y) < 4.0f) _size = {16, 16};
    if (_step <= 1) _step = 1;
    _angle = std::fmod(_angle + 360.0f, 360.0f);
}

void VoxelRaycastBehaviour::OnDrawGizmos() {
    Gizmos::SetColor(Color::Black());
    // The bound is inclusive because 16 cells need 17 lines to close the last one.
    for (int32_t x = 0; x <= _size.first; ++x)
        Gizmos::DrawLine({static_cast<float>(x), 0.0f, 0.0f},
                         {static_cast<float>(x), static_cast<float>(_size.second), 0.0f});
    for (int32_t y = 0; y <= _size.second; ++y)
        Gizmos::DrawLine({0.0f, static_cast<float>(y), 0.0f},
                         {static_cast<float>(_size.first), static_cast<float>(y), 0.0f});
    Gizmos::SetColor(Color::White());
    Gizmos::DrawLine({_start.x, _start.y, 0.0f}, {_end.x, _end.y, 0.0f});
    Gizmos::DrawSphere({_start.x, _start.y, 0.0f}, 0.15f);
    Gizmos::SetColor(Color::Red());
    Gizmos::DrawSphere({_end.x, _end.y, 0.0f}, 0.1f);
    const float a = _angle * 0.017453292f;
    // Sine goes to x, so angle 0 points up the y axis and 90 along x. With the defaults (centre
    // 4,4, length 6, angle 30) the ends become about (2.5, 1.4) and (5.5, 6.6).
    const Vector2 along{std::sin(a), std::cos(a)};
    _start = _center - along * (_length * 0.5f);
    _end = _center + along * (_length * 0.5f);
    const Vector3 origin = GetTransform().GetPosition();
    const Vector3 forward = GetTransform().GetRotation() * Vector3::Forward();
    Raycast(origin, forward, static_cast<float>(_step));
    Raycast3D(origin, forward, static_cast<float>(_step));
}

// Returns false whatever it crosses, since no voxel is looked up; the drawing is the result.
bool VoxelRaycastBehaviour::Raycast(Vector3 start, Vector3 direction, float maxDistance) const {
    Gizmos::DrawLine(start, start + direction * maxDistance);
    int32_t step[3], cell[3];
    float tMax[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
        // Walked from the cells' corners: the world centres a cell on its whole coordinates.
        const float corner = start[i] + 0.5f;
        step[i] = direction[i] >= 0.0f ? 1 : -1;
        cell[i] = static_cast<int32_t>(std::floor(corner));
        // A nearly flat axis gets the largest float instead of a huge quotient, so it loses to an
        // axis with a real boundary ahead.
        if (std::fabs(static_cast<double>(direction[i])) < 0.0001) {
            tMax[i] = tDelta[i] = FLT_MAX;
        } else {
            // Both signs give a positive distance to the nearest boundary ahead. From 2.4 the
            // corner value is 2.9 in cell 2: direction 1 gives (3 - 2.9) / 1 = 0.1, direction -1
            // gives (2 - 2.9) / -1 = 0.9.
            tMax[i] = (static_cast<float>(cell[i] + (step[i] > 0 ? 1 : 0)) - corner) / direction[i];
            tDelta[i] = static_cast<float>(step[i]) / direction[i];
        }
    }
    // maxDistance limits the number of steps here, not the length travelled: 16 draws 15 cubes.
    // The step comes before the drawing, so the starting cell stays unmarked.
    for (int32_t k = 1; static_cast<float>(k) < maxDistance; ++k) {
        const int axis = tMax[0] < tMax[1] && tMax[0] < tMax[2] ? 0 : (tMax[1] < tMax[2] ? 1 : 2);
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        Gizmos::SetColor({1.0f, 0.0f, 0.0f, 0.75f});
        Gizmos::DrawCube({static_cast<float>(cell[0]), static_cast<float>(cell[1]), static_cast<float>(cell[2])},
                         {0.9f, 0.9f, 0.9f});
    }
    return false;
}

bool VoxelRaycastBehaviour::Raycast3D(Vector3 start, Vector3 direction, float maxDistance) const {
    Gizmos::DrawLine(start, start + direction * maxDistance);
    int32_t step[3], cell[3];
    float tMax[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
        const float corner = start[i] + 0.5f;
        cell[i] = static_cast<int32_t>(std::floor(corner));
        step[i] = direction[i] > 0.0f ? 1 : -1;
        // A zero component gives an infinite reciprocal, so an axis that starts inside its cell is
        // not chosen while another has a finite boundary.
        tDelta[i] = std::fabs(1.0f / direction[i]);
        tMax[i] = direction[i] > 0.0f ? (static_cast<float>(cell[i]) + 1.0f - corner) * tDelta[i]
                                      : (corner - static_cast<float>(cell[i])) * tDelta[i];
    }
    if (!(maxDistance > 0.0f)) return false;
    static const Color axisColors[3] = {Color::Red(), Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}, Color::Blue()};
    for (int32_t n = 1;; ++n) {
        const Vector3 centre{static_cast<float>(cell[0]), static_cast<float>(cell[1]), static_cast<float>(cell[2])};
        Gizmos::SetColor({1.0f, 0.75f, 0.25f, 1.0f});
        Gizmos::DrawCube(centre, {0.5f, 0.5f, 0.5f});
        Gizmos::DrawWireCube(centre, {1.0f, 1.0f, 1.0f});
        const int axis = tMax[0] < tMax[1] && tMax[0] < tMax[2] ? 0 : (tMax[1] < tMax[2] ? 1 : 2);
        Gizmos::SetColor(axisColors[axis]);
        // The parameter is read before tMax moves on, because the sphere marks the boundary being
        // crossed now, not the following one.
        const float t = tMax[axis];
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        Gizmos::DrawSphere(start + direction * t, 0.1f);
        // Tested after drawing, so the starting cell is included and a maxDistance of 16 shows 16
        // cells.
        if (!(static_cast<float>(n) < maxDistance)) break;
    }
    return false;
}

void VoxelRaycastBehaviour::Raycast2D() const {
    const Vector2 span = _end - _start;
    const float length = span.Magnitude();
    const Vector2 d = length > 1e-5f ? span * (1.0f / length) : Vector2{};
    const Vector2 p = _start;
    int32_t c[2] = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
    const int32_t s[2] = {d.x > 0.0f ? 1 : -1, d.y > 0.0f ? 1 : -1};
    if (!(length > 0.0f)) return;
    float tDelta[2], tMax[2];
    for (int i = 0; i < 2; ++i) {
        const float di = i == 0 ? d.x : d.y, pi = i == 0 ? p.x : p.y;
        tDelta[i] = std::fabs(1.0f / di);
        // With the default segment tMax starts near 1.0 for x and 0.69 for y, so the walk leaves
        // cell (2, 1) upwards into (2, 2) and then sideways into (3, 2).
        tMax[i] = di > 0.0f ? (static_cast<float>(c[i]) + 1.0f - pi) * tDelta[i]
                            : (pi - static_cast<float>(c[i])) * tDelta[i];
    }
    for (int32_t n = 0; n < _step; ++n) {
        Gizmos::SetColor({1.0f, 0.0f, 0.0f, 0.9f});
        Gizmos::DrawCube({static_cast<float>(c[0]) + 0.5f, static_cast<float>(c[1]) + 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
        float t = 0.0f;
        if (tMax[0] < tMax[1]) {
            Gizmos::SetColor(Color::Blue());
            // Half a cell from the centre towards the step is the shared edge: c + 1 when moving
            // right, c when moving left.
            const float x = static_cast<float>(c[0]) + 0.5f + static_cast<float>(s[0]) * 0.5f;
            Gizmos::DrawLine({x, static_cast<float>(c[1]), 0.0f}, {x, static_cast<float>(c[1]) + 1.0f, 0.0f});
            t = tMax[0];
            c[0] += s[0];
            tMax[0] += tDelta[0];
        } else {
            Gizmos::SetColor({1.0f, 0.92156863f, 0.015686275f, 1.0f});
            const float y = static_cast<float>(c[1]) + 0.5f + static_cast<float>(s[1]) * 0.5f;
            Gizmos::DrawLine({static_cast<float>(c[0]), y, 0.0f}, {static_cast<float>(c[0]) + 1.0f, y, 0.0f});
            t = tMax[1];
            c[1] += s[1];
            tMax[1] += tDelta[1];
        }
        const Vector2 at = p + d * t;
        Gizmos::DrawSphere({at.x, at.y, 0.0f}, 0.1f);
        // The crossing at or past the segment's end is still drawn, then the walk stops; _step
        // caps the cells before that.
        if (!(t < length)) return;
    }
}

// Samples the segment every 0.05 units instead of computing boundaries, so a cell clipped for less
// than that can be missed. _positions is emptied first, which leaves no old cells behind for a
// zero-length segment. Here _step caps the distance, not the cell count.
void VoxelRaycastBehaviour::Raycast2DNaive() {
    const Vector2 span = _end - _start;
    const float length = span.Magnitude();
    const Vector2 d = length > 1e-5f ? span * (1.0f / length) : Vector2{};
    _positions.clear();
    if (!(length > 0.0f)) return;
    Gizmos::SetColor({0.0f, 1.0f, 0.0f, 0.4f});
    Cell2 previous{0, 0};
    Vector2 p = _start;
    for (float t = 0.0f; t < static_cast<float>(_step);) {
        const Cell2 c{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
        if (c != previous) {
            Gizmos::DrawCube({static_cast<float>(c.first) + 0.5f, static_cast<float>(c.second) + 0.5f, 0.0f},
                             {0.8f, 0.8f, 0.8f});
            _positions.push_back(c);
        }
        previous = c;
        p = p + d * 0.05f;
        t += 0.05f;
        if (!(t < length)) break;
    }
}

}  // namespace Voxels
