/*
 * Turns the authored fields of a scene object into components on its entity, one small part per
 * kind of data. Spawn receives a command buffer and Despawn the world itself, so additions wait in
 * the buffer while the removals written here act at once. The two methods of a part must name the
 * same component type, because removal goes by type alone. An entity holds one component of a
 * type, so two parts that record the same type on one entity share it, and the first Despawn takes
 * it from both. The inline parts read their fields when Spawn runs, so a later edit needs another
 * Spawn to reach the entity.
 */
#pragma once
// The parts of scene behaviours. Value parts record their components in the spawn buffer and remove
// them at despawn; handle parts take a slot in a GameResources table at once and record its handle;
// a few parts act at once. Positions are the owning behaviour's world position at the moment of Spawn.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/localization/LocalizationId.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Rect.hpp"

namespace Platform::Render {
// Declared by name because this header uses it just as the argument of a Weak; files that include
// this one need not take in the render header.
class NavMeshObstacle;
}

namespace Ecs::Game {

// The world positions of a point-shaped area.
struct ShapePoints {
    // World space, unlike PointsShapeSub::_points, so a reader must not add the object's position
    // again.
    std::vector<Platform::Vector3> Value;
};

class AddAngleSub final : public ASub {
public:
    float _angle = 0.0f;
    // The float is wrapped because components are told apart by type; a bare float could not be
    // told from another number on the entity.
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, Angle(_angle)); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<Angle>(entity); }
};

// Tag here and ScriptId in StartScriptSub both wrap a string; the separate types let one entity
// carry both and lose one without the other.
class AddTagSub final : public ASub {
public:
    std::string _tag;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, Tag{_tag}); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<Tag>(entity); }
};

// The id type is itself the component, with no wrapper around it. An unset _id is still added, as
// a value-initialised AgentId, so the presence of the component does not prove that an id was
// authored.
class AgentSub final : public ASub {
public:
    AgentId _id{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, _id); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<AgentId>(entity); }
};

class BoundsSub final : public ASub {
public:
    // The member hides the type name inside this class, so the type must be written
    // Platform::Bounds in full, as Despawn does; a plain Bounds there would mean the field.
    Platform::Bounds Bounds{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, Bounds); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<Platform::Bounds>(entity); }
};

class WorldButtonSub final : public ASub {
public:
    WorldButton _button{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, _button); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<WorldButton>(entity); }
};

// Holds the same WorldButton data as WorldButtonSub and a CustomButton beside it, each authored on
// its own.
class CustomButtonSub final : public ASub {
public:
    WorldButton _button{};
    CustomButton _custom{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class CircleShapeSub final : public ASub {
public:
    float Radius = 0.0f;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class RectShapeSub final : public ASub {
public:
    // Hides the type name as BoundsSub::Bounds does; write Platform::Rect for the type.
    Platform::Rect Rect{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class PointsShapeSub final : public ASub {
public:
    std::vector<Platform::Vector3> _points;  // offsets from the object
    bool _random = false;
    // Needs the owning behaviour because _points are offsets while ShapePoints holds world
    // positions. The result is fixed at this moment: an object that moves afterwards keeps its old
    // points until it is spawned again.
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class CreateContainerSub final : public ASub {
public:
    std::int32_t _maximumWeight = 0;
    std::int32_t _cellsCount = 0;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class CreateStaticResourceSub final : public ASub {
public:
    // Weak, so this part does not keep the animation alive; Get() gives null once it has gone, and
    // a user has to test for that.
    Platform::Weak<Platform::Behaviour> _animation;  // the resource's block animation
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class CreateSpawnerSub final : public ASub {
public:
    SpawnerId _spawner{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

// Has nothing to author: its presence among a behaviour's parts is the whole setting.
class DamageableSub final : public ASub {
public:
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class PositionSub final : public ASub {
public:
    EPosition _type = EPosition::Start;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class ResourceDisposablePointSub final : public ASub {
public:
    float _radius = 0.0f;
    Platform::Vector3 _offset{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

// Like AgentSub, uses the id type itself as the component, so Despawn removes by QuestId.
class StartQuestSub final : public ASub {
public:
    QuestId _questId{};
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override { buffer.Add(entity, _questId); }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<QuestId>(entity); }
};

class StartScriptSub final : public ASub {
public:
    std::string _scriptId;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override {
        buffer.Add(entity, ScriptId{_scriptId});
    }
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<ScriptId>(entity); }
};

// An existing entity that already has a coordinate keeps it (the structure chose its point first).
class StructureCoordinateSub final : public ASub {
public:
    bool _isVisible = false;
    std::string _point;
    // When the entity already has a coordinate, _point and _isVisible have no effect on it.
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    // Removes the coordinate whichever way it came, including one the entity had before Spawn.
    void Despawn(World& world, Entity entity, AArchBehaviour&) override { world.Remove<StructureCoordinate>(entity); }
};

class StructurePointSub final : public ASub {
public:
    StructureId _structure{};
    float _radius = 0.0f;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class TransformSub final : public ASub {
public:
    bool _addPosition = false;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

class BehaviourSub final : public ASub {
public:
    // Held as the base Component, so different kinds of scene component can be named here; a user
    // has to ask for the concrete type it expects.
    Platform::Weak<Platform::Component> _behaviour;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

// The obstacle is enabled at spawn and stays enabled after despawn.
class AddNavMeshObstacleResourceSub final : public ASub {
public:
    Platform::Weak<Platform::Render::NavMeshObstacle> _entry;
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) override;
    // As the obstacle stays on, code that wants the ground open again after a despawn has to
    // disable it itself.
    void Despawn(World& world, Entity entity, AArchBehaviour&) override;
};

}  // namespace Ecs::Game
