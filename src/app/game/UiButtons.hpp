#pragma once
// Flags shared by game features and the HUD for the life of a game scope: the visible HUD buttons,
// and whether a pick-up did not fit into the bag (with a latch that lasts until the items go).

#include "app/game/EHudButtons.hpp"

namespace Tolvar {

struct UiButtons {
    static inline EHudButtons Visible = EHudButtons::None;
    static inline bool TooMuchToHandleDispose = false;

    static bool TooMuchToHandle() { return _tooMuchToHandle; }
    // Setting true also latches TooMuchToHandleDispose; setting false never clears the latch.
    static void TooMuchToHandle(bool value) {
        _tooMuchToHandle = value;
        TooMuchToHandleDispose = TooMuchToHandleDispose || value;
    }
    // As at the first start: a reloaded game scene shows what its own save and tutorial say.
    static void Reset() {
        Visible = EHudButtons::None;
        TooMuchToHandleDispose = false;
        _tooMuchToHandle = false;
    }

private:
    static inline bool _tooMuchToHandle = false;
};

}  // namespace Tolvar
