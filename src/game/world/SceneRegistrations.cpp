#include "game/world/SceneRegistrations.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/world/AnimationEvents.hpp"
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
#include "voxels/VoxelBuilding.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// The component of type name `type` on the object with document id `id` (deferred until the tree exists).
template <class T>
void DeferReference(const Json& fields, const char* name, DocumentContext& ctx, Platform::Weak<T>& out,
                    const char* typeName = nullptr) {
    if (!fields.contains(name)) return;
    const Json& value = fields.at(name);
    if (!value.is_string()) ctx.Fail(std::string("field '") + name + "' must name an object id");
    const std::string id = value.get<std::string>();
    const std::string wanted = typeName ? typeName : "";
    ctx.Defer([&ctx, &out, id, wanted, name] {
        Platform::GameObject& object = ctx.RequireById(id);
        T* found = nullptr;
        for (const auto& component : object.GetComponentList()) {
            auto* t = dynamic_cast<T*>(component.get());
            if (t && (wanted.empty() || component->TypeName() == wanted)) {
                found = t;
                break;
            }
        }
        if (!found) ctx.Fail(std::string("field '") + name + "': object '" + id + "' has no such component");
        out = Platform::Weak<T>::From(found);
    });
}

// Game ids take only words of the game's word list (saves store word numbers); localization ids
// build their own list as labels name their keys.
template <class Id>
Id ReadId(const Json& fields, const char* name, DocumentContext& ctx) {
    const std::string text = F::GetString(fields, name, "", ctx);
    if (text.empty()) ctx.Fail(std::string("field '") + name + "' must name an id");
    try {
        return Id::Factory::Require().Parse(text, '.', std::is_same_v<Id, LocalizationId>);
    } catch (const std::exception& e) {
        ctx.Fail(std::string("field '") + name + "': " + e.what());
    }
}

std::vector<Platform::Vector3> ReadPoints(const Json& fields, const char* name, DocumentContext& ctx) {
    std::vector<Platform::Vector3> points;
    if (!fields.contains(name)) return points;
    const Json& list = fields.at(name);
    if (!list.is_array()) ctx.Fail(std::string("field '") + name + "' must be a list of points");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Json holder{{"p", list[i]}};
        points.push_back(F::GetVector3(holder, "p", {}, ctx));
    }
    return points;
}

Vector3TweenSettings ReadTween(const Json& fields, const char* name, DocumentContext& ctx) {
    Vector3TweenSettings settings;
    if (!fields.contains(name)) return settings;
    const Json& t = fields.at(name);
    if (!t.is_object()) ctx.Fail(std::string("field '") + name + "' must be an object");
    settings.FromCurrent = !t.contains("from");
    settings.From = F::GetVector3(t, "from", {}, ctx);
    settings.To = F::GetVector3(t, "to", {}, ctx);
    settings.Duration = F::GetFloat(t, "duration", 0.0f, ctx);
    settings.StartDelay = F::GetFloat(t, "delay", 0.0f, ctx);
    settings.EndDelay = F::GetFloat(t, "endDelay", 0.0f, ctx);
    settings.Cycles = F::GetInt(t, "cycles", 1, ctx);
    return settings;
}

using SubReader = std::function<std::shared_ptr<ASub>(const Json&, DocumentContext&)>;

template <class T, class Fn>
std::pair<const std::string, SubReader> Sub(const char* name, Fn fill) {
    return {name, [fill](const Json& f, DocumentContext& ctx) -> std::shared_ptr<ASub> {
                auto sub = std::make_shared<T>();
                fill(*sub, f, ctx);
                return sub;
            }};
}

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
            [](auto& s, const Json& f, auto& c) { DeferReference(f, "animation", c, s._animation); }),
        Sub<CreateSpawnerSub>("CreateSpawnerSub",
                              [](auto& s, const Json& f, auto& c) { s._spawner = ReadId<SpawnerId>(f, "spawner", c); }),
        Sub<DamageableSub>("DamageableSub", [](auto&, const Json&, auto&) {}),
        Sub<AnimationEventsReceiverSub>(
            "AnimationEventsReceiverSub",
            [](auto& s, const Json& f, auto& c) { DeferReference(f, "behaviour", c, s._behavior); }),
        Sub<WaypointSub>("WaypointSub",
                         [](auto& s, const Json& f, auto& c) { DeferReference(f, "waypoint", c, s._waypoint); }),
        Sub<PositionSub>("PositionSub",
                         [](auto& s, const Json& f, auto& c) {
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
                                   s._structure = ReadId<StructureId>(f, "structure", c);
                                   s._radius = F::GetFloat(f, "radius", 0, c);
                               }),
        Sub<TransformSub>("TransformSub", [](auto& s, const Json& f,
                                             auto& c) { s._addPosition = F::GetBool(f, "addPosition", false, c); }),
        Sub<BehaviourSub>("BehaviourSub",
                          [](auto& s, const Json& f, auto& c) {
                              const std::string type = F::GetString(f, "component", "", c);
                              DeferReference(f, "object", c, s._behaviour, type.empty() ? nullptr : type.c_str());
                          }),
        Sub<VoxBuildingSub>("VoxBuildingSub",
                            [](auto& s, const Json& f, auto& c) { DeferReference(f, "building", c, s._building); }),
        Sub<AddNavMeshObstacleResourceSub>(
            "AddNavMeshObstacleResourceSub",
            [](auto& s, const Json& f, auto& c) { DeferReference(f, "obstacle", c, s._entry); }),
        Sub<LocalizationSub>("LocalizationSub",
                             [](auto& s, const Json& f, auto& c) {
                                 DeferReference(f, "label", c, s._label);
                                 s._localization = ReadId<LocalizationId>(f, "text", c);
                             }),
        Sub<TriggerSub>("TriggerSub",
                        [](auto& s, const Json& f, auto& c) {
                            DeferReference(f, "collider", c, s._collider);
                            s._id = F::GetString(f, "id", "", c);
                        }),
        Sub<SignalObjectSub>("SignalObjectSub",
                             [](auto& s, const Json& f, auto& c) {
                                 s._default.BoolValue = F::GetBool(f, "bool", false, c);
                                 s._default.FloatValue = F::GetFloat(f, "float", 0, c);
                                 DeferReference(f, "behaviour", c, s._behaviour);
                             }),
    };
    return readers;
}

