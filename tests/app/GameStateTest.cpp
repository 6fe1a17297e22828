// Parts of game states: made on first use in the current state only, found only where made.
#include <gtest/gtest.h>

#include "app/game/GameState.hpp"
#include "support/FreshGameState.hpp"

namespace {

using Ecs::Game::GameState;

struct Tally {
    int Count = 0;
};
struct NeverUsed {
    int Value = 0;
};

// A part type first asked for inside a nested state is made there; the state below neither shares
// it nor finds one until it asks, and then gets its own.
TEST(GameState, APartIsTheStatesThatMadeIt) {
    GameState& outer = GameState::Current();
    EXPECT_EQ(outer.Find<NeverUsed>(), nullptr) << "a type never asked for is found nowhere";
    {
        FreshGameState inner;
        EXPECT_EQ(&GameState::Current(), &inner.State());
        EXPECT_EQ(GameState::Current().Find<Tally>(), nullptr);
        GameState::Of<Tally>().Count = 3;
        EXPECT_EQ(inner.State().Find<Tally>(), &GameState::Of<Tally>());
        EXPECT_EQ(outer.Find<Tally>(), nullptr);
    }
    EXPECT_EQ(&GameState::Current(), &outer);
    EXPECT_EQ(outer.Find<Tally>(), nullptr);
    EXPECT_EQ(GameState::Of<Tally>().Count, 0) << "the state below gets a fresh one";
    EXPECT_EQ(outer.Find<NeverUsed>(), nullptr);
}

}  // namespace
