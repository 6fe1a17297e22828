#pragma once
// Static access, for state-machine nodes built without arguments, to the game scope's game database,
// the player's characteristic sheet, the maker of drops and the characters' strike animation. Filled when the game scope builds this
// entry point and emptied when the scope ends, so nothing outlives the scope's objects.

#include <memory>

#include "game/player/Mining.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Game {

class CharacterAnimation;

class PlayerDependencies final : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    PlayerDependencies(std::shared_ptr<const IGameDatabase> database,
                       std::shared_ptr<PlayerCharacteristics> characteristics, std::shared_ptr<MiningHelper> mining,
                       std::shared_ptr<const CharacterAnimation> animation = nullptr);
    ~PlayerDependencies() override { Dispose(); }
    PlayerDependencies(const PlayerDependencies&) = delete;
    PlayerDependencies& operator=(const PlayerDependencies&) = delete;

    void Initialize() override {}
    void Dispose() override;

    static inline std::shared_ptr<const IGameDatabase> Database;
    static inline std::shared_ptr<PlayerCharacteristics> Characteristics;
    static inline std::shared_ptr<MiningHelper> Mining;
    static inline std::shared_ptr<const CharacterAnimation> Animation;

private:
    bool _published = true;
};

}  // namespace Ecs::Game
