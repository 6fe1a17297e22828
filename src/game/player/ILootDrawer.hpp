#pragma once
// The HUD's loot labels, as the pickups that reach the player see them.

#include "game/world/Bag.hpp"

namespace Ecs::Game {

class ILootDrawer {
public:
    virtual ~ILootDrawer() = default;
    // Queues one label (item and quantity) for display.
    virtual void Draw(const BagItem& item) = 0;
};

// Draws nothing: stands in while no HUD registers its loot labels.
class NoLootLabels final : public ILootDrawer {
public:
    void Draw(const BagItem&) override {}
};

}  // namespace Ecs::Game
