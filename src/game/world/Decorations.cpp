/*
 * Computes ring, disc and arc meshes on the CPU and drives a few small time-based behaviours. For
 * a shape, the refresh calls lead to Build, which fills the point and index lists through the
 * hollow or filled path and then copies them into one mesh that is created on first use. The lists
 * must be complete before FillMesh runs, since it reads them as they stand. The arc follows the
 * same path but adds texture coordinates and leaves out triangles while it is open. The timed
 * behaviours read the current player loop and cope with there being none.
 */
#include "game/world/Decorations.hpp"

#include <cmath>

#include "platform/core/PlayerLoop.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

template <class T>
void Resize(std::vector<T>& list, std::size_t size) {
    // A list of another size is replaced rather than grown, while one of equal size keeps its
    // storage. The callers overwrite each element afterwards, so old values need no clearing.
    if (list.size() != size) list = std::vector<T>(size);
}

std::shared_ptr<Platform::Render::Mesh>& MeshOf(Platform::Behaviour& owner,
                                                std::shared_ptr<Platform::Render::Mesh>& mesh) {
    // The filter and renderer are looked up only when the mesh is created. Later rebuilds change
    // that same shared object, so they need no new assignment.
    if (!mesh) {
        mesh = std::make_shared<Platform::Render::Mesh>();
        if (auto* filter = owner.GetComponent<Platform::Render::MeshFilter>()) filter->mesh = mesh;
        // A renderer beside the filter draws the ring as it changes.
        if (auto* renderer = owner.GetComponent<Platform::Render::MeshRenderer>()) renderer->mesh = mesh;
    }
    return mesh;
}

const Platform::FrameTime* Time() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? &loop->Time() : nullptr;
}

}  // namespace

// Ring and disc ----------------------------------------------------------------------------------

void CircleGeneratorBehaviour::Refresh() { Build(_radius, _thickness, _filled, _sides); }

void CircleGeneratorBehaviour::Refresh(float radius, float thickness, bool filled, int sides) {
    // Only the radius is remembered. A later RefreshRadius goes back to the authored thickness,
    // fill and side count.
    _previousRadius = radius;
    Build(radius, thickness, filled, sides);
}

void CircleGeneratorBehaviour::RefreshRadius(float radius) {
    // The comparison is with the last accepted radius, so small steps add up until they reach the
    // limit: after 2.000, a call with 2.006 is ignored and one with 2.012 rebuilds. The starting
    // value of -1 lets the first radius of zero or more through.
    if (std::fabs(_previousRadius - radius) < 0.01f) return;
    _previousRadius = radius;
    Build(radius, _thickness, _filled, _sides);
}

void CircleGeneratorBehaviour::Build(float radius, float thickness, bool filled, int sides) {
    if (filled)
        DrawFilled(sides, radius);
    else
        DrawHollow(sides, radius, radius - thickness);
    FillMesh();
}

// The list must already hold offset + sides points. The last point stops one step short of the
// full turn, so it does not double the first: 4 sides give 0, 90, 180 and 270 degrees.
void CircleGeneratorBehaviour::FillCircumferencePoints(std::vector<Platform::Vector3>& points, int offset, int sides,
                                                       float radius) {
    for (int i = 0; i < sides; ++i) {
        const float angle = (1.0f / static_cast<float>(sides)) * TwoPi * static_cast<float>(i);
        points[static_cast<std::size_t>(offset + i)] = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
    }
}

void CircleGeneratorBehaviour::DrawFilledTriangles(int points, std::vector<std::int32_t>& triangles) {
    // A fan over n points has n - 2 triangles: 5 points give 9 indices, for 0 1 2, 0 2 3 and 0 3
    // 4. Fewer than 3 points would make the size negative, hence the clamp to an empty list.
    Resize(triangles, static_cast<std::size_t>(std::max(0, 3 * points - 6)));
    std::size_t k = 0;
    for (int i = 2; i < points; ++i) {
        triangles[k++] = 0;
        triangles[k++] = i - 1;
        triangles[k++] = i;
    }
}

