// The sounds of a hit, by who struck whom: the player's strike and an agent's attack on one side, the
// player's hurt, an agent's pain or nothing on the other.
#include <string>
#include <vector>

#include "SceneFixture.hpp"
#include "audio/SoundContext.hpp"
#include "audio/SoundPlayback.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/SoundExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "support/SilentSpeakers.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Identifier::SoundEventId;

class SoundExtensionsTest : public SceneFixture {
protected:
    SoundExtensionsTest() {
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.Attack = SoundEventId::Create("Agent", "Boar", "Attack");
        boar.Pain = SoundEventId::Create("Agent", "Boar", "Pain");
        database.Agents.push_back(boar);
    }
    // The events raised since the last call, in order (nothing plays them: their entities stay).
    std::vector<std::string> Raised() {
        Ecs::QueryDescription events;
        events.WithAll<SoundEventId>();
        std::vector<Entity> found;
        sound.GetWorld().GetEntities(events, found);
        std::vector<std::string> names;
        // Queries visit the newest entity first.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            names.push_back(sound.GetWorld().Get<SoundEventId>(*it).ToString());
            sound.GetWorld().Destroy(*it);
        }
        return names;
    }

    SilentSpeakers controllers;
    Ecs::Sounds::SoundContext sound{controllers, controllers};
    GameDatabase database;
    Entity player = game.Create(ControlledByPlayer{});
    Entity boar = game.Create(AgentId::Create("Agent", "Boar"));
    Entity rock = game.Create(Position());
};

TEST_F(SoundExtensionsTest, AHitSoundsItsAttackerThenItsTarget) {
    SoundExtensions::PlayDamage(sound, "Sword", game, player, boar, database);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"Damage.Sword", "Agent.Boar.Pain"}));
    SoundExtensions::PlayDamage(sound, "Axe", game, player, rock, database);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"Damage.Axe"})) << "a rock says nothing";
    SoundExtensions::PlayDamage(sound, "None", game, boar, player, database);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"Agent.Boar.Attack", "Player.Damage"}));
    SoundExtensions::PlayEnemyDamage(sound, game, boar, database);
    EXPECT_EQ(Raised(), (std::vector<std::string>{"Agent.Boar.Attack", "Player.Damage"}));
    EXPECT_ANY_THROW(SoundExtensions::PlayDamage(sound, "None", game, rock, player, database))
        << "only the player and agents strike";
}

}  // namespace
}  // namespace WorldTest
