#pragma once
// The data check of the shipped state-machine graphs: every graph the template table names reads
// with the node types the game registers, references only variables it declares, and finds by tag
// only entities some scene tags.

#include <string>
#include <vector>

namespace Platform::Files {
class ResourceStore;
}
namespace Ecs::Fsm {
class NodeTypeRegistry;
}

namespace Tolvar::Composition {

// The node types the game's graphs may name beyond the reader's own: the quests', the HUD's and combat's.
void RegisterGameNodes(Ecs::Fsm::NodeTypeRegistry& registry);

// One line per problem; empty when the graphs are sound. Registers the game's node types first.
std::vector<std::string> CheckShippedGraphs(const Platform::Files::ResourceStore& store);
std::vector<std::string> CheckShippedGraphs();

}  // namespace Tolvar::Composition
