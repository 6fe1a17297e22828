#pragma once
// Hears the quest hub: QuestStart after a new quest was created and started (not when a saved quest is
// restored), QuestComplete after its rewards went to the base storage and it moved to the completed
// list. Listeners are told in registration order.

#include "game/world/QuestData.hpp"

namespace Ecs::Game {

class IOnQuestChangeStateListener {
public:
    virtual ~IOnQuestChangeStateListener() = default;
    virtual void QuestComplete(const Quest& quest) = 0;
    virtual void QuestStart(const Quest& quest) = 0;
};

}  // namespace Ecs::Game
