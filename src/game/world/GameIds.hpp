#pragma once
// The identifier kinds of the game data under their game names, the conversion between kinds, and
// the set of factories that the game database's word list starts.
//
// Every factory copies the word list, so an id of the same text has the same two words in every kind
// until one factory appends a word of its own. Converting keeps A and B: it is exact while the lists
// agree, which they do at start.

#include <memory>

#include "foundation/identifier/AgentId.hpp"
#include "foundation/identifier/AudioClipId.hpp"
#include "foundation/identifier/BlockId.hpp"
#include "foundation/identifier/CharacterId.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/identifier/IconId.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/identifier/ManufactureId.hpp"
#include "foundation/identifier/QuestId.hpp"
#include "foundation/identifier/QuestQueueId.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "foundation/identifier/SpawnerId.hpp"
#include "foundation/identifier/StructureId.hpp"
#include "foundation/identifier/UpgradeId.hpp"
#include "foundation/statistics/StatisticsId.hpp"

namespace Ecs::Game {

using Tolvar::Identifier::AgentId;
using Tolvar::Identifier::AgentIdFactory;
using Tolvar::Identifier::AudioClipId;
using Tolvar::Identifier::BlockId;
using Tolvar::Identifier::BlockIdFactory;
using Tolvar::Identifier::CharacterId;
using Tolvar::Identifier::CharacterIdFactory;
using Tolvar::Identifier::IconId;
using Tolvar::Identifier::ItemId;
using Tolvar::Identifier::ManufactureId;
using Tolvar::Identifier::ManufactureIdFactory;
using Tolvar::Identifier::QuestId;
using Tolvar::Identifier::QuestIdFactory;
using Tolvar::Identifier::QuestQueueId;
using Tolvar::Identifier::QuestQueueIdFactory;
using Tolvar::Identifier::SoundEventId;
using Tolvar::Identifier::SpawnerId;
using Tolvar::Identifier::SpawnerIdFactory;
using Tolvar::Identifier::StatisticsId;
using Tolvar::Identifier::StructureId;
using Tolvar::Identifier::StructureIdFactory;
using Tolvar::Identifier::UpgradeId;
using Tolvar::Identifier::UpgradeIdFactory;

// An id of one kind as the same two words of another: deconstructed through the source kind's
// factory, created through the target's.
template <class To, class From>
To Convert(const From& from) {
    std::uint64_t a = 0, b = 0;
    From::Factory::Require().Deconstruct(from, a, b);
    return To::Factory::Require().Create(a, b);
}

// The fourteen factories that start from the game database's word list, in the order the project
// scope makes them. Each becomes its kind's Instance; destroying the set clears those Instances.
class GameIdFactories {
public:
    explicit GameIdFactories(const Tolvar::Identifier::IIdDatabase& database);
    ~GameIdFactories();
    GameIdFactories(const GameIdFactories&) = delete;
    GameIdFactories& operator=(const GameIdFactories&) = delete;

private:
    struct Factories;
    std::unique_ptr<Factories> _factories;
};

}  // namespace Ecs::Game
