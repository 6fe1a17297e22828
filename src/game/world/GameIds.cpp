/*
 * Builds the id factories from one word list and keeps them in a single heap struct that lives
 * exactly as long as the object owning it.
 */
#include "game/world/GameIds.hpp"

namespace Ecs::Game {

struct GameIdFactories::Factories {
    explicit Factories(const Tolvar::Identifier::IIdDatabase& database)
        : Items(database),
          Blocks(database),
          Characters(database),
          Agents(database),
          Manufactures(database),
          Spawners(database),
          Structures(database),
          Upgrades(database),
          Quests(database),
          QuestQueues(database),
          Statistics(database),
          Icons(database),
          SoundEvents(database),
          AudioClips(database) {}

    // Members are built in this declaration order, Items first and AudioClips last, and destroyed
    // in reverse; reordering them changes both.
    Tolvar::Identifier::ItemIdFactory Items;
    BlockIdFactory Blocks;
    CharacterIdFactory Characters;
    AgentIdFactory Agents;
    ManufactureIdFactory Manufactures;
    SpawnerIdFactory Spawners;
    StructureIdFactory Structures;
    UpgradeIdFactory Upgrades;
    QuestIdFactory Quests;
    QuestQueueIdFactory QuestQueues;
    Tolvar::Identifier::StatisticsIdFactory Statistics;
    Tolvar::Identifier::IconIdFactory Icons;
    Tolvar::Identifier::SoundEventIdFactory SoundEvents;
    Tolvar::Identifier::AudioClipIdFactory AudioClips;
};

// If one factory's constructor throws, those already built are destroyed again and no set exists.
GameIdFactories::GameIdFactories(const Tolvar::Identifier::IIdDatabase& database)
    : _factories(std::make_unique<Factories>(database)) {}

// Defined where Factories is complete, since the unique_ptr needs the full type to delete it.
GameIdFactories::~GameIdFactories() = default;

}  // namespace Ecs::Game
