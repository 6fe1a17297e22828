/*
 * Turns scene documents into the game world's scene components: each type name registered here
 * gets a function that copies document fields into the component it is handed. An ArchBehaviour
 * also carries a list of parts; its reader finds each part's type name in a table of part readers,
 * which create the part, fill it and hand it back to be added. Malformed input goes to the
 * document context's Fail, and the code after such a call counts on Fail not returning. A
 * component named by its type is looked up later, in a deferred step.
 */
#include "game/world/SceneRegistrations.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/world/AnimationEvents.hpp"
#include "game/world/AnimationFields.hpp"
#include "game/world/GameLocalization.hpp"
#include "game/world/SceneSubs.hpp"
#include "game/world/SignalObjects.hpp"
#include "game/world/StageDocuments.hpp"
#include "game/world/TriggerSub.hpp"
#include "game/world/VoxelFeature.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "voxels/VoxelBuilding.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// The component with the type name "component" (the first one when absent) on the object "object".
void ReadNamedComponent(const Json& fields, DocumentContext& ctx, Platform::Weak<Platform::Component>& out) {
    const std::string type = F::GetString(fields, "component", "", ctx);
    const std::string id = F::ReferenceId(fields, "object", F::Need::Optional, ctx);
    // Without an object nothing is deferred and out keeps its value; a component name given alone
    // therefore has no effect.
    if (id.empty()) return;
    // The search waits until the context runs its deferred steps. The target field is captured by
    // reference and must stay at the same address until then; id and type are locals of this call
    // and are therefore copied.
    ctx.Defer([&ctx, &out, id, type] {
        // The first match in list order wins: with two components of the wanted type, the second
        // is not reached. An object without a match ends in the failure after the loop.
        for (const auto& component : F::ReferencedObject(ctx, "object", id).GetComponentList())
            if (type.empty() || component->TypeName() == type) {
                out = Platform::Weak<Platform::Component>::From(component.get());
                return;
            }
        F::FailNoComponent(ctx, "object", id);
    });
}

// Game ids take only words of the game's word list (saves store word numbers); localization ids
// build their own list as labels name their keys.
template <class Id>
Id ReadId(const Json& fields, const char* name, DocumentContext& ctx) {
    const std::string text = F::GetString(fields, name, "", ctx);
    // An absent field and an empty text both end here, because the default is empty, so an id read
    // this way is mandatory for its part.
    if (text.empty()) ctx.Fail(std::string("field '") + name + "' must name an id");
    try {
        // The last argument is true for LocalizationId alone, which lets new words in; for the
        // other id types an unknown word is an error. Require sits inside the try as well, so a
        // standard exception from it is also reported with the field's name.
        return Id::Factory::Require().Parse(text, '.', std::is_same_v<Id, LocalizationId>);
    } catch (const std::exception& e) {
        ctx.Fail(std::string("field '") + name + "': " + e.what());
    }
}

// Returns the points in document order. A missing field gives an empty list, while a field that is
// present but not an array fails.
std::vector<Platform::Vector3> ReadPoints(const Json& fields, const char* name, DocumentContext& ctx) {
    std::vector<Platform::Vector3> points;
    if (!fields.contains(name)) return points;
    const Json& list = fields.at(name);
    if (!list.is_array()) ctx.Fail(std::string("field '") + name + "' must be a list of points");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // GetVector3 looks its value up by field name, and list elements have none, so each
        // element is wrapped in an object with the single key "p".
        Json holder{{"p", list[i]}};
        points.push_back(F::GetVector3(holder, "p", {}, ctx));
    }
    return points;
}

using SubReader = std::function<std::shared_ptr<ASub>(const Json&, DocumentContext&)>;

