/*
 * Makes and destroys the parts of a game scope's state, and keeps the linked stack of installers
 * whose top decides which state is current.
 */
#include "app/game/GameState.hpp"

#include <stdexcept>

namespace Ecs::Game {

constinit GameState GameState::_none;

GameState::~GameState() {
    for (auto it = _made.rbegin(); it != _made.rend(); ++it) it->Destroy(it->Part);
}

std::size_t GameState::NextIndex() {
    static std::size_t next = 1;
    if (next > MaxParts) throw std::logic_error("More game state parts than GameState::MaxParts");
    return next++;
}

void GameState::NoneInstalled() { throw std::logic_error("No game state is current: no game scope is running"); }

void* GameState::Make(std::size_t index, void* (*create)(), void (*destroy)(void*)) {
    if (this == &_none) NoneInstalled();
    // Reserving first lets a failed allocation surface before the part exists.
    _made.reserve(_made.size() + 1);
    void* part = create();
    // Recorded after create returns, so a part that makes another in its constructor is destroyed
    // before that other.
    _made.push_back({part, destroy});
    _byIndex[index] = part;
    return part;
}

CurrentGameState::CurrentGameState(GameState& state) : _state(state), _below(_top) {
    _top = this;
    GameState::_current = &state;
}

CurrentGameState::~CurrentGameState() {
    if (_top == this) {
        _top = _below;
    } else {
        // With A, B, C stacked, ending B links C to A and C stays current.
        for (CurrentGameState* above = _top; above; above = above->_below)
            if (above->_below == this) above->_below = _below;
    }
    GameState::_current = _top ? &_top->_state : &GameState::_none;
}

}  // namespace Ecs::Game
