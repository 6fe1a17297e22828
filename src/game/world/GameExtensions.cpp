/*
 * Finds the player, the house, structures and minions in the game world, moves the player, counts
 * currencies in the base storage and fills the special-item message. The player and structure
 * lookups share one State, which keeps references from earlier searches and rechecks them before
 * use. GetHouse searches no world itself: it reads what GetStructure's scan has cached, so that
 * scan must have met the house first. Storage, camera and icons come from the shared GameResources
 * and GameDependencies.
 */
#include "game/world/GameExtensions.hpp"

#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

// What the lookups found in the running game scope's world.
struct GameExtensions::State {
    EntityReference PlayerReference = EntityReference::Null;
    std::unordered_map<StructureId, EntityReference> Structures;
};

// Handed out by reference, so callers write straight into the cache.
GameExtensions::State& GameExtensions::Found() { return GameState::Of<State>(); }

namespace {
const QueryDescription& PlayerQuery() {
    static QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<ControlledByPlayer>();
        return q;
    }();
    return query;
}

// Made on the first call rather than during static initialization, then kept for the run.
const StructureId& HouseId() {
    static const StructureId id = StructureId::Create("Manufacture", "House");
    return id;
}

// The first non-empty cell holding the item, in cell order.
double FirstCellQuantity(const InventoryContainer& base, const ItemId& id) {
    // Later cells are not added: with 30 in one cell and 20 in a later one, the result is 30.
    // Empty slots are null pointers, hence the first test.
    for (const auto& cell : base.Cells)
        if (cell && !cell->IsEmpty() && cell->Contains(id)) return cell->Quantity();
    return 0.0;
}

const InventoryContainer& Base() {
    if (!GameResources::BaseContainer()) throw Platform::MissingReferenceError("The base storage is not loaded");
    return *GameResources::BaseContainer();
}
}  // namespace

Entity GameExtensions::GetPlayer(World& game) {
    // The cached player counts only while it lives in this world.
    EntityReference& cached = Found().PlayerReference;
    // The world is compared first, so the liveness question is put to this world only about its
    // own entity.
    if (cached.Entity.WorldId == game.Id() && game.IsAlive(cached)) return cached.Entity;
    Entity found[1];
    // The old reference stays cached after a miss and is checked again on the next call.
    if (game.GetEntities(PlayerQuery(), std::span<Entity>(found)) == 0) return Entity::Null;
    cached = game.Reference(found[0]);
    return found[0];
}

// The null test is needed because, after a miss, the cache may still hold a dead player or one of
// another world.
EntityReference GameExtensions::GetPlayerReference(World& game) {
    // GetPlayer leaves the reference it answers by in the cache.
    return GetPlayer(game) == Entity::Null ? EntityReference::Null : Found().PlayerReference;
}

// The parent's liveness is not checked; take GetParentReference when it may have died.
Entity GameExtensions::GetParent(World& world, Entity agent) { return world.Get<Parent>(agent).Reference.Entity; }

EntityReference GameExtensions::GetParentReference(World& world, Entity agent) {
    return world.Get<Parent>(agent).Reference;
}

const Agent& GameExtensions::GetAgent(World& world, Entity entity, const IGameDatabase& database) {
    return database.GetAgent(world.Get<AgentId>(entity));
}

// False means the entity has no AgentId. An id that the database does not know still throws from
// its GetAgent.
bool GameExtensions::TryGetAgent(World& world, Entity entity, const IGameDatabase& database, const Agent*& agent) {
    agent = nullptr;
    const AgentId* id = world.TryGet<AgentId>(entity);
    if (!id) return false;
    agent = &database.GetAgent(*id);
    return true;
}

Entity GameExtensions::GetHouse() {
    std::unordered_map<StructureId, EntityReference>& structures = Found().Structures;
    auto it = structures.find(HouseId());
    // A house entity that went (with its scope) is no house any more.
    if (it != structures.end() && !it->second.IsAlive()) {
        // Erasing invalidates the iterator, so it is set to the end, which leads to the throw
        // below.
        structures.erase(it);
        it = structures.end();
    }
    if (it == structures.end()) throw std::runtime_error("Can't find a house!");
    return it->second.Entity;
}

Entity GameExtensions::GetStructure(World& game, const StructureId& structureId) {
    std::unordered_map<StructureId, EntityReference>& structures = Found().Structures;
    if (auto it = structures.find(structureId); it != structures.end()) {
        if (it->second.IsAlive() && it->second.Entity.WorldId == game.Id()) return it->second.Entity;
        // The scan below replaces only dead entries, so one that is alive in another world has to
        // be dropped here.
        structures.erase(it);
    }
    EntityPooledList& list = GetEntitiesWith<StructureId>(game);
    // Holds the pooled list until the function is left, by the return or by the throw.
    PooledListGuard guard(list);
    // Caches the structures of the whole world, not just the one asked for, so later lookups of
    // the others need no scan. If two live entities share an id, the first one met stays.
    for (Entity entity : list.List()) {
        const StructureId& id = game.Get<StructureId>(entity);
        auto it = structures.find(id);
        // A stale entry met in the scan gives way to the live entity.
        if (it == structures.end())
            structures.emplace(id, game.Reference(entity));
        else if (!it->second.IsAlive())
            it->second = game.Reference(entity);
    }
    auto it = structures.find(structureId);
    if (it == structures.end())
        throw std::out_of_range("No structure " + structureId.ToString() + " in the game world");
    return it->second.Entity;
}

