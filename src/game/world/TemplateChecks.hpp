// The checks of what templates and scenes name beyond their own document: the voxel models of their
// mesh renderers and the animation clips of their animators' states, every state playing one, its events
// on keys of its clip.
#pragma once

#include <string>
#include <vector>

namespace Platform::Files {
class ResourceStore;
}
namespace Platform::Assets {
class AssetCatalog;
}

namespace Ecs::Game {

// One line per problem, naming the document, the object (its path of names) and what it lacks; also a
// line when the store's model or clip file cannot be read. Empty when every name resolves.
std::vector<std::string> CheckTemplateAssets(const Platform::Files::ResourceStore& store,
                                             const Platform::Assets::AssetCatalog& catalog);

}  // namespace Ecs::Game
