/*
 * Turns immediate draw calls into entries of the recorder currently set, stamping each with the
 * colour and matrix in force. The setters and draw functions share one process-wide state, so what
 * a call records depends on the setter calls before it. RunGizmoPass lends its recorder to that
 * state while the scene's behaviours draw, then puts the earlier one back.
 */
#include "platform/render/Gizmos.hpp"

#include <algorithm>
#include <utility>

#include "platform/render/Renderer.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

namespace {
struct State {
    Color color = Color::White();
    Matrix4x4 matrix = Matrix4x4::Identity();
    GizmoRecorder* recorder = nullptr;
};
State& S() {
    static State state;
    return state;
}
void Record(GizmoShape shape, Vector3 a, Vector3 b, float radius, std::shared_ptr<const Mesh> mesh = nullptr) {
    State& s = S();
    if (s.recorder == nullptr) return;
    // Read before the push below moves the pointer away; 0 marks a primitive without a mesh.
    const int meshId = mesh ? mesh->GetId() : 0;
    s.recorder->primitives.push_back({shape, s.color, s.matrix.MultiplyPoint3x4(a),
                                      shape == GizmoShape::Line ? s.matrix.MultiplyPoint3x4(b) : b, radius, meshId,
                                      s.matrix, std::move(mesh)});
}
}  // namespace

int GizmoRecorder::Count(GizmoShape shape) const {
    return static_cast<int>(
        std::count_if(primitives.begin(), primitives.end(), [shape](const auto& p) { return p.shape == shape; }));
}

namespace Gizmos {
Color GetColor() { return S().color; }
void SetColor(Color color) { S().color = color; }
Matrix4x4 GetMatrix() { return S().matrix; }
void SetMatrix(const Matrix4x4& matrix) { S().matrix = matrix; }
void DrawLine(Vector3 from, Vector3 to) { Record(GizmoShape::Line, from, to, 0); }
void DrawWireCube(Vector3 center, Vector3 size) { Record(GizmoShape::WireCube, center, size, 0); }
void DrawCube(Vector3 center, Vector3 size) { Record(GizmoShape::Cube, center, size, 0); }
void DrawWireSphere(Vector3 center, float radius) { Record(GizmoShape::WireSphere, center, {}, radius); }
void DrawSphere(Vector3 center, float radius) { Record(GizmoShape::Sphere, center, {}, radius); }
void DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation, Vector3 scale) {
    State& s = S();
    if (mesh == nullptr) return;
    const Matrix4x4 saved = s.matrix;
    // The placement nests inside the caller's matrix, so the zero point recorded below becomes the
    // mesh's position in the world: under identity, a position of (2, 0, 0) gives a = (2, 0, 0).
    // The caller's matrix is put back afterwards, so placements do not pile up over several calls.
    s.matrix = saved * Matrix4x4::TRS(position, rotation, scale);
    Record(GizmoShape::Mesh, Vector3::Zero(), scale, 0, std::move(mesh));
    s.matrix = saved;
}
void SetRecorder(GizmoRecorder* recorder) { S().recorder = recorder; }
GizmoRecorder* GetRecorder() { return S().recorder; }
}  // namespace Gizmos

void RunGizmoPass(SceneManager& scenes, GizmoRecorder& recorder) {
    recorder.Clear();
    // Kept so that the earlier recorder returns on both ways out, also when a behaviour throws.
    GizmoRecorder* previous = Gizmos::GetRecorder();
    Gizmos::SetRecorder(&recorder);
    Gizmos::SetColor(Color::White());
    Gizmos::SetMatrix(Matrix4x4::Identity());
    try {
        scenes.RunGizmoPass();
    } catch (...) {
        Gizmos::SetRecorder(previous);
        throw;
    }
    Gizmos::SetRecorder(previous);
}

}  // namespace Platform::Render
