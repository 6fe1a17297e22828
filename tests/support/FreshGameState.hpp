#pragma once
// Every test of a game library runs in a fresh game state of its own (FreshGameStateListener.cpp adds
// one per test to each such test program): what a test fills ends with it, so no test resets by hand.
// A test that needs a second fresh state inside itself (the end of one game scope, the start of
// another) holds a FreshGameState; the test's own comes back when it goes.

#include "app/game/GameState.hpp"

using FreshGameState = Ecs::Game::GameStateScope;
