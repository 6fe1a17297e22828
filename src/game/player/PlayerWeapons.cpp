/*
 * Shows one instrument model at a time on the player. Set hides the object of the last shown type,
 * records the new type and activates one child of the new object. The objects sit in an array
 * indexed by instrument value, filled from a document by the registered reader and redirected to
 * the copies when the holder is cloned.
 */
#include "game/player/PlayerWeapons.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Errors.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

void PlayerWeaponsBehaviour::Set(EInstrumentType type, int index) {
    const int value = static_cast<int>(type);
    // Checked before anything changes, so a bad value leaves the current model showing and cannot
    // index outside the array.
    if (value < 0 || value > static_cast<int>(EInstrumentType::Bow))
        throw Platform::ArgumentOutOfRangeException("type", std::to_string(value));
    if (Platform::GameObject* previous = Objects[static_cast<std::size_t>(_shown)].Get()) previous->SetActive(false);
    _shown = type;
    if (type == EInstrumentType::None) return;
    Platform::GameObject* object = Objects[static_cast<std::size_t>(value)].Get();
    // An empty slot shows nothing, yet _shown already holds the new type.
    if (object == nullptr) return;
    Platform::Transform& t = object->GetTransform();
    // The children are switched while the object is still hidden, so the previous grade does not
    // appear for a moment.
    for (int i = 0; i < t.GetChildCount(); ++i) t.GetChild(i).GetGameObject().SetActive(i == index);
    object->SetActive(true);
}

void PlayerWeaponsBehaviour::RemapClonedReferences(const CloneMap& map) {
    // A reference the map has no copy for keeps pointing at the original.
    for (auto& reference : Objects)
        if (Platform::GameObject* original = reference.Get())
            if (auto* copy = dynamic_cast<Platform::GameObject*>(map(original)))
                reference = Platform::Weak<Platform::GameObject>::From(copy);
}

void RegisterPlayerWeaponsComponent(Platform::ComponentRegistry& registry) {
    registry.Register<PlayerWeaponsBehaviour>(
        "PlayerWeaponsBehaviour", [](PlayerWeaponsBehaviour& b, const Platform::Json& f, Platform::DocumentContext& c) {
            static constexpr const char* names[] = {"axe", "pickaxe", "shovel", "sword", "bow"};
            // The names follow the enum's order: "axe" at 0 goes to slot 1, "bow" at 4 to slot 5.
            for (std::size_t i = 0; i < 5; ++i) Platform::Fields::ReadObject(f, names[i], b.Objects[i + 1], c);
        });
}

}  // namespace Ecs::Game
