/*
 * Draws simple debug shapes as gizmo lines, either at once or from a list replayed on each pass.
 * The Drawlet functions draw immediately. The builders at the end pack a shape into an
 * instruction, stamp it with the current time and add it to a drawer, whose Draw calls later
 * unpack it. The vector B means something different for each type, so a builder and its case in
 * Draw must agree on the layout.
 */
#include "foundation/drawing/Drawlet.hpp"

#include <cmath>
#include <string>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/render/Gizmos.hpp"

namespace Tolvar::Extensions::Graffen {

namespace Gizmos = Platform::Render::Gizmos;
using Platform::Mathf::PI;

float DrawletNow() {
    Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop != nullptr ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}

namespace Drawlet {

// The shaft is drawn first, then two strokes from the tip. A stroke is a vector along +Z, turned
// by 180 degrees plus or minus arrowAngle so that it points back, then rotated into the arrow's
// direction. For an arrow from the origin to (0, 0, 1) with length 0.2 and angle 20, the strokes
// end near x = -0.068 and x = 0.068, both at z = 0.812.
void Arrow(Vector3 from, Vector3 to, float arrowLength, float arrowAngle) {
    Gizmos::DrawLine(from, to);
    const Vector3 dir = to - from;
    // A shaft shorter than about 0.00001 units has no usable direction for LookRotation, so it
    // gets no head.
    if (dir.SqrMagnitude() < 1e-10f) return;
    const Quaternion look = Quaternion::LookRotation(dir, Vector3::Up());
    const Vector3 stroke{0.0f, 0.0f, arrowLength};
    const Vector3 right = look * (Quaternion::Euler(0.0f, 180.0f + arrowAngle, 0.0f) * stroke);
    const Vector3 left = look * (Quaternion::Euler(0.0f, 180.0f - arrowAngle, 0.0f) * stroke);
    Gizmos::DrawLine(to, to + right);
    Gizmos::DrawLine(to, to + left);
}

// The length of direction is the length of the shaft; it is not normalised.
void ArrowRay(Vector3 from, Vector3 direction, float arrowLength, float arrowAngle) {
    Arrow(from, from + direction, arrowLength, arrowAngle);
}

// An end angle below the start moves the start back by full turns, so the arc runs forward: from
// 1.5 PI to 0.5 PI becomes from -0.5 PI to 0.5 PI, half a turn.
void Circle(Vector3 center, float radius, float startAngle, float endAngle, int steps) {
    while (endAngle < startAngle) startAngle -= 2.0f * PI;
    if (steps < 0) return;
    auto point = [&](float a) { return center + Vector3{radius * std::sin(a), 0.0f, radius * std::cos(a)}; };
    Vector3 previous = point(startAngle);
    // The loop includes both ends. Its first pass draws from the start point to itself, and the
    // following passes draw the segments, so 40 steps make 41 DrawLine calls.
    for (int i = 0; i <= steps; ++i) {
        // With 0 steps the one line is the start point itself (instead of a 0/0 angle).
        const float t = steps > 0 ? Platform::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(steps)) : 0.0f;
        const Vector3 next = point(startAngle + (endAngle - startAngle) * t);
        Gizmos::DrawLine(previous, next);
        previous = next;
    }
}

void Label(Vector3, const std::string&) {}
void Label(Vector3, const std::string&, Color) {}
void LabelAsButton(Vector3, const std::string&) {}
void LabelAsTextArea(Vector3, const std::string&) {}
bool Button(Vector3, const std::string&) { return false; }
// newPosition is overwritten with zero although nothing moved, so take it only when the result is
// true.
bool PositionHandle(Vector3, Vector3& newPosition) {
    newPosition = Vector3::Zero();
    return false;
}

}  // namespace Drawlet

DrawletDrawer& DrawletDrawer::Instance() {
    static DrawletDrawer instance;
    return instance;
}

std::shared_ptr<DrawletInstruction> DrawletDrawer::Add(std::shared_ptr<DrawletInstruction> instruction) {
    // The pointer is copied into the list, so the caller's reference and the list share one
    // instruction and later edits show in the next draw.
    Instructions.push_back(instruction);
    return instruction;
}

void DrawletDrawer::Draw() {
    for (const auto& instruction : Instructions) Draw(*instruction);
}

