#pragma once
// The buildings of the village. Each stands on a structure point (a scene object with StructurePoint,
// WorldButton and Position). StructurePointReactive makes a new point a working structure: its state,
// level and, for a manufacture, its recipe bookkeeping; the entity of the building's view from the
// first level's template; and its world button in the window world. StructureCoordinateReactive shows,
// hides and moves a view onto a named agent-position marker whenever its StructureCoordinate is added
// or set. Both run once per frame in the game feature loop. Main thread only.

#include <map>
#include <vector>

#include "app/game/GameReactive.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Quendle {
class QuendleContext;
}

namespace Ecs::Game {

// A manufacture's recipe start times by recipe item. The map lives in GameResources.RecipeTimestamps,
// registered when the component is made; the game scope's end releases it.
struct RecipeTimestamps {
    RecipeTimestampsHandle Handle{};

    RecipeTimestamps() = default;
    explicit RecipeTimestamps(std::map<ItemId, double> timestamps);
    // The registered map; MissingReferenceError once it is gone.
    std::map<ItemId, double>& Dictionary() const;
};

// The window-world button entities it makes live in the process-wide user-interface world: they go when
// the scope ends.
class StructurePointReactive final : public GameReactive<StructurePoint>, public Platform::Di::IDisposable {
public:
    StructurePointReactive(const IGameDatabase& database, Quendle::QuendleContext& quendle);

    using GameReactive::Execute;
    // The structure record must exist and have a level (IndexOutOfRangeException without one); a type
    // outside the three kinds is an ArgumentOutOfRangeException.
    void Execute(World& game, Entity entity, StructurePoint& point) override;
    // State (Built for a structure of one level, else NotBuilt), id, level 0 and type.
    void CreateLandmark(World& game, Entity entity, const Structure& structure, bool isBuilt, EStructureType type);
    // As a landmark, with the manufacture id of the same words, manufacture level 0 and an empty map of
    // recipe start times.
    void CreateManufacture(World& game, Entity entity, const Structure& structure, bool isBuilt, EStructureType type);
    void Dispose() override;

private:
    const IGameDatabase& _database;
    Quendle::QuendleContext& _quendle;
    std::vector<EntityReference> _buttons;
};

class StructureCoordinateReactive final : public GameReactive<StructureCoordinate> {
public:
    using GameReactive::Execute;
    // Only a structure's view (a scene behaviour whose Parent is a structure point) is handled.
    void Execute(World& game, Entity entity, StructureCoordinate& coordinate) override;
};

}  // namespace Ecs::Game
