#pragma once
// What the game scope registers of the game world. The game features interleave with other
// subsystems', so each has its own call; the game scope makes them in this order:
//   RegisterGameSceneHandler        first of the scene's loaded handlers (before player start,
//                                   prewarming and loading the save)
//   RegisterTriggerInitialization   game features: right after the user-interface input
//   RegisterGameLocalization        fourth game feature, after trigger initialization; also a
//                                   language listener (after the localization data provider)
//   RegisterSignalObjects           after the enemy-position feature, before static-resource health
//   RegisterInventoryCreation       after the level-up features, before the state-machine feature
//   RegisterNotEnoughCurrencyPopUp  the "NotEnoughResources" pop-up as the shop opens it (a window
//                                   request of the input world)
//   RegisterInventoryShop           the shop singleton (needs IStackManipulator and a presenter of
//                                   the "NotEnoughResources" pop-up)
// RegisterGameWorldFeatures makes the game world's own ones in that relative order.

#include <functional>

#include "app/ecs/EcsTypes.hpp"

namespace Platform::Di {
class ContainerBuilder;
class Resolver;
}  // namespace Platform::Di

namespace Ecs::Game {

// `game` is the game entity world (the game context's world); it must outlive the scope.
void RegisterGameSceneHandler(Platform::Di::ContainerBuilder& scope, World& game);
// For a scope that makes the game world itself: `game` finds it when the handler is first resolved
// (the game context's world).
using GameWorldOf = std::function<World&(Platform::Di::Resolver&)>;
void RegisterGameSceneHandler(Platform::Di::ContainerBuilder& scope, GameWorldOf game);
void RegisterTriggerInitialization(Platform::Di::ContainerBuilder& scope);
void RegisterGameLocalization(Platform::Di::ContainerBuilder& scope);
void RegisterSignalObjects(Platform::Di::ContainerBuilder& scope);
void RegisterInventoryCreation(Platform::Di::ContainerBuilder& scope);
void RegisterNotEnoughCurrencyPopUp(Platform::Di::ContainerBuilder& scope);
void RegisterInventoryShop(Platform::Di::ContainerBuilder& scope);

void RegisterGameWorldFeatures(Platform::Di::ContainerBuilder& scope, World& game);
void RegisterGameWorldFeatures(Platform::Di::ContainerBuilder& scope, GameWorldOf game);

}  // namespace Ecs::Game
