#pragma once
// What the scopes register of the game data, once it was read at start (ReadGameData).

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

struct GameData;

// The project scope's part, in this order: the identifier factories (kept alive by the scope), the
// game database as itself, IGameDatabase, IIdDatabase and the inventory's IItemsDatabase, and the
// constants as themselves and as the shell's Tolvar::GameConstants. Takes those parts of the data.
void RegisterGameData(Platform::Di::ContainerBuilder& project, GameData& data);

// The game scope's part: the icons as IIconsDatabase and themselves, then the template table. Takes
// those parts of the data.
void RegisterGameSceneData(Platform::Di::ContainerBuilder& game, GameData& data);

}  // namespace Ecs::Game
