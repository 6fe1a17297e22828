/*
 * Publishes the game world and the game scope's services in slots held by GameState, and takes
 * them back when their owner ends. On teardown each owner first checks that the slot still holds
 * its own entry, by world address or by serial number, so an older owner ending late leaves a
 * newer one's entry in place.
 */
#include "app/game/GameContext.hpp"

namespace Ecs::Game {

namespace {
struct ContextWorld {
    Ecs::World* World = nullptr;
};
}  // namespace

Ecs::World*& GameContext::Static() { return GameState::Of<ContextWorld>().World; }

GameContext::GameContext(const std::vector<std::shared_ptr<Listener>>& listeners) : World(Ecs::World::Create()) {
    Static() = &World;
    try {
        for (const auto& listener : listeners) listener->Subscribe(World);
    } catch (...) {
        // A constructor that throws gets no destructor call, so its work is undone here. The
        // pointer goes first, so that nothing can fetch the world through it during destruction.
        Static() = nullptr;
        Ecs::World::Destroy(World);
        throw;
    }
}

GameContext::~GameContext() {
    // The game scope's state may have ended first.
    if (GameState* state = GameState::TryCurrent())
        if (ContextWorld* published = state->Find<ContextWorld>(); published && published->World == &World)
            published->World = nullptr;
    // Runs even when no slot was found, because this object created the world.
    Ecs::World::Destroy(World);
}

GameDependencies::GameDependencies(
    std::shared_ptr<::Ecs::Game::QuestHub> questHub, std::shared_ptr<const IGameDatabase> database,
    std::shared_ptr<PlayerCharacteristics> characteristics, std::shared_ptr<::Ecs::Game::CharacterAnimation> animation,
    std::shared_ptr<const IconsDatabase> icons, std::shared_ptr<MiningHelper> mining,
    std::shared_ptr<Tolvar::Localization::ILocalization> localization, std::shared_ptr<Tolvar::ITime> time,
    std::shared_ptr<const ::Ecs::Game::GameConstants> gameConstants, Platform::Lifetime* lifetime)
    : _generation(++_latest) {
    Services& published = Published();
    // If a first object takes serial 1 and a second takes 2, the second overwrites the services;
    // disposing the first then finds 2 here and leaves them alone.
    published.Publisher = _generation;
    published.Lifetime = lifetime;
    published.QuestHub = std::move(questHub);
    published.Database = std::move(database);
    published.Characteristics = std::move(characteristics);
    published.CharacterAnimation = std::move(animation);
    published.Icons = std::move(icons);
    published.Mining = std::move(mining);
    published.Localization = std::move(localization);
    published.Time = std::move(time);
    published.GameConstants = std::move(gameConstants);
}

void GameDependencies::Dispose() {
    // The destructor calls Dispose again after an explicit call; the flag turns that second call
    // into a no-op.
    if (!_published) return;
    _published = false;
    // The game scope's state may have ended first, taking the services with it.
    GameState* state = GameState::TryCurrent();
    Services* published = state ? state->Find<Services>() : nullptr;
    if (!published || published->Publisher != _generation) return;
    *published = Services();
}

void GameScope::Run(Platform::Task<> task) {
    if (Platform::Lifetime* lifetime = GameDependencies::Lifetime())
        lifetime->Run(std::move(task));
    else
        task.Forget();
}

// The lifetime is looked up on each call, so a token belongs to the scope published at that
// moment.
Platform::CancellationToken GameScope::Token() {
    Platform::Lifetime* lifetime = GameDependencies::Lifetime();
    return lifetime ? lifetime->Token() : Platform::CancellationToken();
}

}  // namespace Ecs::Game
