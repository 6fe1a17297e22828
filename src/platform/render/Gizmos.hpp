// The debug gizmo pass: immediate calls recorded as primitives with their colour.
//
// Calls go to the recorder set with `SetRecorder` (the gizmo pass sets one while it runs); with none set
// they are dropped, which is the game's no-op sink. Points are recorded in world space through the
// current matrix; sphere radii and cube sizes are recorded as given (the matrix does not scale them),
// and the matrix is kept with each primitive. Colour and matrix persist until changed; the pass resets
// them to white and identity before it calls the behaviours. Each call appends one entry (amortized
// allocation in the recorder's vector).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"

namespace Platform {
class SceneManager;
}

namespace Platform::Render {

class Mesh;

enum class GizmoShape { Line, WireCube, Cube, WireSphere, Sphere, Mesh };

struct GizmoPrimitive {
    GizmoShape shape = GizmoShape::Line;
    Color color = Color::White();
    Vector3 a;         // line start, or centre
    Vector3 b;         // line end, or cube size
    float radius = 0;  // spheres
    int meshId = 0;    // meshes
    Matrix4x4 matrix = Matrix4x4::Identity();
    // A mesh's triangles, drawn through matrix; kept alive with the record, which may outlast the frame.
    std::shared_ptr<const Mesh> mesh;
};

class GizmoRecorder {
public:
    std::vector<GizmoPrimitive> primitives;
    void Clear() { primitives.clear(); }
    int Count(GizmoShape shape) const;
};

namespace Gizmos {
Color GetColor();
void SetColor(Color color);
Matrix4x4 GetMatrix();
void SetMatrix(const Matrix4x4& matrix);
void DrawLine(Vector3 from, Vector3 to);
void DrawWireCube(Vector3 center, Vector3 size);
void DrawCube(Vector3 center, Vector3 size);
void DrawWireSphere(Vector3 center, float radius);
void DrawSphere(Vector3 center, float radius);
// The mesh's triangles placed by position, rotation and scale under the current matrix (a window draws
// their edges). Null draws nothing.
void DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation = Quaternion::Identity(),
              Vector3 scale = Vector3::One());
// nullptr drops calls. The recorder is not owned.
void SetRecorder(GizmoRecorder* recorder);
GizmoRecorder* GetRecorder();
}  // namespace Gizmos

// Runs every active behaviour's OnDrawGizmos into `recorder` (cleared first), then unsets it.
void RunGizmoPass(SceneManager& scenes, GizmoRecorder& recorder);

}  // namespace Platform::Render
