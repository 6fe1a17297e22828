#pragma once
// Queries of the game world most game code uses: the player, an agent's parent and record, structures
// by id (the house among them), minions of an agent, entities by component, teleporting the player and
// the currencies in the base storage. The caches (player, structures) hold versioned references, are
// tested for being alive when read, and are emptied by Reset when the game scope ends.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "app/ecs/Parent.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsId.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/QuestData.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Object.hpp"

namespace Platform::Nav {
class NavMeshAgent;
}

namespace Ecs::Game {

// The player's navigation agent, held directly.
struct NavAgent {
    Platform::Weak<Platform::Nav::NavMeshAgent> Reference;
};

class GameExtensions {
public:
    GameExtensions() = delete;

    // The entity with ControlledByPlayer (cached once found), or the null entity while none exists.
    static Entity GetPlayer(World& game);
    // The same player as a reference (EntityReference::Null while none exists).
    static EntityReference GetPlayerReference(World& game);
    static Entity GetParent(World& world, Entity agent);
    static EntityReference GetParentReference(World& world, Entity agent);
    static const Agent& GetAgent(World& world, Entity entity, const IGameDatabase& database);
    static bool TryGetAgent(World& world, Entity entity, const IGameDatabase& database, const Agent*& agent);

    // The house as last found by GetStructure; "Can't find a house!" when it was never found.
    static Entity GetHouse();
    // Cached by id; a stale entry is dropped and the world scanned again (the first entity of an id
    // wins). An id no entity carries fails with std::out_of_range.
    static Entity GetStructure(World& game, const StructureId& structureId);

    // The live (not Dead) minions of the parent; the caller disposes the list.
    static EntityPooledList& FindMinions(World& world, const EntityReference& parent);

    template <class... Ts>
    static EntityPooledList& GetEntitiesWith(World& world) {
        static QueryDescription query = [] {
            QueryDescription q;
            q.WithAll<Ts...>();
            return q;
        }();
        EntityPooledList& list = EntityPooledList::Spawn();
        world.GetEntities(query, list.List());
        return list;
    }

    // Warps the player's navigation agent (where no walkable area is built yet, it waits at the position
    // and joins the ground there once it is); the follow camera jumps by position - previous.
    static void TeleportPlayer(World& game, Entity player, Platform::Vector3 position);
    static void TeleportPlayer(World& game, Entity player, Platform::Vector3 position, Platform::Vector3 previous);

    // One entry per currency, in the set's order: the quantity of the first base-storage cell that
    // holds it (later cells are not counted), 0 when none does.
    static void CountCurrencyInBase(std::vector<Price>& prices, std::span<const ItemId> currencies);
    static void CountCurrencyInBase(std::unordered_map<ItemId, double>& amounts, std::span<const ItemId> currencies);

    // The HUD's special-item message ("Hud.Message.SpecialItem") with that text and icon: the image is
    // hidden for the None icon or one the icons database (GameDependencies::Icons()) lacks. Nothing
    // happens while the HUD has no such widget.
    static void ShowItem(World& ui, const Tolvar::Identifier::LocalizationId& key, const IconId& icon);

    // Statistics ids with the same words (and a further last word).
    template <class Id>
    static Tolvar::Identifier::StatisticsId Create(const Id& id) {
        return Convert<Tolvar::Identifier::StatisticsId>(id);
    }
    template <class Id>
    static Tolvar::Identifier::StatisticsId Create(const Id& id, std::string_view name) {
        return Tolvar::Identifier::StatisticsId::Create(Create(id), name);
    }
    template <class Id>
    static void Increment(Tolvar::Statistics::IStatistics& statistics, const Id& id, double quantity) {
        statistics.Increment(Create(id), quantity);
    }
    template <class Id>
    static void Increment(Tolvar::Statistics::IStatistics& statistics, const Id& id, std::string_view suffix,
                          double quantity) {
        statistics.Increment(Create(id, suffix), quantity);
    }

    // The localization id of the same words (and a further last word).
    template <class Id>
    static Tolvar::Identifier::LocalizationId Localization(const Id& id, std::string_view additional = {}) {
        std::array<std::string, Tolvar::Identifier::DoubleIdExtensions::MaxParts + 1> words;
        int length = 0;
        Tolvar::Identifier::DoubleIdExtensions::GetStrings(id, std::span<std::string>(words), length);
        if (!additional.empty()) words[static_cast<std::size_t>(length++)] = std::string(additional);
        return Tolvar::Identifier::LocalizationId::Create(
            std::span<const std::string>(words.data(), static_cast<std::size_t>(length)));
    }

private:
    struct State;
    static State& Found();
};

}  // namespace Ecs::Game
