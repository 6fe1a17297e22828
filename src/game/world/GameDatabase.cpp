/*
 * Answers the id lookups by scanning the record arrays in order. The throwing getters go through
 * Require, which wraps Find and supplies the message for a miss; HasSpawner and TryGetManufacture
 * call Find directly and turn its null into false. The results, apart from the copied spawner,
 * point into the vectors, so growing or replacing an array after handing them out would leave them
 * dangling.
 */
#include "game/world/GameDatabase.hpp"

#include <fmt/format.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"

namespace Ecs::Game {

namespace {

template <class Record, class Id>
const Record* Find(const std::vector<Record>& records, const Id& id) {
    // Taken by reference, because the address of the match is what gets returned; a copy would be
    // gone on return.
    for (const Record& record : records)
        if (record.Id == id) return &record;
    // An empty array ends here too, so it reads the same as an unknown id.
    return nullptr;
}

// `message` holds {0} for the id's text.
template <class Record, class Id>
const Record& Require(const std::vector<Record>& records, const Id& id, const char* message) {
    // The id is turned into text only after a miss.
    if (const Record* found = Find(records, id)) return *found;
    // The format string arrives as a parameter, so fmt::runtime is needed to take it without the
    // compile-time check.
    throw Tolvar::Database::KeyNotFoundException(fmt::format(fmt::runtime(message), id.ToString()));
}

}  // namespace

const Item& GameDatabase::GetItem(const ItemId& id) const {
    return Require(Items, id, "Item with id '{0}' not found.");
}

const Block& GameDatabase::GetBlock(const BlockId& id) const {
    return Require(Blocks, id, "Block with id '{0}' not found");
}

const Character& GameDatabase::GetCharacter(const CharacterId& id) const {
    return Require(Characters, id, "Character with id  '{0}' not found!");
}

// Tools share the item's id type but have their own array, so an id GetItem knows can still throw
// here.
const Tool& GameDatabase::GetTool(const ItemId& id) const {
    return Require(Tools, id, "Tool with id '{0}' not found!");
}

const Upgrade& GameDatabase::GetUpgrade(const UpgradeId& id) const {
    return Require(Upgrades, id, "Upgrade with id '{0}' not found!");
}

Spawner GameDatabase::GetSpawner(const SpawnerId& id) const {
    return Require(Spawners, id, "Spawner with id '{0}' not found!");
}

bool GameDatabase::HasSpawner(const SpawnerId& id) const { return Find(Spawners, id) != nullptr; }

const Structure& GameDatabase::GetStructure(const StructureId& structureId) const {
    return Require(Structures, structureId, "Structure with id '{0}' not found.");
}

const Agent& GameDatabase::GetAgent(const AgentId& agentId) const {
    return Require(Agents, agentId, "Agent with id '{0}' not found.");
}

const Manufacture& GameDatabase::GetManufacture(const ManufactureId& manufactureId) const {
    return Require(Manufactures, manufactureId, "Manufacture with id '{0}' not found.");
}

bool GameDatabase::TryGetManufacture(const ManufactureId& manufactureId, const Manufacture*& manufacture) const {
    // Written on both paths, so a pointer left from the caller's earlier lookup is cleared on a
    // miss.
    manufacture = Find(Manufactures, manufactureId);
    return manufacture != nullptr;
}

const Quest& GameDatabase::GetQuest(const QuestId& id) const {
    return Require(Quests, id, "Quest with id '{0}' not found.");
}

const QuestQueue& GameDatabase::GetQuestQueue(const QuestQueueId& id) const {
    return Require(QuestQueues, id, "QuestQueue with id '{0}' not found.");
}

bool GameDatabase::TryGet(const ItemId&, const Item*&) const { throw Tolvar::TweenEditor::NotImplementedException(); }

bool GameDatabase::Has(const ItemId&) const { throw Tolvar::TweenEditor::NotImplementedException(); }

}  // namespace Ecs::Game
