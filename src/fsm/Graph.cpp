/*
 * Gives the text forms of state kinds, connection ends and timing components, and builds the menu
 * path of a node type.
 */
#include "fsm/Graph.hpp"

#include <fmt/format.h>

#include "fsm/FsmComponents.hpp"

namespace Ecs::Fsm {

std::string FsmState::ToString() const {
    switch (Id) {
        case -100:
            return "End";
        case -10:
            return "Start";
        case -1:
            return "Any";
        case 1:
            return "Idle";
        case 2:
            return "Log";
        case 3:
            return "RunFsm";
        case 4:
            return "Actions";
        default:
            // An id without a case above shows its number, so 5 gives "FsmState[5]".
            return fmt::format("FsmState[{}]", Id);
    }
}

std::string NodeAttribute::GetCategory() const {
    std::string path = Categories;
    for (char& c : path)
        if (c == '\\') c = '/';
    // Blank text must leave here, as back and front below need at least one character.
    if (path.find_first_not_of(" \t\n\r\f\v") == std::string::npos) return "/";
    if (path.back() != '/') path += '/';
    // The slash at the end is already there: "AI\Move" became "AI/Move", then "AI/Move/", and now
    // becomes "/AI/Move/".
    if (path.front() != '/') path.insert(path.begin(), '/');
    return path;
}

std::string ConnectionId::ToString() const { return fmt::format("#{}.{}", Node, Port); }

std::string TransitionChangedAt::ToString() const { return fmt::format("TransitionChangedAt[{:.2f}]", Timestamp); }
std::string StartTimestamp::ToString() const { return fmt::format("StartTimestamp[{:.2f}]", Timestamp); }
std::string StateCooldown::ToString() const { return fmt::format("StateCooldown[{}]", Value); }

}  // namespace Ecs::Fsm
