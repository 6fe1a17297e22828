#pragma once
// The game entity world's owner for the life of the game scope, and the static access point of the
// game scope's services for code the container does not construct.
//
// GameContext publishes its world in `Static` and then subscribes every context listener with it,
// in list order; a throwing listener ends the construction (the rest are not subscribed). When the
// context goes, `Static` is cleared and the world destroyed, so no reader holds a dead world.
// GameDependencies keeps the services of the latest game scope until that scope disposes it.

#include <memory>
#include <vector>

#include "app/ecs/IContextSubscribeFeature.hpp"
#include "app/game/GameConstants.hpp"
#include "app/game/ITime.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Tolvar::Localization {
class ILocalization;
}

namespace Ecs::Game {

class QuestHub;

class GameContext {
public:
    using Listener = IContextSubscribeFeature<GameContext>;

    explicit GameContext(const std::vector<std::shared_ptr<Listener>>& listeners);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    Ecs::World& World;
    static inline Ecs::World* Static = nullptr;
};

class GameDependencies : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    GameDependencies(std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<Tolvar::ITime> time, std::shared_ptr<const Tolvar::GameConstants> gameConstants);
    ~GameDependencies() override { Dispose(); }

    void Initialize() override {}
    void Dispose() override;

    static inline std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
    static inline std::shared_ptr<Tolvar::ITime> Time;
    static inline std::shared_ptr<const Tolvar::GameConstants> GameConstants;
    // Published by the quest hub of the running game scope, which takes it back when it goes.
    static inline class QuestHub* QuestHub = nullptr;

private:
    bool _published = true;
};

}  // namespace Ecs::Game
