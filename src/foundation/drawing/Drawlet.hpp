// Immediate debug drawing into the engine's gizmo pass: arrows and circles at once, and a retained list
// of drawing instructions replayed each pass that expire after a lifetime.
//
// Everything draws through Platform::Render::Gizmos, so it records only while a gizmo pass (or a test's
// recorder) is active. Labels, buttons and handles draw nothing. Times are the frame loop's real time
// since start-up (0 without a loop). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"

namespace Tolvar::Extensions::Graffen {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

enum class EDrawletPrimitive : std::int32_t {
    Line = 0,
    Arrow = 1,
    Circle = 2,
    Rect = 3,
    WireCube = 4,
    WireSphere = 5,
    Sphere = 6,
    Label = 7,
    Arc = 8,
};

class DrawletInstruction {
public:
    EDrawletPrimitive Type = EDrawletPrimitive::Line;
    Platform::Color Color = Platform::Color::White();
    Vector3 A;
    Vector3 B;
    Vector3 C;
    Vector3 D;
    std::string Text;
    Quaternion Rotation;
    float Timestamp = 0;
};

namespace Drawlet {
void Arrow(Vector3 from, Vector3 to, float arrowLength = 0.2f, float arrowAngle = 20.0f);
void ArrowRay(Vector3 from, Vector3 direction, float arrowLength = 0.2f, float arrowAngle = 20.0f);
// A circle or arc in the horizontal plane; angles in radians, measured from +Z towards +X.
void Circle(Vector3 center, float radius, float startAngle = 0.0f, float endAngle = Platform::Mathf::PI * 2.0f,
            int steps = 40);
void Label(Vector3 position, const std::string& text);
void Label(Vector3 position, const std::string& text, Color color);
void LabelAsButton(Vector3 position, const std::string& text);
void LabelAsTextArea(Vector3 position, const std::string& text);
bool Button(Vector3 position, const std::string& text);
bool PositionHandle(Vector3 position, Vector3& newPosition);
}  // namespace Drawlet

// The retained instruction list. `Instructions` keeps insertion order; the list owns the instructions
// and builders hand out shared references to them.
class DrawletDrawer {
public:
    static DrawletDrawer& Instance();

    std::vector<std::shared_ptr<DrawletInstruction>> Instructions;

    std::shared_ptr<DrawletInstruction> Add(std::shared_ptr<DrawletInstruction> instruction);
    void Clear() { Instructions.clear(); }
    // Draws every instruction and keeps them all.
    void Draw();
    // Drops the instructions older than `lifetime` seconds and draws the rest.
    void Draw(float lifetime);
    // Fails with ArgumentOutOfRangeException for `Rect` or an undefined type.
    void Draw(const DrawletInstruction& instruction);
};

// The engine's real time since start-up, as instructions are stamped.
float DrawletNow();

// Builders: each makes one instruction stamped with the current real time, appends it and returns it.
namespace DrawletDrawerExtensions {
using Ref = std::shared_ptr<DrawletInstruction>;
Ref Line(DrawletDrawer& drawer, Vector3 a, Vector3 b);
Ref Line(DrawletDrawer& drawer, Vector3 a, Vector3 b, Color color);
Ref Arrow(DrawletDrawer& drawer, Vector3 a, Vector3 b);
// Stamped with now + addTime, so it lives addTime seconds longer.
Ref Arrow(DrawletDrawer& drawer, Vector3 a, Vector3 b, Color color, float addTime = 0.0f);
// Angles in degrees.
Ref Arc(DrawletDrawer& drawer, Vector3 a, float r, float from, float to);
Ref Arc(DrawletDrawer& drawer, Vector3 a, float r, float from, float to, Color color);
Ref Sphere(DrawletDrawer& drawer, Vector3 a, float r);
Ref Sphere(DrawletDrawer& drawer, Vector3 a, float r, Color color);
Ref WireSphere(DrawletDrawer& drawer, Vector3 a, float r);
Ref WireSphere(DrawletDrawer& drawer, Vector3 a, float r, Color color);
Ref Circle(DrawletDrawer& drawer, Vector3 a, float r);
Ref Circle(DrawletDrawer& drawer, Vector3 a, float r, Color color);
Ref WireCube(DrawletDrawer& drawer, Vector3 a, float r);
Ref WireCube(DrawletDrawer& drawer, Vector3 a, float r, Color color);
Ref WireCube(DrawletDrawer& drawer, Vector3 a, Vector3 size);
Ref WireCube(DrawletDrawer& drawer, Vector3 a, Vector3 size, Color color);
Ref Label(DrawletDrawer& drawer, Vector3 a, const std::string& text);
Ref Label(DrawletDrawer& drawer, Vector3 a, const std::string& text, Color color);
}  // namespace DrawletDrawerExtensions

}  // namespace Tolvar::Extensions::Graffen
