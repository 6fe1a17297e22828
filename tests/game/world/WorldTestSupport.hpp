#pragma once
// A small word list and the game's identifier factories over it, for tests that make ids.

#include <memory>
#include <string>
#include <vector>

#include "foundation/identifier/IIdDatabase.hpp"
#include "game/world/GameIds.hpp"

namespace WorldTest {

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    explicit Words(std::vector<std::string> words = {"None",    "Manufacture", "House",     "Agent",    "Boar",
                                                     "Shaman",  "Block",       "Oak",       "Item",     "Wood",
                                                     "Spawner", "Forest",      "Quest",     "Tutorial", "Walk",
                                                     "Upgrade", "Speed",       "Character", "Player",   "Tool",
                                                     "Axe",     "0",           "1",         "2"})
        : _words(std::move(words)) {}
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words;
};

// Factories of every game kind for the life of a test.
struct Factories {
    explicit Factories(const Words& words = Words()) : Set(std::make_unique<Ecs::Game::GameIdFactories>(words)) {}
    std::unique_ptr<Ecs::Game::GameIdFactories> Set;
};

}  // namespace WorldTest
