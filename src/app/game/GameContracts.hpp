#pragma once
// How services join the start of the game scene and its frame:
// - IContextSubscribeFeature<GameContext> (app/Ecs): hears the game world from its creation;
// - IOnGameSceneLoaded: scene-load handlers, awaited one after another, each moving its slice of
//   the loading bar through LoadSceneProgress and ending with a report of 1;
// - IOnGameSceneInitialized: hooks, called once, synchronously, after all handlers completed;
// - IGameExecuteFeature: one step per frame over the game world once the scene is initialized;
// - IGameSubscribeFeature: subscribes to game-world events once, when the scene is initialized.
// Every list runs in registration order.

#include <span>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/LoadSceneProgress.hpp"
#include "platform/core/Task.hpp"

namespace Platform {
class GameObject;
}

namespace Ecs::Game {

class GameContext;

class IOnGameSceneLoaded {
public:
    virtual ~IOnGameSceneLoaded() = default;
    // roots: the content scene's root scene objects (not owned).
    virtual Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& loadSceneProgress,
                                               std::span<Platform::GameObject* const> roots) = 0;
};

class IOnGameSceneInitialized {
public:
    virtual ~IOnGameSceneInitialized() = default;
    virtual void OnGameSceneInitialized() = 0;
};

class IGameExecuteFeature {
public:
    virtual ~IGameExecuteFeature() = default;
    virtual void Execute(World& game) = 0;
};

class IGameSubscribeFeature {
public:
    virtual ~IGameSubscribeFeature() = default;
    virtual void Subscribe(World& game) = 0;
};

}  // namespace Ecs::Game
