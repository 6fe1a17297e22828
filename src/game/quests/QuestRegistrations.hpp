#pragma once
// The quest and tutorial node types graph documents may name, and the quest services of the game
// scope:
// - RegisterQuestHub (with the game world's services): the hub, published for graph nodes, with the
//   quest listeners of the scope; it also adds the quest nodes to the global node registry;
// - RegisterQuestStart (among the scene-initialized hooks, after the clock): starts the quest givers'
//   quests;
// - RegisterEndQuestState (right before the state-machine runtime): the end-of-quest state.

#include <functional>

#include "fsm/GraphDocument.hpp"
#include "game/quests/QuestHub.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

// Adds every quest and tutorial node, action, condition and value type under its own name.
void RegisterQuestNodes(Fsm::NodeTypeRegistry& registry);

// How the hub asks for a save; the save service sits above the quests.
using SaveRequestOf = std::function<QuestHub::SaveRequest(Platform::Di::Resolver&)>;

void RegisterQuestHub(Platform::Di::ContainerBuilder& builder, SaveRequestOf save);
void RegisterQuestStart(Platform::Di::ContainerBuilder& builder);
void RegisterEndQuestState(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game