// Each side adds one triangle towards the next outer point and one towards the previous inner
// point; the modulo joins the last side to the first. With 8 points (4 sides), side 0 gives 0 4 1
// and 0 7 4.
void CircleGeneratorBehaviour::DrawHollowTriangles(int points, std::vector<std::int32_t>& triangles) {
    const int sides = points / 2;
    Resize(triangles, static_cast<std::size_t>(std::max(0, 6 * sides)));
    std::size_t k = 0;
    for (int i = 0; i < sides; ++i) {
        const int next = (i + 1) % sides;
        const int prev = (i - 1 + sides) % sides;
        triangles[k++] = i;
        triangles[k++] = sides + i;
        triangles[k++] = next;
        triangles[k++] = i;
        triangles[k++] = sides + prev;
        triangles[k++] = sides + i;
    }
}

void CircleGeneratorBehaviour::DrawFilled(int sides, float radius) {
    // A negative count would turn into a huge size in the unsigned cast below; zero leaves an
    // empty mesh.
    sides = std::max(0, sides);
    Resize(_vertices, static_cast<std::size_t>(sides));
    FillCircumferencePoints(_vertices, 0, sides, radius);
    DrawFilledTriangles(sides, _triangles);
}

void CircleGeneratorBehaviour::DrawHollow(int sides, float outerRadius, float innerRadius) {
    sides = std::max(0, sides);
    Resize(_vertices, static_cast<std::size_t>(2 * sides));
    FillCircumferencePoints(_vertices, 0, sides, outerRadius);
    FillCircumferencePoints(_vertices, sides, sides, innerRadius);
    DrawHollowTriangles(2 * sides, _triangles);
}

void CircleGeneratorBehaviour::FillMesh() {
    Platform::Render::Mesh& mesh = *MeshOf(*this, _mesh);
    // The old indices go before the points are replaced, as they could point past the end of a
    // shorter list. Normals come last because they depend on both the points and the triangles.
    mesh.triangles.clear();
    mesh.vertices = _vertices;
    mesh.uv0.clear();
    mesh.colors.assign(_vertices.size(), Platform::Color32::FromColor(_color));
    mesh.SetTriangles(_triangles);
    mesh.RecalculateNormals();
}

// Arc ----------------------------------------------------------------------------------------------

void SemiCircleGeneratorBehaviour::Refresh() { Build(_radius, _thickness, _filled, _sides); }

void SemiCircleGeneratorBehaviour::Refresh(float radius, float thickness, bool filled, int sides) {
    _previousRadius = radius;
    Build(radius, thickness, filled, sides);
}

void SemiCircleGeneratorBehaviour::RefreshRadius(float radius) {
    if (std::fabs(_previousRadius - radius) < 0.01f) return;
    _previousRadius = radius;
    Build(radius, _thickness, _filled, _sides);
}

void SemiCircleGeneratorBehaviour::SetAmount(float value) {
    // Measured against the last accepted amount, so slow progress still gets through in steps:
    // with an epsilon of 0.05, going from 0.50 to 0.53 is ignored and then 0.56 rebuilds.
    if (std::fabs(_amount - value) < _epsilon) return;
    _amount = value;
    Refresh();
}

void SemiCircleGeneratorBehaviour::Build(float radius, float thickness, bool filled, int sides) {
    if (filled)
        DrawFilled(sides, radius);
    else
        DrawHollow(sides, radius, radius - thickness);
    FillMesh();
}

void SemiCircleGeneratorBehaviour::FillCircumferencePoints(int offset, int sides, float radius) {
    if (sides < 1) return;
    // A full circle spreads its points over `sides` steps so the last does not fall on the first;
    // an open arc uses one step fewer so the last lands on its end. Amount 0.5 with 5 sides gives
    // steps of 45 degrees, from 0 to 180.
    const int n = _amount > 0.99f ? sides : sides - 1;
    // One point of an open arc has no span: it sits at the start angle.
    const float step = n > 0 ? _amount * (TwoPi / static_cast<float>(n)) : 0.0f;
    for (int i = 0; i < sides; ++i) {
        const float angle = _begin * TwoPi + step * static_cast<float>(i);
        const auto at = static_cast<std::size_t>(offset + i);
        _vertices[at] = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        // The coordinates depend on the angle alone, so the outer and inner point of the same side
        // share them.
        _uv[at] = {std::sin(angle), std::cos(angle)};
    }
}

void SemiCircleGeneratorBehaviour::DrawFilledTriangles(int points, std::vector<std::int32_t>& triangles) {
    CircleGeneratorBehaviour::DrawFilledTriangles(points, triangles);
}