void DrawletDrawer::Draw(float lifetime) {
    // One reading serves the whole pass, so all instructions are judged at the same moment.
    const float now = DrawletNow();
    for (size_t i = 0; i < Instructions.size();) {
        // An age equal to the lifetime still draws: with lifetime 5 and stamp 10, the instruction
        // stays at 15 and goes at 15.1. After an erase the next instruction moves into slot i, so
        // i is not advanced.
        if (lifetime < now - Instructions[i]->Timestamp) {
            Instructions.erase(Instructions.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Draw(*Instructions[i]);
        ++i;
    }
}

void DrawletDrawer::Draw(const DrawletInstruction& ins) {
    // The colour is gizmo state and must be set before the shape calls, which do not take one.
    Gizmos::SetColor(ins.Color);
    switch (ins.Type) {
        case EDrawletPrimitive::Line:
            Gizmos::DrawLine(ins.A, ins.B);
            return;
        case EDrawletPrimitive::Arrow:
            Drawlet::Arrow(ins.A, ins.B, 0.2f, 20.0f);
            return;
        case EDrawletPrimitive::Circle:
            // The radius travels in B.x, and the circle is a full turn from 0.
            Drawlet::Circle(ins.A, ins.B.x, 0.0f, 2.0f * PI, 40);
            return;
        case EDrawletPrimitive::WireCube:
            Gizmos::DrawWireCube(ins.A, ins.B);
            return;
        case EDrawletPrimitive::WireSphere:
            Gizmos::DrawWireSphere(ins.A, ins.B.x);
            return;
        case EDrawletPrimitive::Sphere:
            Gizmos::DrawSphere(ins.A, ins.B.x);
            return;
        // Draws nothing, yet the instruction stays in the list and expires like the others.
        case EDrawletPrimitive::Label:
            return;
        case EDrawletPrimitive::Arc:
            // B holds radius, start angle and end angle, with the angles already in radians.
            Drawlet::Circle(ins.A, ins.B.x, ins.B.y, ins.B.z, 40);
            return;
        case EDrawletPrimitive::Rect:
            break;
    }
    throw ArgumentOutOfRangeException("Type", std::to_string(static_cast<std::int32_t>(ins.Type)));
}

namespace DrawletDrawerExtensions {

namespace {
// The common path of the builders: fills the instruction, stamps it and appends it. Text has a
// value only when a Label builder passes one.
Ref Make(DrawletDrawer& drawer, EDrawletPrimitive type, Vector3 a, Vector3 b, Color color = Color::White(),
         std::string text = {}) {
    auto instruction = std::make_shared<DrawletInstruction>();
    instruction->Type = type;
    instruction->Color = color;
    instruction->A = a;
    instruction->B = b;
    instruction->Text = std::move(text);
    instruction->Timestamp = DrawletNow();
    return drawer.Add(std::move(instruction));
}
Vector3 Radius(float r) { return {r, 0.0f, 0.0f}; }
// Converts to radians here because Draw passes the angles on unchanged: radius 2 from 0 to 90
// degrees becomes (2, 0, 1.571).
Vector3 ArcParameters(float r, float from, float to) {
    return {r, from * Platform::Mathf::Deg2Rad, to * Platform::Mathf::Deg2Rad};
}
}  // namespace

Ref Line(DrawletDrawer& d, Vector3 a, Vector3 b) { return Make(d, EDrawletPrimitive::Line, a, b); }
Ref Line(DrawletDrawer& d, Vector3 a, Vector3 b, Color c) { return Make(d, EDrawletPrimitive::Line, a, b, c); }
Ref Arrow(DrawletDrawer& d, Vector3 a, Vector3 b) { return Make(d, EDrawletPrimitive::Arrow, a, b); }
Ref Arrow(DrawletDrawer& d, Vector3 a, Vector3 b, Color c, float addTime) {
    Ref instruction = Make(d, EDrawletPrimitive::Arrow, a, b, c);
    // Changing the stamp after the instruction was added works because the list holds the same
    // object. With lifetime 5 and addTime 3 it draws until 8 seconds after creation.
    instruction->Timestamp += addTime;
    return instruction;
}
Ref Arc(DrawletDrawer& d, Vector3 a, float r, float from, float to) {
    return Make(d, EDrawletPrimitive::Arc, a, ArcParameters(r, from, to));
}
Ref Arc(DrawletDrawer& d, Vector3 a, float r, float from, float to, Color c) {
    return Make(d, EDrawletPrimitive::Arc, a, ArcParameters(r, from, to), c);
}
Ref Sphere(DrawletDrawer& d, Vector3 a, float r) { return Make(d, EDrawletPrimitive::Sphere, a, Radius(r)); }
Ref Sphere(DrawletDrawer& d, Vector3 a, float r, Color c) {
    return Make(d, EDrawletPrimitive::Sphere, a, Radius(r), c);
}
Ref WireSphere(DrawletDrawer& d, Vector3 a, float r) { return Make(d, EDrawletPrimitive::WireSphere, a, Radius(r)); }
Ref WireSphere(DrawletDrawer& d, Vector3 a, float r, Color c) {
    return Make(d, EDrawletPrimitive::WireSphere, a, Radius(r), c);
}
Ref Circle(DrawletDrawer& d, Vector3 a, float r) { return Make(d, EDrawletPrimitive::Circle, a, Radius(r)); }
Ref Circle(DrawletDrawer& d, Vector3 a, float r, Color c) {
    return Make(d, EDrawletPrimitive::Circle, a, Radius(r), c);
}
// One r fills all three axes, the same as passing the size (r, r, r).
Ref WireCube(DrawletDrawer& d, Vector3 a, float r) { return Make(d, EDrawletPrimitive::WireCube, a, {r, r, r}); }
Ref WireCube(DrawletDrawer& d, Vector3 a, float r, Color c) {
    return Make(d, EDrawletPrimitive::WireCube, a, {r, r, r}, c);
}
Ref WireCube(DrawletDrawer& d, Vector3 a, Vector3 size) { return Make(d, EDrawletPrimitive::WireCube, a, size); }
Ref WireCube(DrawletDrawer& d, Vector3 a, Vector3 size, Color c) {
    return Make(d, EDrawletPrimitive::WireCube, a, size, c);
}
Ref Label(DrawletDrawer& d, Vector3 a, const std::string& text) {
    return Make(d, EDrawletPrimitive::Label, a, {}, Color::White(), text);
}
Ref Label(DrawletDrawer& d, Vector3 a, const std::string& text, Color c) {
    return Make(d, EDrawletPrimitive::Label, a, {}, c, text);
}

}  // namespace DrawletDrawerExtensions

}  // namespace Tolvar::Extensions::Graffen
