#pragma once
// What the game scope registers of the player, and where:
//   RegisterPlayerCharacteristics   the characteristic sheet (itself and trade's IPlayerLevelProvider)
//                                   and its initializer (needs the game database and the game context)
//   RegisterPlayerStart             second of the scene's loaded handlers: right after the scene
//                                   handler, before prewarming and loading the save (needs the pools
//                                   and the game constants)
//   RegisterPlayerControl           fifth game feature, after the game localization (needs the input
//                                   context)
//   RegisterEntityMovement          sixth game feature, right after player control (needs ITime)
//   RegisterLevelUp                 player upgrade then level-up, right after the instance factory (needs
//                                   the stack manipulator, the window context, the game database asset;
//                                   the sound context and the level listeners when there are any)
//   RegisterStructures              structure coordinates then structure points, after the inventory
//                                   creation (needs the game database and the window context)
//   RegisterBuffs                   the premium potion and the timed buffs, last but one and last of the
//                                   game features, and the buff list's timer (needs the game database
//                                   asset, ITime and the sheet); the potion's save part is persistence's

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

void RegisterPlayerCharacteristics(Platform::Di::ContainerBuilder& scope);
void RegisterPlayerStart(Platform::Di::ContainerBuilder& scope);
void RegisterPlayerControl(Platform::Di::ContainerBuilder& scope);
void RegisterEntityMovement(Platform::Di::ContainerBuilder& scope);
void RegisterLevelUp(Platform::Di::ContainerBuilder& scope);
void RegisterStructures(Platform::Di::ContainerBuilder& scope);
void RegisterBuffs(Platform::Di::ContainerBuilder& scope);

}  // namespace Ecs::Game