// The order within a side matters: the first and last triangles of the list must be the two that
// span the gap between the last and first points, because FillMesh cuts them by position. With 4
// sides these are 0 7 4 and 3 7 0.
void SemiCircleGeneratorBehaviour::DrawHollowTriangles(int points, std::vector<std::int32_t>& triangles) {
    const int sides = points / 2;
    Resize(triangles, static_cast<std::size_t>(std::max(0, 6 * sides)));
    std::size_t k = 0;
    for (int i = 0; i < sides; ++i) {
        const int next = (i + 1) % sides;
        const int prev = (i - 1 + sides) % sides;
        triangles[k++] = i;
        triangles[k++] = sides + prev;
        triangles[k++] = sides + i;
        triangles[k++] = i;
        triangles[k++] = sides + i;
        triangles[k++] = next;
    }
}

void SemiCircleGeneratorBehaviour::DrawFilled(int sides, float radius) {
    sides = std::max(0, sides);
    Resize(_vertices, static_cast<std::size_t>(sides));
    Resize(_uv, static_cast<std::size_t>(sides));
    FillCircumferencePoints(0, sides, radius);
    DrawFilledTriangles(sides, _triangles);
}

void SemiCircleGeneratorBehaviour::DrawHollow(int sides, float outerRadius, float innerRadius) {
    sides = std::max(0, sides);
    Resize(_vertices, static_cast<std::size_t>(2 * sides));
    Resize(_uv, static_cast<std::size_t>(2 * sides));
    FillCircumferencePoints(0, sides, outerRadius);
    FillCircumferencePoints(sides, sides, innerRadius);
    DrawHollowTriangles(2 * sides, _triangles);
}

void SemiCircleGeneratorBehaviour::FillMesh() {
    Platform::Render::Mesh& mesh = *MeshOf(*this, _mesh);
    mesh.triangles.clear();
    mesh.vertices = _vertices;
    mesh.uv0 = _uv;
    mesh.colors.assign(_vertices.size(), Platform::Color32::FromColor(_color));
    // Below 6 indices the two cuts would overlap and form an invalid range, so an open arc that
    // small is given no triangles.
    if (_amount >= 0.99f || _triangles.size() < 6) {
        mesh.SetTriangles(_amount >= 0.99f ? _triangles : std::vector<std::int32_t>{});
    } else {
        // An open arc drops the first and the last triangle (for a ring, the two closing the circle).
        mesh.SetTriangles(std::vector<std::int32_t>(_triangles.begin() + 3, _triangles.end() - 3));
    }
    mesh.RecalculateNormals();
}

// Small behaviours ---------------------------------------------------------------------------------

void RotateBehaviour::Update() {
    if (const Platform::FrameTime* time = Time()) Apply(time->RealtimeSinceStartup);
}

void RotateBehaviour::Apply(double realtime) {
    Platform::Transform* target = _target.Get();
    // A duration of zero would make the remainder and the division below undefined numbers.
    if (target == nullptr || _duration <= 0.0f) return;
    // The remainder is taken in double, so the phase stays precise after a long run. At 7.5
    // seconds with a duration of 2, the remainder 1.5 gives phase 0.75.
    const float phase = static_cast<float>(std::fmod(realtime, static_cast<double>(_duration))) / _duration;
    // The angles are set outright from the phase, not added to the last ones, so skipped frames
    // cause no drift.
    target->SetLocalEulerAngles(_angle * _curve.Evaluate(phase));
}

// This sets the world rotation, so a turned parent does not show; the object's own heading is
// reset along with its tilt.
void StayUprightBehaviour::LateUpdate() { GetTransform().SetRotation(Platform::Quaternion::Identity()); }

void DeactivateAfterPauseBehaviour::OnEnable() {
    const Platform::FrameTime* time = Time();
    // Each enable counts the pause afresh. Without a player loop the count starts from zero.
    _at = (time ? time->Time : 0.0) + _pause;
    _scheduled = true;
}

void DeactivateAfterPauseBehaviour::Update() {
    const Platform::FrameTime* time = Time();
    if (_scheduled && time != nullptr && time->Time >= _at) Deactivate();
}

void DeactivateAfterPauseBehaviour::Deactivate() {
    // Cleared before the object is switched off, so an early call from elsewhere also ends the
    // pending countdown.
    _scheduled = false;
    GetGameObject().SetActive(false);
}

}  // namespace Ecs::Game