// Builds one table entry. Its reader makes a new T on each call, so two objects that name the same
// part type do not share a part. fill receives the concrete T and can set its fields, while
// callers of the reader see only ASub. It is captured by copy because the entry outlives this
// call.
template <class T, class Fn>
std::pair<const std::string, SubReader> Sub(const char* name, Fn fill) {
    return {name, [fill](const Json& f, DocumentContext& ctx) -> std::shared_ptr<ASub> {
                auto sub = std::make_shared<T>();
                fill(*sub, f, ctx);
                return sub;
            }};
}

// Built on the first call and then reused. Each key is the text a document writes as a part's type
// and must be unique, since a map keeps one entry per key. A new part type needs an entry here, or
// the ArchBehaviour reader rejects documents that name it.
const std::map<std::string, SubReader>& SubReaders() {
    static const std::map<std::string, SubReader> readers = {
        Sub<AddAngleSub>("AddAngleSub",
                         [](auto& s, const Json& f, auto& c) { s._angle = F::GetFloat(f, "angle", 0, c); }),
        Sub<AddTagSub>("AddTagSub", [](auto& s, const Json& f, auto& c) { s._tag = F::GetString(f, "tag", "", c); }),
        Sub<AgentSub>("AgentSub", [](auto& s, const Json& f, auto& c) { s._id = ReadId<AgentId>(f, "id", c); }),
        Sub<BoundsSub>("BoundsSub",
                       [](auto& s, const Json& f, auto& c) {
                           s.Bounds.center = F::GetVector3(f, "center", {}, c);
                           s.Bounds.extents = F::GetVector3(f, "extents", {}, c);
                       }),
        Sub<WorldButtonSub>("WorldButtonSub",
                            [](auto& s, const Json& f, auto& c) { s._button.Radius = F::GetFloat(f, "radius", 0, c); }),
        Sub<CustomButtonSub>("CustomButtonSub",
                             [](auto& s, const Json& f, auto& c) {
                                 // The radius goes into the button component and the texts into
                                 // the custom one; the part's Spawn adds the two to the entity
                                 // separately.
                                 s._button.Radius = F::GetFloat(f, "radius", 0, c);
                                 s._custom.Variable = F::GetString(f, "variable", "", c);
                                 s._custom.OnScreen = F::GetString(f, "onScreen", "", c);
                                 s._custom.OnPressed = F::GetString(f, "onPressed", "", c);
                                 s._custom.OnTriedPurchase = F::GetString(f, "onTriedPurchase", "", c);
                                 s._custom.OnPurchased = F::GetString(f, "onPurchased", "", c);
                             }),
        Sub<CircleShapeSub>("CircleShapeSub",
                            [](auto& s, const Json& f, auto& c) { s.Radius = F::GetFloat(f, "radius", 0, c); }),
        Sub<RectShapeSub>("RectShapeSub",
                          [](auto& s, const Json& f, auto& c) {
                              s.Rect.x = F::GetFloat(f, "x", 0, c);
                              s.Rect.y = F::GetFloat(f, "y", 0, c);
                              s.Rect.width = F::GetFloat(f, "width", 0, c);
                              s.Rect.height = F::GetFloat(f, "height", 0, c);
                          }),
        Sub<PointsShapeSub>("PointsShapeSub",
                            [](auto& s, const Json& f, auto& c) {
                                // These are offsets, not world positions: the part adds the
                                // object's position when it spawns, so the same list can serve
                                // objects in different places.
                                s._points = ReadPoints(f, "points", c);
                                s._random = F::GetBool(f, "random", false, c);
                            }),
        Sub<CreateContainerSub>("CreateContainerSub",
                                [](auto& s, const Json& f, auto& c) {
                                    s._maximumWeight = F::GetInt(f, "maximumWeight", 0, c);
                                    s._cellsCount = F::GetInt(f, "cells", 0, c);
                                }),
        Sub<CreateStaticResourceSub>(
            "CreateStaticResourceSub",
            [](auto& s, const Json& f, auto& c) { F::ReadReference(f, "animation", s._animation, c); }),
        Sub<CreateSpawnerSub>("CreateSpawnerSub",
                              [](auto& s, const Json& f, auto& c) { s._spawner = ReadId<SpawnerId>(f, "spawner", c); }),
        Sub<DamageableSub>("DamageableSub", [](auto&, const Json&, auto&) {}),
        Sub<AnimationEventsReceiverSub>(
            "AnimationEventsReceiverSub",
            [](auto& s, const Json& f, auto& c) { F::ReadReference(f, "behaviour", s._behavior, c); }),
        Sub<WaypointSub>("WaypointSub",
                         [](auto& s, const Json& f, auto& c) { F::ReadReference(f, "waypoint", s._waypoint, c); }),
        Sub<PositionSub>("PositionSub",
                         [](auto& s, const Json& f, auto& c) {
                             // Names are matched exactly, including case: "Tutorial" is found,
                             // "tutorial" fails. A document that leaves the field out gets Start.
                             static const std::map<std::string, EPosition> kinds = {{"Start", EPosition::Start},
                                                                                    {"Dungeon", EPosition::Dungeon},
                                                                                    {"Tutorial", EPosition::Tutorial},
                                                                                    {"Cheat", EPosition::Cheat},
                                                                                    {"Agent", EPosition::Agent}};
                             const std::string kind = F::GetString(f, "type", "Start", c);
                             auto it = kinds.find(kind);
                             if (it == kinds.end()) c.Fail("field 'type': unknown position kind '" + kind + "'");
                             s._type = it->second;
                         }),
        Sub<ResourceDisposablePointSub>("ResourceDisposablePointSub",
                                        [](auto& s, const Json& f, auto& c) {
                                            s._radius = F::GetFloat(f, "radius", 0, c);
                                            s._offset = F::GetVector3(f, "offset", {}, c);
                                        }),
        Sub<StartQuestSub>("StartQuestSub",
                           [](auto& s, const Json& f, auto& c) { s._questId = ReadId<QuestId>(f, "quest", c); }),
        Sub<StartScriptSub>("StartScriptSub",
                            [](auto& s, const Json& f, auto& c) { s._scriptId = F::GetString(f, "script", "", c); }),
        Sub<StructureCoordinateSub>("StructureCoordinateSub",
                                    [](auto& s, const Json& f, auto& c) {
                                        s._isVisible = F::GetBool(f, "isVisible", false, c);
                                        s._point = F::GetString(f, "point", "", c);
                                    }),
        Sub<StructurePointSub>("StructurePointSub",
                               [](auto& s, const Json& f, auto& c) {
                                   // The structure id must be given, as ReadId fails on an empty
                                   // text; the radius may be left out and is then 0.
                                   s._structure = ReadId<StructureId>(f, "structure", c);
                                   s._radius = F::GetFloat(f, "radius", 0, c);
                               }),
        Sub<TransformSub>("TransformSub", [](auto& s, const Json& f,
                                             auto& c) { s._addPosition = F::GetBool(f, "addPosition", false, c); }),
        Sub<BehaviourSub>("BehaviourSub",
                          [](auto& s, const Json& f, auto& c) { ReadNamedComponent(f, c, s._behaviour); }),
        Sub<VoxBuildingSub>("VoxBuildingSub",
                            [](auto& s, const Json& f, auto& c) { F::ReadReference(f, "building", s._building, c); }),
        Sub<AddNavMeshObstacleResourceSub>(
            "AddNavMeshObstacleResourceSub",
            [](auto& s, const Json& f, auto& c) { F::ReadReference(f, "obstacle", s._entry, c); }),
        Sub<LocalizationSub>("LocalizationSub",
                             [](auto& s, const Json& f, auto& c) {
                                 F::ReadReference(f, "label", s._label, c);
                                 s._localization = ReadId<LocalizationId>(f, "text", c);
                             }),
        Sub<TriggerSub>("TriggerSub",
                        [](auto& s, const Json& f, auto& c) {
                            F::ReadReference(f, "collider", s._collider, c);
                            s._id = F::GetString(f, "id", "", c);
                        }),
        Sub<SignalObjectSub>("SignalObjectSub",
                             [](auto& s, const Json& f, auto& c) {
                                 s._default.BoolValue = F::GetBool(f, "bool", false, c);
                                 s._default.FloatValue = F::GetFloat(f, "float", 0, c);
                                 F::ReadReference(f, "behaviour", s._behaviour, c);
                             }),
    };
    return readers;
}

}  // namespace

void RegisterSceneObjectComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ArchBehaviour>("ArchBehaviour", [](ArchBehaviour& b, const Json& f, DocumentContext& ctx) {
        b.AssignUid(F::GetInt(f, "sceneUid", -1, ctx));
        // An object without parts is valid and ends here, after its uid is assigned.
        if (!f.contains("subs")) return;
        const Json& subs = f.at("subs");
        if (!subs.is_array()) ctx.Fail("field 'subs' must be a list of parts");
        for (const Json& entry : subs) {
            // The tests stop at the first failure, so at("type") is reached only when the entry is
            // an object that has the key. In another order, a part without a type could raise the
            // JSON library's own error instead of this message.
            if (!entry.is_object() || !entry.contains("type") || !entry.at("type").is_string())
                ctx.Fail("field 'subs': every part needs a text 'type'");
            const std::string type = entry.at("type").get<std::string>();
            auto it = SubReaders().find(type);
            if (it == SubReaders().end()) ctx.Fail("field 'subs': unknown part type '" + type + "'");
            // The empty object lets a part without "fields" go through the same reader, where
            // defaults apply or a mandatory id fails. It is static so that the reference below
            // binds to a lasting object and no copy is made.
            static const Json none = Json::object();
            const Json& fields = entry.contains("fields") ? entry.at("fields") : none;
            if (!fields.is_object()) ctx.Fail("field 'subs': the fields of part '" + type + "' must be an object");
            // Parts are added in document order. The part lives behind a shared pointer, so
            // handing it on does not move it, and a deferred step that refers to one of its fields
            // still writes to the right place as long as the part is kept.
            b.AddSub(it->second(fields, ctx));
        }
    });
    registry.Register<RootBehaviour>("RootBehaviour", [](RootBehaviour& r, const Json& f, DocumentContext& ctx) {
        F::ReadReferences<ArchBehaviour>(f, "behaviours", r._behaviours, ctx);
    });
    registry.Register<ArraySignalObjectBehaviour>(
        "ArraySignalObjectBehaviour", [](ArraySignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            F::ReadReferences(f, "targets", b._target, ctx);
        });
    registry.Register<SetActiveSignalObjectBehaviour>(
        "SetActiveSignalObjectBehaviour", [](SetActiveSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            b._invert = F::GetBool(f, "invert", false, ctx);
            // The target is explicitly marked as required, whereas "invert" may be left out and is
            // then false.
            F::ReadObject(f, "target", b._target, ctx, F::Need::Required);
        });
    registry.Register<LeverSignalObjectBehaviour>(
        "LeverSignalObjectBehaviour", [](LeverSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            F::ReadReference(f, "transform", b._transform, ctx);
            b._on = ReadTween(f, "on", ctx);
            b._off = ReadTween(f, "off", ctx);
        });
    registry.Register<HideBarricadeSignalObjectBehaviour>(
        "HideBarricadeSignalObjectBehaviour",
        [](HideBarricadeSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            // "pieces" names several references, and "delay" is a two-number vector, unlike
            // "emissionDelay", which is a single number.
            F::ReadReferences(f, "pieces", b._transform, ctx);
            b._delay = F::GetVector2(f, "delay", {}, ctx);
            b._off = ReadTween(f, "off", ctx);
            b._emisionDelay = F::GetFloat(f, "emissionDelay", 0, ctx);
            F::ReadReference(f, "system", b._system, ctx);
        });
    // The stage components go into the same registry, so a caller needs only this one call for
    // both groups.
    RegisterStageComponents(registry);
}

}  // namespace Ecs::Game
