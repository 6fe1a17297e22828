/*
 * Turns structure points into working structures and moves them to named markers. Setting a
 * StructurePoint gives the entity its state, level and type from the database, then creates a view
 * in the game world and a button in the Quendle world, both parented to the point and recorded in
 * its ViewReference. A StructureCoordinate on a child of such a point shows or hides the child's
 * object and can move child and point together. Recipe start times sit in a shared resource table,
 * and the component carries only a handle to them.
 */
#include "game/player/Structures.hpp"

#include <memory>
#include <string>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "app/ecs/Parent.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/core/Errors.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

// Copies of the component share one map, because only the handle is copied.
RecipeTimestamps::RecipeTimestamps(std::map<ItemId, double> timestamps)
    : Handle(GameResources::RecipeTimestamps().Add(
          RecipeTimestampsSlot{std::make_shared<std::map<ItemId, double>>(std::move(timestamps))})) {}

// Const covers the handle alone: callers can change the map. A stale handle throws rather than
// giving an empty map, so lost times are not mistaken for a fresh start.
std::map<ItemId, double>& RecipeTimestamps::Dictionary() const {
    const RecipeTimestampsSlot* slot = GameResources::RecipeTimestamps().TryGet(Handle);
    if (slot == nullptr || !slot->Value) throw Platform::MissingReferenceError("The recipe start times are gone.");
    return *slot->Value;
}

// ---------------------------------------------------------------- structure points

StructurePointReactive::StructurePointReactive(const IGameDatabase& database, Quendle::QuendleContext& quendle)
    : _database(database), _quendle(quendle) {}

void StructurePointReactive::Execute(World& game, Entity entity, StructurePoint& point) {
    // Copied by value, as the steps below add components to this entity and may move its storage.
    const Platform::Vector3 position = game.Get<Position>(entity).Vector;
    const Structure& structure = _database.GetStructure(point.Id);
    if (structure.Levels.empty())
        throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    const StructureLevel& first = structure.Levels.front();
    // A structure with a single level has nothing to be built up to, so it starts as Built; one
    // with three levels starts as NotBuilt at level 0.
    const bool isBuilt = structure.Levels.size() == 1;
    switch (structure.Type) {
        case EStructureType::Landmark:
        // Both types share one setup; the type is passed on so that the component still tells them
        // apart.
        case EStructureType::Agent:
            CreateLandmark(game, entity, structure, isBuilt, structure.Type);
            break;
        case EStructureType::Manufacture:
            CreateManufacture(game, entity, structure, isBuilt, structure.Type);
            break;
        default:
            // Thrown before any component, view or button is made, so an unknown type leaves the
            // point unchanged.
            throw Platform::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(structure.Type)));
    }
    const Angle* angle = game.TryGet<Angle>(entity);
    const Angle heading = angle ? *angle : Angle(0.0f);
    const Entity view = game.Create(Prefab(first.Prefab), Position(position), heading, Parent(game.Reference(entity)));
    World& windows = _quendle.World();
    const Entity button = windows.Create(Prefab("Default"), Position(position), Parent(game.Reference(entity)));
    // The buttons live in another world than the points, so they are remembered here for Dispose
    // to destroy.
    _buttons.push_back(windows.Reference(button));
    ArchExtensions::Replace(entity, ViewReference{game.Reference(view), windows.Reference(button)});
}

void StructurePointReactive::Dispose() {
    // A button may have been destroyed elsewhere already, hence the check. Clearing the list makes
    // a second Dispose harmless.
    for (const EntityReference& button : _buttons)
        if (button.IsAlive()) _quendle.World().Destroy(button.Entity);
    _buttons.clear();
}

void StructurePointReactive::CreateLandmark(World&, Entity entity, const Structure& structure, bool isBuilt,
                                            EStructureType type) {
    // Set or added: a point whose StructurePoint is set again is made afresh.
    ArchExtensions::Replace(entity, isBuilt ? EStructureState::Built : EStructureState::NotBuilt);
    ArchExtensions::Replace(entity, structure.Id);
    ArchExtensions::Replace(entity, Level{0});
    ArchExtensions::Replace(entity, type);
}

void StructurePointReactive::CreateManufacture(World&, Entity entity, const Structure& structure, bool isBuilt,
                                               EStructureType) {
    ArchExtensions::Replace(entity, isBuilt ? EStructureState::Built : EStructureState::NotBuilt);
    ArchExtensions::Replace(entity, structure.Id);
    ArchExtensions::Replace(entity, Convert<ManufactureId>(structure.Id));
    ArchExtensions::Replace(entity, Level{0});
    ArchExtensions::Replace(entity, ManufactureLevel{0});
    // Each call makes a new empty map, so a point that is set again starts without recipe times.
    ArchExtensions::Replace(entity, RecipeTimestamps(std::map<ItemId, double>{}));
    ArchExtensions::Replace(entity, EStructureType::Manufacture);
}

// ---------------------------------------------------------------- structure coordinates

void StructureCoordinateReactive::Execute(World& game, Entity entity, StructureCoordinate& coordinate) {
    AArchBehaviour* behaviour = nullptr;
    if (!GameResources::TryGetArchBehaviour(game, entity, behaviour)) return;
    // The parent must belong to this world before its components are asked for, as an entity of
    // another world means nothing to `game`. If a check fails, the object's visibility stays
    // untouched too.
    const Parent* parent = game.TryGet<Parent>(entity);
    if (parent == nullptr || !parent->Reference.IsAlive() || parent->Reference.Entity.WorldId != game.Id() ||
        !game.Has<StructurePoint>(parent->Reference.Entity))
        return;
    const Entity point = parent->Reference.Entity;
    // Copied first: switching the object may change the entity's components.
    const std::string name = coordinate.Point;
    behaviour->GetGameObject().SetActive(coordinate.IsVisible);
    // An empty name changes visibility only.
    if (name.empty()) return;
    EntityPooledList& markers = GameExtensions::GetEntitiesWith<EPosition>(game);
    // The guard covers each way out of the loop, including the return at the first match.
    PooledListGuard guard(markers);
    for (const Entity marker : markers.List()) {
        // Only Agent markers count, and the name is compared with that of the marker's game
        // object. The first match wins; without one, nothing moves.
        if (game.Get<EPosition>(marker) != EPosition::Agent) continue;
        AArchBehaviour* markerBehaviour = nullptr;
        if (!GameResources::TryGetArchBehaviour(game, marker, markerBehaviour) ||
            markerBehaviour->GetGameObject().GetName() != name)
            continue;
        const Platform::Vector3 position = game.Get<Position>(marker).Vector;
        // Child, point and transform all get the marker's position, so the data and the visible
        // object agree at once.
        ArchExtensions::Replace(entity, Position(position));
        ArchExtensions::Replace(point, Position(position));
        behaviour->GetTransform().SetPosition(position);
        return;
    }
}

}  // namespace Ecs::Game
