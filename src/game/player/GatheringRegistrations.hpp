#pragma once
// What the game scope registers of gathering, and where in the feature loop:
//   RegisterPickUpMovement      right after the instance factory, before the player upgrade (needs the
//                               pools, the stack manipulator and the sheet; the HUD's loot labels and
//                               trade's currency analytics when registered)
//   RegisterDisposalPoints      after the inventory creation, before the structure coordinates; `save`
//                               gives the save request of the scope
//   RegisterMining              right after the damage feature (needs the particles context; the sound
//                               context and the mining analytics when registered); MiningHelper is also
//                               there for other drops
//   RegisterCatchableVisibility right after the enemy cache (needs the camera geometry)
//   RegisterStaticResourceCache right after the static-resource map (needs the sheet)
//   RegisterStaticResourceHealth after the enemy positions and signal objects, before the health
//                               regeneration; it also listens to the game world
//   RegisterCompass             right after the bangs, before the save feature (the icons database
//                               when registered)
//   RegisterStepSounds          right after the entity movement, before the spawners (the sound
//                               context when registered); also the characters' strike animation
// RegisterGatheringComponents adds the compass arrow and the trees' and leaves' stage animations to the
// document component types.

#include <functional>

namespace Platform {
class ComponentRegistry;
}
namespace Platform::Di {
class ContainerBuilder;
class Resolver;
}  // namespace Platform::Di

namespace Ecs::Game {

using SaveRequestOf = std::function<std::function<void(bool)>(Platform::Di::Resolver&)>;

void RegisterPickUpMovement(Platform::Di::ContainerBuilder& scope);
void RegisterDisposalPoints(Platform::Di::ContainerBuilder& scope, SaveRequestOf save);
void RegisterMining(Platform::Di::ContainerBuilder& scope);
void RegisterCatchableVisibility(Platform::Di::ContainerBuilder& scope);
void RegisterStaticResourceCache(Platform::Di::ContainerBuilder& scope);
void RegisterStaticResourceHealth(Platform::Di::ContainerBuilder& scope);
void RegisterCompass(Platform::Di::ContainerBuilder& scope);
void RegisterStepSounds(Platform::Di::ContainerBuilder& scope);
void RegisterGatheringComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
