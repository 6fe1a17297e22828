#pragma once
// The HUD's sink for picked-up items: pick-up movement reports every item that reaches the player.

#include "game/world/Bag.hpp"

namespace Ecs::Game {

class ILootDrawer {
public:
    virtual ~ILootDrawer() = default;
    // Once per picked-up item; may be called at any point of the frame.
    virtual void Draw(const BagItem& value) = 0;
};

}  // namespace Ecs::Game