// The list comes from the pool and is handed over without a guard, so giving it back is up to the
// caller. It is empty when nothing matches.
EntityPooledList& GameExtensions::FindMinions(World& world, const EntityReference& parent) {
    static QueryDescription query = [] {
        QueryDescription q;
        q.WithAll<Minion>().WithNone<Dead>();
        return q;
    }();
    EntityPooledList& list = EntityPooledList::Spawn();
    world.ForEach<Minion>(query, [&](Entity entity, Minion& minion) {
        // Compares the whole reference, not just the entity in it.
        if (minion.Parent == parent) list.List().push_back(entity);
    });
    return list;
}

// Reads the place being left from Position, so call this form before Position is overwritten;
// otherwise use the form that takes the previous place.
void GameExtensions::TeleportPlayer(World& game, Entity player, Platform::Vector3 position) {
    TeleportPlayer(game, player, position, game.Get<Position>(player).Vector);
}

void GameExtensions::TeleportPlayer(World& game, Entity player, Platform::Vector3 position,
                                    Platform::Vector3 previous) {
    Platform::Nav::NavMeshAgent* agent = game.Get<NavAgent>(player).Reference.Get();
    // Thrown before the camera is told of the jump, so a failed teleport does not shift the view.
    if (!agent) throw Platform::MissingReferenceError("The player's navigation agent is gone");
    // The camera gets the displacement, not the destination, so it can jump along with its target:
    // from (2, 0, 0) to (10, 0, 5) it is (8, 0, 5). Without a camera or a follow target this step
    // is skipped.
    if (Platform::Render::VirtualCamera* camera = GameResources::VirtualCamera().Get())
        if (Platform::Transform* target = camera->follow.Get())
            camera->OnTargetObjectWarped(*target, position - previous);
    // Without a walkable area there yet (a saved game loads before the ground under it is built), the
    // agent waits at the position and joins the ground there once it is.
    if (!agent->Warp(position)) agent->Place(position);
}

void GameExtensions::CountCurrencyInBase(std::vector<Price>& prices, std::span<const ItemId> currencies) {
    // Cleared before the storage is checked, so the list is left empty if Base throws. Otherwise
    // it has one price per requested currency, in the same order, with 0 for one not held.
    prices.clear();
    const InventoryContainer& base = Base();
    for (const ItemId& id : currencies) prices.push_back(Price{id, FirstCellQuantity(base, id)});
}

void GameExtensions::CountCurrencyInBase(std::unordered_map<ItemId, double>& amounts,
                                         std::span<const ItemId> currencies) {
    amounts.clear();
    const InventoryContainer& base = Base();
    // A currency listed twice gives one entry here, whereas the vector form gives two.
    for (const ItemId& id : currencies) amounts[id] = FirstCellQuantity(base, id);
}

void GameExtensions::ShowItem(World& ui, const Tolvar::Identifier::LocalizationId& key, const IconId& icon) {
    static const Ecs::Quendle::Path path = Ecs::Quendle::Path::Parse("Hud.Message.SpecialItem");
    const Entity widget = Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, path);
    if (widget == Entity::Null) return;
    // The label shows the key's text once the localization has turned it into one.
    ArchExtensions::Replace(widget, key);
    // The text is already replaced by now; if the widget's object, its Icon child or the image is
    // missing, only the icon step is dropped.
    const auto* behaviour = ui.TryGet<Ecs::Quendle::ArchWidgetComponent>(widget);
    if (!behaviour || !behaviour->Value) return;
    // The icon by its name: the message's own image is the backing behind its text.
    Platform::Transform* holder = behaviour->Value->GetGameObject().GetTransform().Find("Icon");
    auto* image = holder ? holder->GetGameObject().GetComponent<Platform::Ui::Image>() : nullptr;
    if (!image) return;
    const Icon* found = nullptr;
    const auto& icons = GameDependencies::Icons();
    // The order matters: the database pointer is tested before it is used, and the found icon only
    // after the lookup succeeded.
    const bool shown = icon != IconId::None() && icons && icons->TryGetIcon(icon, found) && found;
    if (shown) image->SetSprite(found->Image);
    // Hiding the image keeps the previous message's icon from staying beside the new text.
    image->GetGameObject().SetActive(shown);
}

}  // namespace Ecs::Game
