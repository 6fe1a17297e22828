#pragma once
// The weapon holder on the player's model: one object per instrument, each with one child per model
// grade. Showing an instrument hides the previously shown one and activates only the chosen child.

#include <array>
#include <string>

#include "game/world/GameEnums.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class ComponentRegistry;
class GameObject;
}  // namespace Platform

namespace Ecs::Game {

class PlayerWeaponsBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "PlayerWeaponsBehaviour"; }

    // None hides the shown model; another instrument shows its object with only child `index` active
    // (an index past its children shows none of them); a value outside None..Bow fails with
    // ArgumentOutOfRangeException ("type").
    void Set(EInstrumentType type, int index);
    EInstrumentType Shown() const { return _shown; }
    void RemapClonedReferences(const CloneMap& map) override;

    // By instrument value (Axe 1 ... Bow 5); slot 0 is unused.
    std::array<Platform::Weak<Platform::GameObject>, 6> Objects;

private:
    EInstrumentType _shown = EInstrumentType::None;
};

// "PlayerWeaponsBehaviour": fields "axe", "pickaxe", "shovel", "sword", "bow" name objects by id.
void RegisterPlayerWeaponsComponent(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
