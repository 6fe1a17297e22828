#pragma once
// What connects agents and scene scripts to their state machines: every agent entity gets the brain
// its record names as soon as it has an AgentId (the graph loads first; an agent gone by then gets
// none), every scene entity with a ScriptId gets its script's brain once the game scene is ready, the
// animation events collected for an entity in a frame become triggers of its brain, removed
// entities' brains are released, and graphs load through the scriptable cache.

#include <memory>
#include <string>
#include <vector>

#include "app/game/GameReactive.hpp"
#include "fsm/FsmFactory.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/PrefabPools.hpp"
#include "game/world/Prewarm.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Task.hpp"

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

class FsmGameFeature final : public GameReactive<AgentId> {
public:
    FsmGameFeature(std::shared_ptr<::Ecs::Fsm::IFsmFactory> factory,
                   std::shared_ptr<IScriptableObjectProvider> provider, std::shared_ptr<const IGameDatabase> database)
        : _factory(std::move(factory)), _provider(std::move(provider)), _database(std::move(database)) {}

    using GameReactive::Execute;
    void Execute(World& world, Entity entity, AgentId& agentId) override;

    // Awaited by tests; the feature itself does not wait.
    Platform::Task<> CreateFsmAsync(Entity entity, AgentId agentId);

private:
    std::shared_ptr<::Ecs::Fsm::IFsmFactory> _factory;
    std::shared_ptr<IScriptableObjectProvider> _provider;
    std::shared_ptr<const IGameDatabase> _database;
};

// Once the game scene is initialized: each entity with a ScriptId (a scene script, the player) gets the
// brain of the graph of that name, its parent being the entity; entities that get a ScriptId later get
// none. A failed load or build is logged and leaves that entity without a brain.
class CreateScriptFeature final : public IOnGameSceneInitialized {
public:
    CreateScriptFeature(World& game, std::shared_ptr<IScriptableObjectProvider> provider,
                        std::shared_ptr<::Ecs::Fsm::IFsmFactory> factory)
        : _game(game), _provider(std::move(provider)), _factory(std::move(factory)) {
        _scripts.WithAll<ScriptId>();
    }
    void OnGameSceneInitialized() override;
    // Awaited by tests; the hook itself does not wait.
    Platform::Task<Entity> CreateFsmAndRun(Entity entity, ScriptId scriptId);

private:
    World& _game;
    std::shared_ptr<IScriptableObjectProvider> _provider;
    std::shared_ptr<::Ecs::Fsm::IFsmFactory> _factory;
    QueryDescription _scripts;
};

class IAnimationExecuteEventProcessor {
public:
    virtual ~IAnimationExecuteEventProcessor() = default;
    virtual bool Apply(Entity agent) = 0;
    virtual void Process(Entity agent, const std::vector<std::string>& eventsList) = 0;
};

class AgentPassAnimationExecuteEventToStateSystem final : public IGameExecuteFeature {
public:
    explicit AgentPassAnimationExecuteEventToStateSystem(
        std::vector<std::shared_ptr<IAnimationExecuteEventProcessor>> processors);
    void Execute(World& game) override;

private:
    std::vector<std::shared_ptr<IAnimationExecuteEventProcessor>> _processors;
    QueryDescription _execute;
    std::vector<Entity> _scratch;
};

}  // namespace Ecs::Game

// In the brains' namespace: a nested Game::Fsm would hide Ecs::Fsm from everything in Ecs::Game.
namespace Ecs::Fsm {

class PassAnimationEventToFsmTriggersExecuteEventProcessor final : public Game::IAnimationExecuteEventProcessor {
public:
    bool Apply(Entity agent) override;
    void Process(Entity agent, const std::vector<std::string>& eventsList) override;
};

// Graphs load into the scriptable cache under their names.
class GraphPreloader final : public Game::IGraphPreloader {
public:
    Platform::Task<> Load(Game::IScriptableObjectProvider& scriptables, const std::string& name) override;
};

// Tags a served entity's brain Destroyed, for the next tick to release.
class BrainRelease final : public Game::IBrainRelease {
public:
    void MarkDestroyed(const EntityReference& brain) override;
};

// The agents' brain owner (at the state-machine game feature's place in the feature loop) and the
// animation events (at theirs); both need the game data.
void RegisterAgentBrains(Platform::Di::ContainerBuilder& scope);
// The scene scripts' brain owner, the scene-initialized hook right after the quests' start.
void RegisterScripts(Platform::Di::ContainerBuilder& scope);
void RegisterAnimationEvents(Platform::Di::ContainerBuilder& scope);

}  // namespace Ecs::Fsm
