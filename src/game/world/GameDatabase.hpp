#pragma once
// The authored game data: every record the game looks up by id, and the ordered word list that all
// identifier factories start from.
//
// Lookups scan their array from the first record and return the first whose id is equal (duplicates
// are refused when the data is read, see GameDataReader); they allocate nothing when they succeed.
// A missing id throws Tolvar::Database::KeyNotFoundException with the record kind's message; the
// Try/Has forms report absence instead. The returned references live as long as the database, which
// is read-only for the whole run.

#include <span>
#include <string>
#include <vector>

#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/spreadsheets/DownloadSpreadsheetAsset.hpp"
#include "game/world/GameRecords.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/Item.hpp"

namespace Ecs::Game {

using Tolvar::Hoardwell::Item;

class IGameDatabase {
public:
    virtual ~IGameDatabase() = default;
    virtual const Item& GetItem(const ItemId& id) const = 0;
    virtual const Block& GetBlock(const BlockId& id) const = 0;
    virtual const Character& GetCharacter(const CharacterId& id) const = 0;
    virtual const Tool& GetTool(const ItemId& id) const = 0;
    virtual const Upgrade& GetUpgrade(const UpgradeId& id) const = 0;
    // A copy: changing it leaves the database alone.
    virtual Spawner GetSpawner(const SpawnerId& id) const = 0;
    virtual bool HasSpawner(const SpawnerId& id) const = 0;
    virtual const Structure& GetStructure(const StructureId& structureId) const = 0;
    virtual const Agent& GetAgent(const AgentId& agentId) const = 0;
    virtual const Manufacture& GetManufacture(const ManufactureId& manufactureId) const = 0;
    // False and a null manufacture when missing.
    virtual bool TryGetManufacture(const ManufactureId& manufactureId, const Manufacture*& manufacture) const = 0;
    virtual const Quest& GetQuest(const QuestId& id) const = 0;
    virtual const QuestQueue& GetQuestQueue(const QuestQueueId& id) const = 0;
};

class GameDatabase final : public Tolvar::Spreadsheets::DownloadSpreadsheetAsset,
                           public IGameDatabase,
                           public Tolvar::Identifier::IIdDatabase,
                           public Tolvar::Hoardwell::IItemsDatabase {
public:
    GameDatabase() = default;

    std::vector<std::string> Identifiers;
    std::vector<Item> Items;
    std::vector<Block> Blocks;
    std::vector<Character> Characters;
    std::vector<Tool> Tools;
    std::vector<Spawner> Spawners;
    std::vector<Upgrade> Upgrades;
    std::vector<Manufacture> Manufactures;
    std::vector<Structure> Structures;
    std::vector<Agent> Agents;
    std::vector<Quest> Quests;
    std::vector<QuestQueue> QuestQueues;
    std::vector<Consumable> Consumables;

    const Item& GetItem(const ItemId& id) const override;
    const Block& GetBlock(const BlockId& id) const override;
    const Character& GetCharacter(const CharacterId& id) const override;
    const Tool& GetTool(const ItemId& id) const override;
    const Upgrade& GetUpgrade(const UpgradeId& id) const override;
    Spawner GetSpawner(const SpawnerId& id) const override;
    bool HasSpawner(const SpawnerId& id) const override;
    const Structure& GetStructure(const StructureId& structureId) const override;
    const Agent& GetAgent(const AgentId& agentId) const override;
    const Manufacture& GetManufacture(const ManufactureId& manufactureId) const override;
    bool TryGetManufacture(const ManufactureId& manufactureId, const Manufacture*& manufacture) const override;
    const Quest& GetQuest(const QuestId& id) const override;
    const QuestQueue& GetQuestQueue(const QuestQueueId& id) const override;

    // The word list.
    const std::vector<std::string>& IdParts() const override { return Identifiers; }

    // The items database: Get as GetItem, All the items. TryGet and Has were never built (nothing
    // calls them): they throw NotImplementedException.
    const Item& Get(const ItemId& itemId) const override { return GetItem(itemId); }
    bool TryGet(const ItemId& id, const Item*& result) const override;
    std::span<const Item> All() const override { return Items; }
    bool Has(const ItemId& id) const override;
};

// A template to make ahead of play, or (IsFsm) a state-machine graph to load instead.
struct PrewarmPrefab {
    std::string Prefab;
    bool IsFsm = false;
    std::int32_t Count = 0;
};

// An object template (or graph) by name: the asset address it is loaded from.
struct PrefabRecord {
    std::string Name;
    std::string Reference;
};

// The object templates by name and what to prewarm.
struct GamePrefabs {
    std::vector<PrefabRecord> Prefabs;
    std::vector<PrewarmPrefab> Prewarms;
};

}  // namespace Ecs::Game
