/*
 * Turns an id on an entity into a running state machine and feeds that machine the entity's
 * animation events. Both brain creators note an EntityReference, wait for the graph to load, check
 * the entity again, and then have the factory build the brain. The entity's FsmReference is the
 * shared state: the creators store the brain there, and the event processor reads it to find the
 * trigger list to fill. A load may outlast the entity and the feature, so after the wait the
 * creators use no members.
 */
#include "fsm/AgentBrains.hpp"

#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContext.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void FsmGameFeature::Execute(World&, Entity entity, AgentId& agentId) {
    Ecs::Game::GameScope::Run(CreateFsmAsync(entity, agentId));
}

// The id is taken by value because the component that Execute was given by reference may move or
// vanish during the wait.
Platform::Task<> FsmGameFeature::CreateFsmAsync(Entity entity, AgentId agentId) {
    const Agent& record = _database->GetAgent(agentId);
    World& world = ArchExtensions::GetWorld(entity);
    const EntityReference reference = world.Reference(entity);
    // Copied now, so that nothing after the wait reads the database record.
    const std::string key = record.Fsm.Id;
    // The feature may be gone when the load completes: the flow keeps what it needs.
    const std::shared_ptr<::Ecs::Fsm::IFsmFactory> factory = _factory;
    auto load = _provider->Spawn<Ecs::Fsm::ScriptableGraph>(key);
    // The check for a running brain comes after this wait because two loads for one agent can
    // overlap: the first to finish stores its brain, and the second then finds it and stops.
    std::shared_ptr<Ecs::Fsm::ScriptableGraph> graph = co_await load;
    if (!reference.IsAlive()) co_return;
    if (!graph) throw std::runtime_error("The asset '" + key + "' is not a state-machine graph");
    // An id set again on an agent that already runs its brain makes no second one.
    if (const FsmReference* running = world.TryGet<FsmReference>(entity); running && running->Value.IsAlive())
        co_return;
    const Entity brain = factory->CreateAndRun(graph, reference);
    // CreateAndRun has already run the brain, which may have removed the agent, so it is checked
    // again before the reference is stored.
    if (!reference.IsAlive()) co_return;
    ArchExtensions::Replace<FsmReference>(entity, FsmReference{ArchExtensions::GetWorld(brain).Reference(brain)});
}

CreateScriptFeature::CreateScriptFeature(World& game, std::shared_ptr<IScriptableObjectProvider> provider,
                                         std::shared_ptr<::Ecs::Fsm::IFsmFactory> factory)
    : _game(game), _provider(std::move(provider)), _factory(std::move(factory)) {
    _createScript.WithAll<ScriptId>();
}

void CreateScriptFeature::OnGameSceneInitialized() {
    // The entities are copied out first, since a brain made during ForEach would add components
    // while the query is being walked.
    std::vector<std::pair<Entity, ScriptId>> scripts;
    _game.ForEach<ScriptId>(_createScript, [&](Entity entity, ScriptId& id) { scripts.emplace_back(entity, id); });
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame; captures would be gone with the temporary lambda after the first wait.
    // Each script has its own try, so one failure does not stop the others.
    for (auto& [entity, id] : scripts)
        Ecs::Game::GameScope::Run([](CreateScriptFeature* self, Entity e, ScriptId script) -> Platform::Task<> {
            try {
                co_await self->CreateFsmAndRun(e, script);
            } catch (const std::exception& error) {
                Platform::Log::Error("The script '" + script.value + "' of " + e.ToString() +
                                     " has no brain: " + error.what());
            }
        }(this, entity, std::move(id)));
}

Platform::Task<Entity> CreateScriptFeature::CreateFsmAndRun(Entity entity, ScriptId scriptId) {
    World& world = ArchExtensions::GetWorld(entity);
    const EntityReference reference = world.Reference(entity);
    // The hook may be gone when the load completes: the flow keeps what it needs.
    const std::shared_ptr<::Ecs::Fsm::IFsmFactory> factory = _factory;
    auto load = _provider->Spawn<Ecs::Fsm::ScriptableGraph>(scriptId.value);
    std::shared_ptr<Ecs::Fsm::ScriptableGraph> graph = co_await load;
    // Checked before the entity, unlike in CreateFsmAsync, so a wrong asset is reported even when
    // the entity is gone.
    if (!graph) throw std::runtime_error("The asset '" + scriptId.value + "' is not a state-machine graph");
    if (!reference.IsAlive()) co_return Entity::Null;
    // Create and Run are separate calls so that the id, the parent and the entity's FsmReference
    // are in place before the brain runs.
    const Entity brain = factory->Create(graph, EntityReference::Null);
    World& brains = ArchExtensions::GetWorld(brain);
    brains.Add(brain, scriptId);
    // The script's nodes find their scene object as the brain's parent.
    ArchExtensions::Replace(brain, Parent(reference));
    ArchExtensions::Replace(entity, FsmReference{brains.Reference(brain)});
    factory->Run(brain);
    co_return brain;
}

