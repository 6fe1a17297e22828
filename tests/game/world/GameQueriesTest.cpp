// The player, structure and minion queries over the game world and their caches.

#include <stdexcept>

#include "SceneFixture.hpp"
#include "game/world/WorldComponents.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;

// Creates entities with just the components a query looks at and then asks the static
// GameExtensions functions for them. The player and structure lookups remember what they found, so
// the tests destroy an entity and ask again to show that a dead one is not returned. GetHouse
// depends on an earlier GetStructure call for the house, which makes the order of calls matter.
// The list queries hand out pooled lists that the caller gives back with Dispose.
class GameQueriesTest : public SceneFixture {};

TEST_F(GameQueriesTest, PlayerIsCachedOnlyOnceItExistsAndOnlyWhileAlive) {
    // This miss must not be remembered, or the player created next would stay unseen.
    EXPECT_TRUE(GameExtensions::GetPlayer(game).IsNull());
    const Entity player = game.Create(ControlledByPlayer{});
    EXPECT_EQ(GameExtensions::GetPlayer(game), player);
    game.Destroy(player);
    EXPECT_TRUE(GameExtensions::GetPlayer(game).IsNull()) << "a destroyed player is not handed out";
    // The new player also has a position, so the search must accept entities with further
    // components.
    const Entity next = game.Create(Position(), ControlledByPlayer{});
    EXPECT_EQ(GameExtensions::GetPlayer(game), next);
}

TEST_F(GameQueriesTest, HouseIsKnownOnlyAfterAStructureLookup) {
    const StructureId house = StructureId::Create("Manufacture", "House");
    const Entity entity = game.Create(house);
    try {
        // The house entity already exists, yet this throws: GetHouse does not search by itself.
        GameExtensions::GetHouse();
        FAIL() << "the house was never looked up";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't find a house!");
    }
    EXPECT_EQ(GameExtensions::GetStructure(game, house), entity);
    EXPECT_EQ(GameExtensions::GetHouse(), entity);
    // A house that went (its scene ended) is not handed out.
    game.Destroy(entity);
    EXPECT_THROW(GameExtensions::GetHouse(), std::runtime_error);
}

TEST_F(GameQueriesTest, StructureLookupDropsStaleEntriesAndFailsForUnknownIds) {
    const StructureId house = StructureId::Create("Manufacture", "House");
    const StructureId other = StructureId::Create("Manufacture", "Tool");
    const Entity first = game.Create(house);
    const Entity second = game.Create(other);
    EXPECT_EQ(GameExtensions::GetStructure(game, house), first);
    game.Destroy(first);
    const Entity rebuilt = game.Create(Position(), house);
    // The remembered entity is dead, so the lookup has to search again and find the rebuilt house.
    EXPECT_EQ(GameExtensions::GetStructure(game, house), rebuilt);
    EXPECT_EQ(GameExtensions::GetStructure(game, other), second);
    // An id that no entity has is an error here, while a missing player gives a null entity.
    EXPECT_THROW(GameExtensions::GetStructure(game, StructureId::Create("Agent", "Boar")), std::out_of_range);
}

TEST_F(GameQueriesTest, MinionsOfOneParentWithoutTheDead) {
    const Entity shaman = game.Create(Position());
    const Entity rival = game.Create(Position());
    const Ecs::EntityReference parent = game.Reference(shaman);
    const Entity a = game.Create(Minion{parent});
    game.Create(Minion{game.Reference(rival)});
    game.Create(Minion{parent}, Dead{});
    Ecs::EntityPooledList& list = GameExtensions::FindMinions(game, parent);
    // Of the three minions, one belongs to the rival and one is dead, which leaves only a.
    EXPECT_EQ(list.List(), std::vector<Entity>{a});
    // Hands the list back to its pool, so its contents must not be read after this.
    list.Dispose();

    Ecs::EntityPooledList& all = GameExtensions::GetEntitiesWith<Minion>(game);
    // The general query does not filter: the rival's minion and the dead one are both counted.
    EXPECT_EQ(all.List().size(), 3u);
    all.Dispose();
}

TEST_F(GameQueriesTest, IdsTurnIntoLocalizationAndStatisticsIdsOfTheSameWords) {
    Tolvar::Identifier::LocalizationIdFactory localizationIds;
    const ItemId id = ItemId::Create("Item", "Wood", "Block", "Oak");
    const auto text = GameExtensions::Localization(id, "Name");
    // Four words from the item id plus "Name" make five.
    EXPECT_EQ(Tolvar::Identifier::DoubleIdExtensions::GetLength(text), 5);
    EXPECT_EQ(text.ToString(), "Item.Wood.Block.Oak.Name");
    EXPECT_EQ(GameExtensions::Localization(id).ToString(), "Item.Wood.Block.Oak");
    EXPECT_EQ(GameExtensions::Create(id).ToString(), "Item.Wood.Block.Oak");
    EXPECT_EQ(GameExtensions::Create(id, "Delivered").ToString(), "Item.Wood.Block.Oak.Delivered");
}

}  // namespace
}  // namespace WorldTest
