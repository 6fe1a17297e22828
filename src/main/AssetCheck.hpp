#pragma once
// Every asset the game can ask for, read before the game starts as the game would read it, so a
// broken one stops the start (and `--check-data` lists it) instead of failing in the middle of play:
// - each template and view of the catalog built in a scratch scene, with the templates it names;
// - each state-machine graph read with the game's nodes and built into a brain;
// - each voxel model a template names read against the voxel world's blocks;
// - each sound clip decoded;
// - each name the game data and the program use for a template or a graph (agents' and quests'
//   graphs, structure levels, spawned children, the player and its camera) found in the
//   object-template list, at an address of the catalog of the right kind.
// One line per problem, naming the file (or the record) it is in. The game data's identifier
// factories must live while it runs: templates name items, blocks and texts by id.

#include <string>
#include <vector>

#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Ecs::Game {
struct GameData;
}

namespace Tolvar::Composition {

std::vector<std::string> CheckShippedAssets(const Platform::Files::ResourceStore& store,
                                            const Platform::Assets::AssetCatalog& catalog,
                                            const Ecs::Game::GameData& game);

}  // namespace Tolvar::Composition
