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
#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "platform/core/Lifetime.hpp"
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
    // The running game scope's world; nullptr while it has none.
    static Ecs::World*& Static();
};

class IGameDatabase;
class PlayerCharacteristics;
class CharacterAnimation;
class IconsDatabase;
class MiningHelper;
struct GameConstants;

// The services of the game scope for state-machine actions, quest code and other code the container
// does not construct. Constructed (an entry point with an empty initialize step) while the scope is built,
// so every property is set before the first scene-load handler runs; when that scope is disposed it takes
// back what it published, so no reader finds a service of an ended scope. The services' own types belong
// to the subsystems above this one.
class GameDependencies : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    // Qualified names: the properties below are named as their types.
    GameDependencies(std::shared_ptr<::Ecs::Game::QuestHub> questHub, std::shared_ptr<const IGameDatabase> database,
                     std::shared_ptr<PlayerCharacteristics> characteristics,
                     std::shared_ptr<::Ecs::Game::CharacterAnimation> animation,
                     std::shared_ptr<const IconsDatabase> icons, std::shared_ptr<MiningHelper> mining,
                     std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<Tolvar::ITime> time,
                     std::shared_ptr<const ::Ecs::Game::GameConstants> gameConstants,
                     Platform::Lifetime* lifetime = nullptr);
    ~GameDependencies() override { Dispose(); }
    GameDependencies(const GameDependencies&) = delete;
    GameDependencies& operator=(const GameDependencies&) = delete;

    void Initialize() override {}
    void Dispose() override;

    static std::shared_ptr<::Ecs::Game::QuestHub>& QuestHub() { return Published().QuestHub; }
    static std::shared_ptr<const IGameDatabase>& Database() { return Published().Database; }
    static std::shared_ptr<PlayerCharacteristics>& Characteristics() { return Published().Characteristics; }
    static std::shared_ptr<::Ecs::Game::CharacterAnimation>& CharacterAnimation() {
        return Published().CharacterAnimation;
    }
    static std::shared_ptr<const IconsDatabase>& Icons() { return Published().Icons; }
    static std::shared_ptr<MiningHelper>& Mining() { return Published().Mining; }
    static std::shared_ptr<Tolvar::Localization::ILocalization>& Localization() { return Published().Localization; }
    static std::shared_ptr<Tolvar::ITime>& Time() { return Published().Time; }
    static std::shared_ptr<const ::Ecs::Game::GameConstants>& GameConstants() { return Published().GameConstants; }
    // The game scope's lifetime (GameScope runs work in it).
    static Platform::Lifetime*& Lifetime() { return Published().Lifetime; }

private:
    struct Services {
        std::shared_ptr<::Ecs::Game::QuestHub> QuestHub;
        std::shared_ptr<const IGameDatabase> Database;
        std::shared_ptr<PlayerCharacteristics> Characteristics;
        std::shared_ptr<::Ecs::Game::CharacterAnimation> CharacterAnimation;
        std::shared_ptr<const IconsDatabase> Icons;
        std::shared_ptr<MiningHelper> Mining;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        std::shared_ptr<Tolvar::ITime> Time;
        std::shared_ptr<const ::Ecs::Game::GameConstants> GameConstants;
        Platform::Lifetime* Lifetime = nullptr;
        // The dependencies object that published them last.
        int Publisher = 0;
    };
    static Services& Published() { return GameState::Of<Services>(); }

    // A scope built after this one has published its own services; this one leaves them alone.
    // Process-wide: a serial, so no two dependencies objects of a run share a number.
    static inline int _latest = 0;
    int _generation = 0;
    bool _published = true;
};

// Work started on behalf of the running game scope that outlasts the call starting it: tasks that wait
// frames, waits that take a token, callbacks handed to services of the project scope. Ending the scope
// ends them (Platform::Lifetime): a waiting task is destroyed where it waits, a token's waits end, a
// guarded callback does nothing. With no game scope running (a service tested alone) a task runs
// forgotten and a callback unguarded.
struct GameScope {
    static void Run(Platform::Task<> task);
    // A task with a result: the result is dropped.
    template <class T>
    static void Run(Platform::Task<T> task) {
        Run(Discard(std::move(task)));
    }
    static Platform::CancellationToken Token();
    template <class F>
    static auto Guard(F callback) {
        Platform::Lifetime* lifetime = GameDependencies::Lifetime();
        return [bound = lifetime != nullptr, alive = lifetime ? lifetime->Alive() : std::weak_ptr<const bool>(),
                callback = std::move(callback)](auto&&... args) {
            if (bound && alive.expired()) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    template <class T>
    static Platform::Task<> Discard(Platform::Task<T> task) {
        co_await task;
    }
};

}  // namespace Ecs::Game
