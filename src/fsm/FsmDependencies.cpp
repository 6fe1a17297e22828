/*
 * Publishes the services graph nodes use in the current game scope's state, and withdraws them
 * when their publisher goes. The constructor fills the shared record and `Dispose` empties it,
 * with `Owner` telling whose record it is.
 */
#include "fsm/FsmDependencies.hpp"

#include <stdexcept>

#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"

namespace Ecs::Fsm {

FsmDependencies::FsmDependencies(std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                 std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                                 std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                 std::shared_ptr<const Tolvar::ITime> time,
                                 std::shared_ptr<const Game::IGameDatabase> database,
                                 std::shared_ptr<Game::PlayerCharacteristics> characteristics) {
    Services& published = Published();
    // Thrown before the assignment, so the earlier publisher's services stay in place.
    if (published.Owner) throw std::logic_error("The state-machine services are already published by another scope");
    published = {std::move(statistics),
                 std::move(stackManipulator),
                 std::move(analytics),
                 std::move(time),
                 std::move(database),
                 std::move(characteristics),
                 this};
}

FsmDependencies::~FsmDependencies() { Dispose(); }

void FsmDependencies::Dispose() {
    // The game scope's state may have ended first, taking the services with it.
    Game::GameState* state = Game::GameState::TryCurrent();
    Services* published = state ? state->Find<Services>() : nullptr;
    // Assigning an empty record drops the shared pointers and the owner together, so a second
    // `Dispose` finds no match and does nothing.
    if (published && published->Owner == this) *published = Services();
}

}  // namespace Ecs::Fsm
