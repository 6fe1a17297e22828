#include "platform/render/RenderLoop.hpp"

#include <algorithm>

#include "platform/render/CameraRig.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

void RegisterRenderComponents(ComponentRegistry& registry) {
    using namespace Fields;
    registry.Register<Camera>("Camera", [](Camera& c, const Json& f, DocumentContext& ctx) {
        c.fieldOfView = GetFloat(f, "fieldOfView", c.fieldOfView, ctx);
        c.nearClipPlane = GetFloat(f, "nearClipPlane", c.nearClipPlane, ctx);
        c.farClipPlane = GetFloat(f, "farClipPlane", c.farClipPlane, ctx);
        c.orthographic = GetBool(f, "orthographic", false, ctx);
        c.orthographicSize = GetFloat(f, "orthographicSize", c.orthographicSize, ctx);
        c.pixelSize = GetVector2(f, "pixelSize", c.pixelSize, ctx);
        c.isMain = GetBool(f, "isMain", false, ctx);
    });
    registry.Register<VirtualCamera>("VirtualCamera", [](VirtualCamera& v, const Json& f, DocumentContext& ctx) {
        v.priority = GetInt(f, "priority", v.priority, ctx);
        v.fieldOfView = GetFloat(f, "fieldOfView", v.fieldOfView, ctx);
        v.cameraDistance = GetFloat(f, "cameraDistance", v.cameraDistance, ctx);
        v.trackedObjectOffset = GetVector3(f, "trackedObjectOffset", v.trackedObjectOffset, ctx);
        v.followOffset = GetVector3(f, "followOffset", v.followOffset, ctx);
        v.followEnabled = GetBool(f, "followEnabled", true, ctx);
        for (const char* field : {"follow", "lookAt"}) {
            const std::string id = GetString(f, field, "", ctx);
            if (id.empty()) continue;
            Weak<Transform>& target = std::string(field) == "follow" ? v.follow : v.lookAt;
            ctx.Defer([&target, id, &ctx] { target = Weak<Transform>::From(&ctx.RequireById(id).GetTransform()); });
        }
    });
    registry.Register<CameraRig>("CameraRig");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<Animator>("Animator", [](Animator& a, const Json& f, DocumentContext& ctx) {
        a.pivotWeight = GetFloat(f, "pivotWeight", a.pivotWeight, ctx);
    });
    registry.Register<LineRenderer>("LineRenderer", [](LineRenderer& l, const Json& f, DocumentContext& ctx) {
        l.startColor = GetColor(f, "startColor", l.startColor, ctx);
        l.endColor = GetColor(f, "endColor", l.endColor, ctx);
        l.positions.resize(static_cast<size_t>(std::max(0, GetInt(f, "positionCount", 2, ctx))));
    });
    registry.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, const Json& f, DocumentContext& ctx) {
        s.sprite = GetString(f, "sprite", "", ctx);
        s.color = GetColor(f, "color", s.color, ctx);
    });
    registry.Register<TextMesh>("TextMesh", [](TextMesh& t, const Json& f, DocumentContext& ctx) {
        t.text = GetString(f, "text", "", ctx);
        t.color = GetColor(f, "color", t.color, ctx);
    });
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<NavMeshObstacle>("NavMeshObstacle", [](NavMeshObstacle& n, const Json& f, DocumentContext& ctx) {
        n.SetEnabled(GetBool(f, "enabled", true, ctx));
    });
    registry.Register<Light>("Light", [](Light& l, const Json& f, DocumentContext& ctx) {
        const std::string shadows = GetString(f, "shadows", "Soft", ctx);
        if (shadows == "None")
            l.shadows = Light::Shadows::None;
        else if (shadows == "Hard")
            l.shadows = Light::Shadows::Hard;
        else if (shadows != "Soft")
            ctx.Fail("field 'shadows' has the unknown value '" + shadows + "'");
        l.shadowResolution = GetInt(f, "shadowResolution", l.shadowResolution, ctx);
        l.intensity = GetFloat(f, "intensity", l.intensity, ctx);
        l.color = GetColor(f, "color", l.color, ctx);
    });
    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const Json& f, DocumentContext& ctx) {
        r.material = GetInt(f, "material", 0, ctx);
    });
}

DebugPasses::DebugPasses(PlayerLoop& loop, SceneManager& scenes, GizmoRecorder* gizmos, DebugGuiRecorder* gui) {
    _pass = loop.Add(LoopPhase::Gui, "DebugPasses", [&scenes, gizmos, gui] {
        if (gui != nullptr) RunDebugGuiPass(scenes, *gui);
        if (gizmos != nullptr) RunGizmoPass(scenes, *gizmos);
    });
}

DebugPasses::~DebugPasses() = default;

}  // namespace Platform::Render
