#pragma once
// Flags shared by game features and the HUD for the life of a game scope: the visible HUD buttons,
// and whether a pick-up did not fit into the bag (with a latch that lasts until the items go).
// They are the game scope's (GameState), so a reloaded game scene shows what its own save and
// tutorial say.

#include "app/game/EHudButtons.hpp"
#include "app/game/GameState.hpp"

namespace Tolvar {

struct UiButtons {
    static EHudButtons& Visible() { return Flags().Visible; }
    static bool& TooMuchToHandleDispose() { return Flags().TooMuchToHandleDispose; }

    static bool TooMuchToHandle() { return Flags().TooMuchToHandle; }
    // Setting true also latches TooMuchToHandleDispose; setting false never clears the latch.
    static void TooMuchToHandle(bool value) {
        Flags().TooMuchToHandle = value;
        TooMuchToHandleDispose() = TooMuchToHandleDispose() || value;
    }

private:
    struct State {
        EHudButtons Visible = EHudButtons::None;
        bool TooMuchToHandleDispose = false;
        bool TooMuchToHandle = false;
    };
    static State& Flags() { return Ecs::Game::GameState::Of<State>(); }
};

}  // namespace Tolvar
