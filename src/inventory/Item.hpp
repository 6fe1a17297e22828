// The authored record of one item, filled from the game database.
#pragma once

#include <cstdint>

#include "foundation/identifier/ItemId.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "inventory/EGrade.hpp"
#include "inventory/EItemType.hpp"

namespace Tolvar::Hoardwell {

struct Item {
    ItemId Id{};
    // Played when a pick-up of this item reaches the player.
    Identifier::SoundEventId SoundId{};
    EItemType Type{};
    EGrade Grade{};
    // 0: unlimited (any quantity fits one cell); 1: one unit per cell, never added to an occupied cell;
    // n > 1: at most n units per cell plus that cell's AdditionalStackSize.
    std::int32_t StackSize = 0;
    // Pick-ups of such items ride in the player's bag; the others go straight into the base storage.
    bool CanBeDropped = false;
    // The storage window lists only such items.
    bool IsVisible = false;
    // A pick-up of such an item is announced with its name and icon.
    bool IsImportant = false;
    // Weight of one unit.
    float Weight = 0.0f;

    // The stack arithmetic reads StackSize itself and uses none of these three.
    bool IsMergeable() const { return false; }
    bool IsStackable() const { return StackSize != 1; }
    bool IsInfinite() const { return StackSize == 0; }
};

}  // namespace Tolvar::Hoardwell
