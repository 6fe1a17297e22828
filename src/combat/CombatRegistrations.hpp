#pragma once
// What the game scope registers of combat, and where (each a game feature at its place in the loop):
//   RegisterEnemyCache           the enemy cache, before the voxel chunk visibility (needs the
//                                characteristic sheet, the game database and ITime)
//   RegisterEnemyPositions       the enemies' places around the player, after the static-resource map
//                                (needs the game constants and ITime)
//   RegisterHealthRegeneration   the player's health regeneration, before the damage feature (needs
//                                the characteristic sheet, the game constants and ITime)
//   RegisterDamage               the damage factory (IDamageFactory) and the damage feature, which also
//                                subscribes once; the HUD's IDamageDrawer and the IOnDeathListeners are
//                                taken when registered, none otherwise
//   RegisterBangs                the bang markers, after the damage feature; they subscribe after it
//                                (needs the object-template pool)
// The combat world and its tick are a scope of their own below the game scope: CombatInstaller, the
// game scene's "CombatInstaller" object (a child of "GameSceneInstaller").

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

void RegisterEnemyCache(Platform::Di::ContainerBuilder& scope);
void RegisterEnemyPositions(Platform::Di::ContainerBuilder& scope);
void RegisterHealthRegeneration(Platform::Di::ContainerBuilder& scope);
void RegisterDamage(Platform::Di::ContainerBuilder& scope);
void RegisterBangs(Platform::Di::ContainerBuilder& scope);

}  // namespace Ecs::Game
