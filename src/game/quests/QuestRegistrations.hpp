#pragma once
// The quest and tutorial node types graph documents may name, and the quest services of the game
// scope.

#include "fsm/GraphDocument.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

// Adds every quest and tutorial node, action, condition and value type under its own name.
void RegisterQuestNodes(Fsm::NodeTypeRegistry& registry);

// The quest hub (published for graph nodes), its start hook and the end-of-quest state. Also adds
// the quest nodes to the global registry graph documents are read with. `save` asks for a save.
void RegisterQuests(Platform::Di::ContainerBuilder& builder);
}  // namespace Ecs::Game