AgentPassAnimationExecuteEventToStateSystem::AgentPassAnimationExecuteEventToStateSystem(
    std::vector<std::shared_ptr<IAnimationExecuteEventProcessor>> processors)
    : _processors(std::move(processors)) {
    _execute.WithAll<AnimationEventsHandle>();
}

void AgentPassAnimationExecuteEventToStateSystem::Execute(World& game) {
    // Last frame's list may hold agents despawned into their pool since, their events' slot gone.
    _scratch.clear();
    game.GetEntities(_execute, _scratch);
    for (const Entity entity : _scratch) {
        // A processor called for an earlier entity may have removed this one.
        if (!game.IsAlive(entity)) continue;
        const AnimationEventsSlot* slot =
            GameResources::AnimationEvents().TryGet(game.Get<AnimationEventsHandle>(entity));
        if (!slot || !slot->Value || slot->Value->empty()) continue;
        std::vector<std::string>& events = *slot->Value;
        for (const auto& processor : _processors)
            if (processor->Apply(entity)) processor->Process(entity, events);
        // Cleared even when no processor applied, so events that nobody took are dropped and not
        // kept for the next call.
        events.clear();
    }
}

}  // namespace Ecs::Game

namespace Ecs::Fsm {

using Game::FsmReference;

bool PassAnimationEventToFsmTriggersExecuteEventProcessor::Apply(Entity agent) {
    return ArchExtensions::GetWorld(agent).Has<FsmReference>(agent);
}

// Get needs the FsmReference to be there, so Apply must have answered true for this agent.
void PassAnimationEventToFsmTriggersExecuteEventProcessor::Process(Entity agent,
                                                                   const std::vector<std::string>& eventsList) {
    const EntityReference brain = ArchExtensions::GetWorld(agent).Get<FsmReference>(agent).Value;
    // A brain released before its entity hears nothing more.
    if (!brain.IsAlive()) return;
    Ecs::Fsm::TriggerList& triggers = Ecs::Fsm::FsmResources::GetTransitionTriggers(brain.Entity);
    for (const std::string& name : eventsList) triggers.push_back(name);
}

using Platform::Di::Resolver;

// Both parameters are references and name is read again after the wait, so the caller must keep
// them alive until the task ends.
Platform::Task<> GraphPreloader::Load(Game::IScriptableObjectProvider& scriptables, const std::string& name) {
    auto load = scriptables.Spawn<ScriptableGraph>(name);
    std::shared_ptr<ScriptableGraph> graph = co_await load;
    if (!graph) throw std::runtime_error("The asset '" + name + "' is not a state-machine graph");
}

void BrainRelease::MarkDestroyed(const EntityReference& brain) {
    if (!brain.IsAlive()) return;
    World& brains = ArchExtensions::GetWorld(brain.Entity);
    // A second call for the same brain finds the tag and changes nothing.
    if (!brains.Has<Destroyed>(brain.Entity)) brains.Add<Destroyed>(brain.Entity);
}

void RegisterAgentBrains(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<Game::FsmGameFeature>([](Resolver& r) {
            return std::make_shared<Game::FsmGameFeature>(r.Resolve<IFsmFactory>(),
                                                          r.Resolve<Game::IScriptableObjectProvider>(),
                                                          r.Resolve<Game::IGameDatabase>());
        })
        .As<Game::IGameExecuteFeature, Ecs::IContextSubscribeFeature<Game::GameContext>>();
}

void RegisterScriptStart(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<Game::CreateScriptFeature>([](Resolver& r) {
            return std::make_shared<Game::CreateScriptFeature>(
                r.Resolve<Game::GameContext>()->World, r.Resolve<Game::IScriptableObjectProvider>(), r.Resolve<IFsmFactory>());
        })
        .As<Game::IOnGameSceneInitialized>();
}

void RegisterAnimationEvents(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<::Ecs::Fsm::PassAnimationEventToFsmTriggersExecuteEventProcessor>([](Resolver&) {
            return std::make_shared<::Ecs::Fsm::PassAnimationEventToFsmTriggersExecuteEventProcessor>();
        })
        .As<Game::IAnimationExecuteEventProcessor>();
    // ResolveAll gives the system the registered processors, so a new one needs only a
    // registration under the same interface.
    scope
        .Register<Game::AgentPassAnimationExecuteEventToStateSystem>([](Resolver& r) {
            return std::make_shared<Game::AgentPassAnimationExecuteEventToStateSystem>(
                r.ResolveAll<Game::IAnimationExecuteEventProcessor>());
        })
        .As<Game::IGameExecuteFeature>();
}

}  // namespace Ecs::Fsm
