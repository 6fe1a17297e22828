/*
 * Teaches a component registry how to fill the rendering components from JSON fields, and hooks
 * the debug passes into the player loop. Most fields fall back to the component's present value,
 * so a document need state only what differs. ReadController builds an animator's state graph,
 * while BoxMesh, QuadMesh and BlobMesh make the geometry a MeshRenderer can use in place of a
 * named model. Bad input is reported through the document context's Fail.
 */
#include "platform/render/RenderLoop.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/render/CameraRig.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/render/VoxelModels.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

namespace {

// "controller": {"states": [{"name", "length", "speed", "speedParameter", "loop", "pivotCycle", "clip",
//                            "events": [{"time", "key"}]}],
//                "transitions": [{"from" ("Any" or a state), "to", "exitTime",
//                                 "conditions": [{"parameter", "mode", "threshold"}]}], "default", "blendTime"}
AnimatorController ReadController(const Json& c, DocumentContext& ctx) {
    using namespace Fields;
    AnimatorController controller;
    if (!c.is_object()) {
        ctx.Fail("field 'controller' must be an object");
        return controller;
    }
    // Stands in for an absent list, so a missing field reads as empty while one of another type is
    // refused below. It is a named local because the two references may bind to it for the rest of
    // the function.
    const Json none = Json::array();
    const Json& states = c.contains("states") ? c["states"] : none;
    const Json& transitions = c.contains("transitions") ? c["transitions"] : none;
    if (!states.is_array() || !transitions.is_array()) {
        ctx.Fail("the controller's 'states' and 'transitions' must be lists");
        return controller;
    }
    for (const auto& s : states) {
        AnimatorState state;
        state.name = GetString(s, "name", "", ctx);
        state.length = GetFloat(s, "length", state.length, ctx);
        state.speed = GetFloat(s, "speed", state.speed, ctx);
        // Hashed only when a name is given: the hash of an empty string would look like the id of
        // a real parameter.
        if (const std::string parameter = GetString(s, "speedParameter", "", ctx); !parameter.empty())
            state.speedParameter = Animator::StringToHash(parameter);
        state.loop = GetBool(s, "loop", state.loop, ctx);
        state.pivotCycle = GetBool(s, "pivotCycle", false, ctx);
        if (const std::string clip = GetString(s, "clip", "", ctx); !clip.empty()) {
            state.clip = AnimationClips::Shared().Find(clip);
            if (!state.clip) {
                // The library's own load error is added when there is one, which tells a misspelt
                // clip name from a clip library that failed to load.
                const std::string& why = AnimationClips::Shared().LoadError();
                ctx.Fail("no animation clip '" + clip + "'" + (why.empty() ? std::string() : " (" + why + ")"));
            }
        }
        if (s.contains("events") && s["events"].is_array())
            for (const auto& e : s["events"])
                state.events.push_back({GetFloat(e, "time", 0.0f, ctx), GetString(e, "key", "", ctx)});
        // Transitions and the default refer to states by name, so a name must lead to one state.
        // The check comes before the push, or each state would collide with itself.
        if (state.name.empty() || controller.Find(state.name) >= 0) {
            ctx.Fail("controller state names must be present and distinct ('" + state.name + "')");
            return controller;
        }
        controller.states.push_back(std::move(state));
    }
    // Used only once the state list is complete, so a transition may name a state listed after the
    // one it leaves. An unknown name is reported and its negative index is still returned.
    auto stateIndex = [&](const std::string& name) {
        const int index = controller.Find(name);
        if (index < 0) ctx.Fail("the controller has no state '" + name + "'");
        return index;
    };
    for (const auto& t : transitions) {
        AnimatorTransition transition;
        const std::string from = GetString(t, "from", "Any", ctx);
        // "Any" is reserved as a source, and also what a missing "from" means; it is not looked up
        // among the states.
        transition.from = from == "Any" ? AnimatorTransition::AnyState : stateIndex(from);
        // A missing "to" becomes an empty name, which no accepted state has, so it is reported
        // like an unknown one.
        transition.to = stateIndex(GetString(t, "to", "", ctx));
        transition.exitTime = GetFloat(t, "exitTime", -1.0f, ctx);
        if (t.contains("conditions") && t["conditions"].is_array()) {
            for (const auto& k : t["conditions"]) {
                AnimatorCondition condition;
                // The same hash the Animator's setters apply to names, so a condition meets the
                // value the game sets under that name.
                condition.parameter = Animator::StringToHash(GetString(k, "parameter", "", ctx));
                condition.threshold = GetFloat(k, "threshold", 0.0f, ctx);
                const std::string mode = GetString(k, "mode", "If", ctx);
                static const std::pair<const char*, AnimatorCondition::Mode> modes[] = {
                    {"If", AnimatorCondition::Mode::If},           {"IfNot", AnimatorCondition::Mode::IfNot},
                    {"Greater", AnimatorCondition::Mode::Greater}, {"Less", AnimatorCondition::Mode::Less},
                    {"Equals", AnimatorCondition::Mode::Equals},   {"NotEqual", AnimatorCondition::Mode::NotEqual}};
                bool known = false;
                // Without a match the condition keeps its initial mode and the name is reported; a
                // missing "mode" has already been read as "If".
                for (const auto& [name, value] : modes)
                    if (mode == name) condition.mode = value, known = true;
                if (!known) ctx.Fail("condition mode '" + mode + "' is unknown");
                transition.conditions.push_back(condition);
            }
        }
        controller.transitions.push_back(std::move(transition));
    }
    controller.blendTime = GetFloat(c, "blendTime", controller.blendTime, ctx);
    // An unknown name comes back negative; the clamp turns it into the first state, so the default
    // is never a negative index.
    if (c.contains("default")) controller.defaultState = std::max(0, stateIndex(GetString(c, "default", "", ctx)));
    return controller;
}

// An axis-aligned box of `size` around `center` (object space), each face showing atlas tile `tile`
// (16 x 16 tiles, counted from the lower-left), wound clockwise seen from outside.
std::shared_ptr<Mesh> BoxMesh(Vector3 center, Vector3 size, int tile) {
    // Each face gets four vertices of its own, 24 in all, instead of sharing the box's 8 corners,
    // because the normal and texture coordinates differ from face to face.
    auto mesh = std::make_shared<Mesh>();
    const Vector3 half = size * 0.5f;
    // The remainder is the tile's column and the quotient its row: tile 35 is column 3, row 2, so
    // its lower-left corner lies at u 0.1875, v 0.125.
    const float u0 = static_cast<float>(tile % 16) / 16.0f, v0 = static_cast<float>(tile / 16) / 16.0f;
    const Vector3 normals[] = {Vector3::Right(), -Vector3::Right(),  Vector3::Up(),
                               -Vector3::Up(),   Vector3::Forward(), -Vector3::Forward()};
    // Stretches a unit axis to the box's half extent along it. The normal, right and up of a face
    // lie on three different axes, so their scaled sum reaches a corner: for size (2, 4, 6) the
    // corners lie at x ±1, y ±2, z ±3 around the centre.
    auto scaled = [&half](Vector3 v) { return Vector3{v.x * half.x, v.y * half.y, v.z * half.z}; };
    std::vector<std::int32_t> triangles;
    for (const Vector3 n : normals) {
        // On the top and bottom faces the world's up is parallel to the normal and the cross
        // product below would be zero, so forward takes its place.
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
        // Screen right and up of a viewer looking at the face: right x up points away from the viewer.
        const Vector3 right = Vector3::Cross(up, -n);
        // The index of this face's first vertex (0, 4, 8 and so on), taken before its corners are
        // added; the triangles below count from it.
        const int first = static_cast<int>(mesh->vertices.size());
        // Corners run lower-left, upper-left, upper-right, lower-right as the viewer sees them.
        // The clockwise winding of the triangles rests on this order.
        for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
            mesh->vertices.push_back(center + scaled(n) + scaled(right * a) + scaled(up * b));
            mesh->normals.push_back(n);
            // A corner sign of -1 adds 0 and +1 adds 1/16, one tile's width: tile 35 spans u from
            // 0.1875 to 0.25.
            mesh->uv0.push_back({u0 + (a + 1.0f) / 32.0f, v0 + (b + 1.0f) / 32.0f});
            mesh->colors.push_back({255, 255, 255, 255});
        }
        // Two triangles share the diagonal from corner 0 to corner 2, and both keep the clockwise
        // order.
        for (const int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// A width x height quad facing -Z (seen by a camera looking along +Z), wound clockwise from there,
// texture coordinates 0..1 from its lower-left corner: a picture in the world.
std::shared_ptr<Mesh> QuadMesh(Vector2 size) {
    auto mesh = std::make_shared<Mesh>();
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    // Centred on the object's origin, in the same corner order as BoxMesh: a size of (2, 1) runs
    // from (-1, -0.5) to (1, 0.5). The texture coordinates below follow this order corner by
    // corner.
    mesh->vertices = {{-w, -h, 0.0f}, {-w, h, 0.0f}, {w, h, 0.0f}, {w, -h, 0.0f}};
    mesh->normals.assign(4, -Vector3::Forward());
    mesh->uv0 = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    mesh->colors.assign(4, Color32{255, 255, 255, 255});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A soft round shadow on the ground under a figure: dark at the middle, fading to nothing at `radius`,
// facing up. One mesh per radius, so every figure's shadow of a size is drawn in one call.
std::shared_ptr<Mesh> BlobMesh(float radius) {
    static std::map<float, std::shared_ptr<Mesh>> made;
    // A reference into the cache: a new radius gets an empty entry here, and assigning the mesh
    // below fills it. Meshes are found by the exact radius and shared, so changing one changes
    // each shadow of that radius, and the cache holds them until the program ends.
    auto& mesh = made[radius];
    if (mesh) return mesh;
    mesh = std::make_shared<Mesh>();
    constexpr int Sides = 20;
    // Each ring is a share of the radius with its opacity: 120 at the centre, 95 at 55% of the way
    // out, 0 at the rim. The fade is therefore gentle inside and steep towards the edge.
    const std::pair<float, std::uint8_t> rings[] = {{0.0f, 120}, {0.55f, 95}, {1.0f, 0}};
    for (const auto& [k, alpha] : rings) {
        // The innermost ring has no width, so one vertex does for it. That makes index 0 the
        // centre, 1 to 20 the middle ring and 21 to 40 the rim, the layout the triangle indices
        // below count on.
        const int count = k == 0.0f ? 1 : Sides;
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / Sides;
            mesh->vertices.push_back({std::cos(a) * radius * k, 0.0f, std::sin(a) * radius * k});
            mesh->normals.push_back(Vector3::Up());
            mesh->colors.push_back({0, 0, 0, alpha});
        }
    }
    std::vector<std::int32_t> triangles;
    // Seen from above, angles grow counter-clockwise (x right, z up the screen): wound the other way.
    for (int i = 0; i < Sides; ++i) {
        // The remainder closes the circle: at i = 19, a is 20 and b wraps to 1. On the rim, c is
        // then 40 and d is 21.
        const int a = 1 + i, b = 1 + (i + 1) % Sides;
        triangles.insert(triangles.end(), {0, b, a});
        const int c = 1 + Sides + i, d = 1 + Sides + (i + 1) % Sides;
        // The band between the rings, one four-sided piece per step split along the line from a to
        // d. With the inner fan this makes 60 triangles.
        triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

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
        c.cullingMask = GetInt(f, "cullingMask", c.cullingMask, ctx);
        c.backgroundColor = GetColor(f, "backgroundColor", c.backgroundColor, ctx);
        if (f.contains("targetTexture")) {
            const Vector2 size = GetVector2(f, "targetTexture", {}, ctx);
            // States what must hold and negates the whole, so a NaN would be refused too, where
            // separate tests for "too small" and "too large" would let it through.
            if (!(size.x >= 1.0f && size.y >= 1.0f && size.x <= 4096.0f && size.y <= 4096.0f))
                ctx.Fail("field 'targetTexture' must be [width, height], each 1 to 4096");
            c.targetTexture = std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
            // Follows the texture, so it overrides a "pixelSize" field read above. Fractions are
            // already cut off: [640.5, 360] gives 640 by 360.
            c.pixelSize = {static_cast<float>(c.targetTexture->Width()), static_cast<float>(c.targetTexture->Height())};
        }
    });
    registry.Register<OrbitalFollow>("OrbitalFollow", [](OrbitalFollow& o, const Json& f, DocumentContext& ctx) {
        o.followOffset = GetVector3(f, "followOffset", o.followOffset, ctx);
        o.heading = GetFloat(f, "heading", o.heading, ctx);
        o.headingSpeed = GetFloat(f, "headingSpeed", o.headingSpeed, ctx);
        o.lookOffset = GetVector2(f, "lookOffset", o.lookOffset, ctx);
    });
    registry.Register<VirtualCamera>("VirtualCamera", [](VirtualCamera& v, const Json& f, DocumentContext& ctx) {
        v.priority = GetInt(f, "priority", v.priority, ctx);
        v.fieldOfView = GetFloat(f, "fieldOfView", v.fieldOfView, ctx);
        v.cameraDistance = GetFloat(f, "cameraDistance", v.cameraDistance, ctx);
        v.trackedObjectOffset = GetVector3(f, "trackedObjectOffset", v.trackedObjectOffset, ctx);
        v.followOffset = GetVector3(f, "followOffset", v.followOffset, ctx);
        v.followEnabled = GetBool(f, "followEnabled", true, ctx);
        Fields::ReadTransform(f, "follow", v.follow, ctx);
        Fields::ReadTransform(f, "lookAt", v.lookAt, ctx);
    });
    // Registered without a reader, as are MeshFilter and MeshFlash below: this function takes no
    // fields for them.
    registry.Register<CameraRig>("CameraRig");
    registry.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const Json& f, DocumentContext& ctx) {
        p.startLifetime = GetFloat(f, "startLifetime", p.startLifetime, ctx);
        p.startSpeed = GetFloat(f, "startSpeed", p.startSpeed, ctx);
        p.gravityModifier = GetFloat(f, "gravityModifier", p.gravityModifier, ctx);
        // A negative cap must not get through: Spawn converts the cap to an unsigned size when it
        // first reserves memory, where -1 would become an enormous request.
        p.maxParticles = std::max(0, GetInt(f, "maxParticles", p.maxParticles, ctx));
        p.emissionRate = GetFloat(f, "emissionRate", p.emissionRate, ctx);
        p.shapeRadius = GetFloat(f, "shapeRadius", p.shapeRadius, ctx);
        p.shapeBox = GetVector3(f, "shapeBox", p.shapeBox, ctx);
        const std::string shape = GetString(f, "shape", "Sphere", ctx);
        static const std::pair<const char*, ParticleShape> shapes[] = {{"None", ParticleShape::None},
                                                                       {"Sphere", ParticleShape::Sphere},
                                                                       {"Hemisphere", ParticleShape::Hemisphere},
                                                                       {"Box", ParticleShape::Box}};
        bool known = false;
        for (const auto& [name, value] : shapes)
            if (shape == name) p.shape = value, known = true;
        if (!known) ctx.Fail("field 'shape' has the unknown value '" + shape + "'");
        p.startColor = GetColor(f, "startColor", p.startColor, ctx);
        p.startSize = GetFloat(f, "startSize", p.startSize, ctx);
        p.burstOnEnable = std::max(0, GetInt(f, "burstOnEnable", p.burstOnEnable, ctx));
        // Starts this system alone. Systems on child objects are read from their own fields and
        // decide for themselves.
        if (GetBool(f, "playOnAwake", false, ctx)) p.Play(false);
    });
    registry.Register<Animator>("Animator", [](Animator& a, const Json& f, DocumentContext& ctx) {
        a.pivotWeight = GetFloat(f, "pivotWeight", a.pivotWeight, ctx);
        a.speed = GetFloat(f, "speed", a.speed, ctx);
        if (f.contains("controller")) a.SetController(ReadController(f["controller"], ctx));
    });
    registry.Register<LineRenderer>("LineRenderer", [](LineRenderer& l, const Json& f, DocumentContext& ctx) {
        l.startColor = GetColor(f, "startColor", l.startColor, ctx);
        l.endColor = GetColor(f, "endColor", l.endColor, ctx);
        // The clamp comes before the conversion to an unsigned size, so a negative count gives an
        // empty line and not a huge one. Without the field the line has two points.
        l.positions.resize(static_cast<size_t>(std::max(0, GetInt(f, "positionCount", 2, ctx))));
    });
    registry.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, const Json& f, DocumentContext& ctx) {
        s.sprite = GetString(f, "sprite", "", ctx);
        s.color = GetColor(f, "color", s.color, ctx);
    });
    registry.Register<TextMesh>("TextMesh", [](TextMesh& t, const Json& f, DocumentContext& ctx) {
        t.text = GetString(f, "text", "", ctx);
        t.color = GetColor(f, "color", t.color, ctx);
        t.characterSize = GetFloat(f, "characterSize", t.characterSize, ctx);
        t.faceCamera = GetBool(f, "faceCamera", t.faceCamera, ctx);
    });
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshFlash>("MeshFlash");
    registry.Register<NavMeshObstacle>("NavMeshObstacle", [](NavMeshObstacle& n, const Json& f, DocumentContext& ctx) {
        n.SetEnabled(GetBool(f, "enabled", true, ctx));
        n.center = GetVector3(f, "center", n.center, ctx);
        n.size = GetVector3(f, "size", n.size, ctx);
    });
    registry.Register<Light>("Light", [](Light& l, const Json& f, DocumentContext& ctx) {
        const std::string shadows = GetString(f, "shadows", "Soft", ctx);
        // "Soft" needs no branch, being the value a Light starts with; only a word that is none of
        // the three is reported.
        if (shadows == "None")
            l.shadows = Light::Shadows::None;
        else if (shadows == "Hard")
            l.shadows = Light::Shadows::Hard;
        else if (shadows != "Soft")
            ctx.Fail("field 'shadows' has the unknown value '" + shadows + "'");
        l.shadowResolution = GetInt(f, "shadowResolution", l.shadowResolution, ctx);
        l.intensity = GetFloat(f, "intensity", l.intensity, ctx);
        l.color = GetColor(f, "color", l.color, ctx);
        l.sky = GetColor(f, "sky", l.sky, ctx);
        l.ground = GetColor(f, "ground", l.ground, ctx);
    });
    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const Json& f, DocumentContext& ctx) {
        r.material = GetInt(f, "material", 0, ctx);
        // The first field present decides the geometry, in the order model, shadow, quad, box.
        // Each branch returns, so a later one in the same document is not looked at.
        if (f.contains("model")) {
            const std::string name = GetString(f, "model", "", ctx);
            r.mesh = ModelLibrary::Shared().Find(name);
            if (!r.mesh) {
                const std::string& why = ModelLibrary::Shared().LoadError();
                ctx.Fail("no model '" + name + "'" + (why.empty() ? std::string() : " (" + why + ")"));
            }
            // Read a second time for its fallback: a model without a "material" field gets
            // Colored, where the read above gave 0. A stated material still wins.
            r.material = GetInt(f, "material", Materials::Colored, ctx);
            return;
        }
        if (f.contains("shadow")) {
            const float radius = GetFloat(f["shadow"], "radius", 0.5f, ctx);
            // Checked before BlobMesh is asked, since that keeps a mesh for each radius it is
            // given.
            if (!(radius > 0.0f && radius <= 16.0f)) ctx.Fail("field 'shadow': 'radius' must be above 0, at most 16");
            r.mesh = BlobMesh(radius);
            // The shadow's fade lives in its vertices' alpha, which needs blending to show, so
            // this replaces any "material" the document gave.
            r.material = Materials::Blended;
            return;
        }
        if (f.contains("quad")) {
            const Json& quad = f["quad"];
            if (!quad.is_object()) ctx.Fail("field 'quad' must be an object");
            const Vector2 size = GetVector2(quad, "size", Vector2::One(), ctx);
            if (!(size.x > 0.0f && size.y > 0.0f)) ctx.Fail("field 'quad': 'size' must be above 0");
            r.mesh = QuadMesh(size);
            return;
        }
        // Naming no geometry is no error: the renderer then has just its material set, and its
        // mesh is left as it was.
        if (!f.contains("box")) return;
        const Json& box = f["box"];
        if (!box.is_object()) ctx.Fail("field 'box' must be an object");
        const int tile = GetInt(box, "tile", 0, ctx);
        // The atlas has 16 x 16 tiles, so 255 is the last one, at column 15, row 15. BoxMesh does
        // not check the number itself.
        if (tile < 0 || tile > 255) ctx.Fail("field 'box': 'tile' must be 0 to 255");
        const Vector3 size = GetVector3(box, "size", Vector3::One(), ctx);
        if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) ctx.Fail("field 'box': 'size' must be above 0");
        r.mesh = BoxMesh(GetVector3(box, "center", Vector3::Zero(), ctx), size, tile);
    });
}

DebugPasses::DebugPasses(PlayerLoop& loop, SceneManager& scenes, GizmoRecorder* gizmos, DebugGuiRecorder* gui) {
    // The callback holds the scene manager by reference and the recorders as bare pointers, so
    // they must live for as long as the loop can still call it. A null recorder switches off its
    // own pass and leaves the other running; with both set, the GUI pass comes before the gizmos.
    _pass = loop.Add(LoopPhase::Gui, "DebugPasses", [&scenes, gizmos, gui] {
        if (gui != nullptr) RunDebugGuiPass(scenes, *gui);
        if (gizmos != nullptr) RunGizmoPass(scenes, *gizmos);
    });
}

DebugPasses::~DebugPasses() = default;

}  // namespace Platform::Render
