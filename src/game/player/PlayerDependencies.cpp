/*
 * Publishes the scope's shared objects through static members on construction and releases them on
 * Dispose, which the destructor also calls.
 */
#include "game/player/PlayerDependencies.hpp"

namespace Ecs::Game {

PlayerDependencies::PlayerDependencies(std::shared_ptr<const IGameDatabase> database,
                                       std::shared_ptr<PlayerCharacteristics> characteristics,
                                       std::shared_ptr<MiningHelper> mining,
                                       std::shared_ptr<const CharacterAnimation> animation) {
    Database = std::move(database);
    Characteristics = std::move(characteristics);
    Mining = std::move(mining);
    Animation = std::move(animation);
}

void PlayerDependencies::Dispose() {
    // Makes a repeated call harmless: an instance already disposed cannot, when destroyed later,
    // clear what a newer one has published.
    if (!_published) return;
    _published = false;
    Database.reset();
    Characteristics.reset();
    Mining.reset();
    Animation.reset();
}

}  // namespace Ecs::Game