std::vector<std::string> ReadIds(const Json& fields, const char* name, DocumentContext& ctx) {
    std::vector<std::string> ids;
    if (!fields.contains(name)) return ids;
    const Json& list = fields.at(name);
    if (!list.is_array()) ctx.Fail(std::string("field '") + name + "' must be a list of object ids");
    for (const Json& id : list) {
        if (!id.is_string()) ctx.Fail(std::string("field '") + name + "' must be a list of object ids");
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

// Resolves each id to the object's first T, in list order.
template <class T, class U = T>
void DeferList(const Json& fields, const char* name, DocumentContext& ctx, std::vector<Platform::Weak<U>>& out) {
    const auto ids = ReadIds(fields, name, ctx);
    ctx.Defer([&ctx, &out, ids, name] {
        out.clear();
        for (const std::string& id : ids) {
            T* found = ctx.RequireById(id).GetComponent<T>();
            if (!found) ctx.Fail(std::string("field '") + name + "': object '" + id + "' has no such component");
            out.push_back(Platform::Weak<U>::From(found));
        }
    });
}

}  // namespace

void RegisterSceneObjectComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ArchBehaviour>("ArchBehaviour", [](ArchBehaviour& b, const Json& f, DocumentContext& ctx) {
        b.AssignUid(F::GetInt(f, "sceneUid", -1, ctx));
        if (!f.contains("subs")) return;
        const Json& subs = f.at("subs");
        if (!subs.is_array()) ctx.Fail("field 'subs' must be a list of parts");
        for (const Json& entry : subs) {
            if (!entry.is_object() || !entry.contains("type") || !entry.at("type").is_string())
                ctx.Fail("field 'subs': every part needs a text 'type'");
            const std::string type = entry.at("type").get<std::string>();
            auto it = SubReaders().find(type);
            if (it == SubReaders().end()) ctx.Fail("field 'subs': unknown part type '" + type + "'");
            static const Json none = Json::object();
            const Json& fields = entry.contains("fields") ? entry.at("fields") : none;
            if (!fields.is_object()) ctx.Fail("field 'subs': the fields of part '" + type + "' must be an object");
            b.AddSub(it->second(fields, ctx));
        }
    });
    registry.Register<RootBehaviour>("RootBehaviour", [](RootBehaviour& r, const Json& f, DocumentContext& ctx) {
        DeferList<ArchBehaviour, AArchBehaviour>(f, "behaviours", ctx, r._behaviours);
    });
    registry.Register<ArraySignalObjectBehaviour>(
        "ArraySignalObjectBehaviour", [](ArraySignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            DeferList<SignalObjectBehaviour>(f, "targets", ctx, b._target);
        });
    registry.Register<SetActiveSignalObjectBehaviour>(
        "SetActiveSignalObjectBehaviour", [](SetActiveSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            b._invert = F::GetBool(f, "invert", false, ctx);
            const std::string id = F::GetString(f, "target", "", ctx);
            if (id.empty()) ctx.Fail("field 'target' must name an object id");
            ctx.Defer([&ctx, &b, id] { b._target = Platform::Weak<Platform::GameObject>::From(&ctx.RequireById(id)); });
        });
    registry.Register<LeverSignalObjectBehaviour>(
        "LeverSignalObjectBehaviour", [](LeverSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            DeferReference(f, "transform", ctx, b._transform);
            b._on = ReadTween(f, "on", ctx);
            b._off = ReadTween(f, "off", ctx);
        });
    registry.Register<HideBarricadeSignalObjectBehaviour>(
        "HideBarricadeSignalObjectBehaviour",
        [](HideBarricadeSignalObjectBehaviour& b, const Json& f, DocumentContext& ctx) {
            DeferList<Platform::Transform>(f, "pieces", ctx, b._transform);
            b._delay = F::GetVector2(f, "delay", {}, ctx);
            b._off = ReadTween(f, "off", ctx);
            b._emisionDelay = F::GetFloat(f, "emissionDelay", 0, ctx);
            DeferReference(f, "system", ctx, b._system);
        });
    RegisterStageComponents(registry);
}

}  // namespace Ecs::Game
