#pragma once
// The format names of the game data documents (docs/formats/game-data.md); each is at version 1.

#include <string_view>

namespace Ecs::Game::GameDataNames {

inline constexpr std::string_view DatabaseFormat = "vv-game-database";
inline constexpr std::string_view ConstantsFormat = "vv-game-constants";
inline constexpr std::string_view IconsFormat = "vv-icons";
inline constexpr std::string_view PrefabsFormat = "vv-game-prefabs";

}  // namespace Ecs::Game::GameDataNames
