#pragma once
// What the project scope registers of the game data, once it was read at start (ReadGameData).

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

struct GameData;

// Registers, in this order: the identifier factories (kept alive by the scope), the game database as
// itself, IGameDatabase, IIdDatabase and the inventory's IItemsDatabase; the constants as themselves
// and as the shell's Tolvar::GameConstants; the icons as themselves and IIconsDatabase; the template
// table. Takes the data over.
void RegisterGameData(Platform::Di::ContainerBuilder& builder, GameData&& data);

}  // namespace Ecs::Game
