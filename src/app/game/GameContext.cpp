#include "app/game/GameContext.hpp"

namespace Ecs::Game {

GameContext::GameContext(const std::vector<std::shared_ptr<Listener>>& listeners) : World(Ecs::World::Create()) {
    Static = &World;
    try {
        for (const auto& listener : listeners) listener->Subscribe(World);
    } catch (...) {
        Static = nullptr;
        Ecs::World::Destroy(World);
        throw;
    }
}

GameContext::~GameContext() {
    if (Static == &World) Static = nullptr;
    Ecs::World::Destroy(World);
}

GameDependencies::GameDependencies(
    std::shared_ptr<::Ecs::Game::QuestHub> questHub, std::shared_ptr<const IGameDatabase> database,
    std::shared_ptr<PlayerCharacteristics> characteristics, std::shared_ptr<::Ecs::Game::CharacterAnimation> animation,
    std::shared_ptr<const IconsDatabase> icons, std::shared_ptr<MiningHelper> mining,
    std::shared_ptr<Tolvar::Localization::ILocalization> localization, std::shared_ptr<Tolvar::ITime> time,
    std::shared_ptr<const ::Ecs::Game::GameConstants> gameConstants, Platform::Lifetime* lifetime)
    : _generation(++_latest) {
    Lifetime = lifetime;
    QuestHub = std::move(questHub);
    Database = std::move(database);
    Characteristics = std::move(characteristics);
    CharacterAnimation = std::move(animation);
    Icons = std::move(icons);
    Mining = std::move(mining);
    Localization = std::move(localization);
    Time = std::move(time);
    GameConstants = std::move(gameConstants);
}

void GameDependencies::Dispose() {
    if (!_published) return;
    _published = false;
    if (_generation != _latest) return;
    QuestHub.reset();
    Database.reset();
    Characteristics.reset();
    CharacterAnimation.reset();
    Icons.reset();
    Mining.reset();
    Localization.reset();
    Time.reset();
    GameConstants.reset();
    Lifetime = nullptr;
}

void GameScope::Run(Platform::Task<> task) {
    if (GameDependencies::Lifetime)
        GameDependencies::Lifetime->Run(std::move(task));
    else
        task.Forget();
}

Platform::CancellationToken GameScope::Token() {
    return GameDependencies::Lifetime ? GameDependencies::Lifetime->Token() : Platform::CancellationToken();
}

}  // namespace Ecs::Game
