/*
 * Picks the animation speed multiplier of an instrument and throws for an instrument that has
 * none.
 */
#include "game/world/GameConstants.hpp"

#include <string>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

namespace Ecs::Game {

float AnimationSpeedSettings::Get(EInstrumentType type) const {
    switch (type) {
        case EInstrumentType::Axe:
            return Axe;
        case EInstrumentType::Pickaxe:
            return Pickaxe;
        case EInstrumentType::Sword:
            return Sword;
        case EInstrumentType::Bow:
            return Bow;
        default:
            break;
    }
    // Reached only through the default case; the exception carries the value's number, since it
    // may match no named instrument.
    throw Tolvar::Extensions::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}

}  // namespace Ecs::Game
