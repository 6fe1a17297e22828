/*
 * Lets the parts of a scene object describe themselves as components on an entity. Spawn records
 * the additions in a command buffer, while Despawn works on the world directly. Parts that refer
 * to scene objects do not store them on the entity: they put them into a table of GameResources
 * and add the handle they get back. For those, Despawn has to release the table slot through the
 * handle before it removes the handle.
 */
#include "game/world/SceneSubs.hpp"

#include "game/world/InventoryContainer.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {
// Read at the moment of the call: the components built from it hold a copy, not a link to the
// transform.
Platform::Vector3 PositionOf(AArchBehaviour& behaviour) { return behaviour.GetTransform().GetPosition(); }
}  // namespace

void CustomButtonSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, _button);
    buffer.Add(entity, _custom);
}
void CustomButtonSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<WorldButton, CustomButton>(entity);
}

void CircleShapeSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, Shape(EShape::Circle, true));
    // The namespace is needed because the member Radius hides the component type of the same name.
    buffer.Add(entity, Game::Radius(Radius));
}
void CircleShapeSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<Shape, Game::Radius>(entity);
}

void RectShapeSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, Shape(EShape::Rect, true));
    buffer.Add(entity, Rect);
}
void RectShapeSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    // The type is written with its namespace because Rect alone names the member here.
    world.Remove<Shape, Platform::Rect>(entity);
}

void PointsShapeSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    buffer.Add(entity, Shape(EShape::Points, _random));
    const Platform::Vector3 origin = PositionOf(behaviour);
    ShapePoints points;
    points.Value.reserve(_points.size());
    // Turns each offset into a world position by addition alone, without the object's rotation or
    // scale: origin (10, 0, 5) and offset (1, 0, 0) give (11, 0, 5).
    for (const Platform::Vector3& offset : _points) points.Value.push_back(origin + offset);
    buffer.Add(entity, std::move(points));
}
void PointsShapeSub::Despawn(World& world, Entity entity, AArchBehaviour&) { world.Remove<Shape, ShapePoints>(entity); }

void CreateContainerSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, CreateInventoryContainer{_maximumWeight, _cellsCount});
}
void CreateContainerSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<CreateInventoryContainer>(entity);
    // Removing the request component is not enough, so the entity's inventory container is
    // destroyed in a step of its own.
    InventoryContainer::Destroy(world, entity);
}

void CreateStaticResourceSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    buffer.Add(entity, Position(PositionOf(behaviour)));
    buffer.Add(entity, StaticResource{0});
    buffer.Add(entity, Catchable{});
    buffer.Add(entity, GameResources::BlockAnimations().Add(BlockAnimationSlot{_animation}));
}
void CreateStaticResourceSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    // The handle is the only link from the entity to its slot, so it must be read before the next
    // line removes it.
    GameResources::BlockAnimations().Remove(world.Get<BlockAnimationHandle>(entity));
    world.Remove<Position, StaticResource, Catchable, BlockAnimationHandle>(entity);
}

void CreateSpawnerSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    buffer.Add(entity, Position(PositionOf(behaviour)));
    buffer.Add(entity, _spawner);
}
void CreateSpawnerSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<Position, SpawnerId>(entity);
}

void DamageableSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    // The starting values are fixed in code; the document reader for this part takes no fields.
    buffer.Add(entity, Health{20.0, 20.0});
    buffer.Add(entity, Alive{true});
    buffer.Add(entity, DamageApplied{0.0, 0.0f});
    buffer.Add(entity, LifestealApplied{0.0});
}
void DamageableSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<Health, Alive, DamageApplied, LifestealApplied>(entity);
}

void PositionSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    // The enum value is itself the component, so an entity carries one position kind at a time.
    buffer.Add(entity, _type);
    buffer.Add(entity, Position(PositionOf(behaviour)));
}
void PositionSub::Despawn(World& world, Entity entity, AArchBehaviour&) { world.Remove<EPosition, Position>(entity); }

void ResourceDisposablePointSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    buffer.Add(entity, ResourceDisposalPoint{_radius, _offset});
    buffer.Add(entity, Position(PositionOf(behaviour)));
}
void ResourceDisposablePointSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<ResourceDisposalPoint, Position>(entity);
}

void StructureCoordinateSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    // A coordinate the entity already has wins over the one from the scene, so spawning does not
    // overwrite it. The world is asked only for ids of 0 or more; with a negative id, or when no
    // world is found, the component is simply added.
    if (entity.Id >= 0)
        if (World* world = World::Get(entity.WorldId); world && world->Has<StructureCoordinate>(entity)) return;
    buffer.Add(entity, StructureCoordinate{_isVisible, _point});
}

void StructurePointSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    buffer.Add(entity, StructurePoint{_structure});
    buffer.Add(entity, WorldButton{_radius});
    buffer.Add(entity, Position(PositionOf(behaviour)));
}
void StructurePointSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    world.Remove<StructurePoint, WorldButton, Position>(entity);
}

void TransformSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) {
    auto transform = Platform::Weak<Platform::Transform>::From(&behaviour.GetTransform());
    buffer.Add(entity, GameResources::Transforms().Add(TransformSlot{transform}));
    // Position is optional here, as an object may need only its transform handle.
    if (_addPosition) buffer.Add(entity, Position(PositionOf(behaviour)));
}
void TransformSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    GameResources::Transforms().Remove(world.Get<TransformHandle>(entity));
    world.Remove<TransformHandle>(entity);
}

void BehaviourSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, GameResources::Components().Add(ComponentSlot{_behaviour}));
}
void BehaviourSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    GameResources::Components().Remove(world.Get<ComponentHandle>(entity));
    world.Remove<ComponentHandle>(entity);
}

void AddNavMeshObstacleResourceSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    buffer.Add(entity, GameResources::NavMeshObstacles().Add(NavMeshObstacleSlot{_entry}));
    // The slot is added even if the reference is empty, so the entity has a handle for Despawn to
    // release; only enabling needs a live obstacle.
    if (Platform::Render::NavMeshObstacle* obstacle = _entry.Get()) obstacle->SetEnabled(true);
}
void AddNavMeshObstacleResourceSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    GameResources::NavMeshObstacles().Remove(world.Get<NavMeshObstacleHandle>(entity));
    world.Remove<NavMeshObstacleHandle>(entity);
}

}  // namespace Ecs::Game
