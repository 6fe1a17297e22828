#pragma once
// What the game scope registers of the object-template pools and the world's effects, and where:
//   RegisterObjectTemplatePools      the name table, prefab pool, parent, instance pool and scriptable
//                                    cache, in that order (needs GamePrefabs and the AssetSystem)
//   RegisterPrewarm                  third of the scene's loaded handlers: after the scene handler and
//                                    player start, before loading the save (needs the pools, GamePrefabs,
//                                    the audio SoundClipProvider; an IWindowPreloader, made by
//                                    RegisterWindowPreloader<C, A> (WindowPreloading.hpp) once the window
//                                    stack is installed, and an IGraphPreloader from the state machines;
//                                    without them windows and graphs are skipped with a warning)
//   RegisterInstanceFactory          game feature right after the spawner feature (every registered
//                                    ISpawnerPostFactory in order; an IBrainRelease when registered)
//   RegisterStaticResourceMap        game feature after voxel chunk visibility, before the static-resource
//                                    cache refresh
//   RegisterParticlesContext         the scene's ParticlesContext (resolved once the game scene is loaded)
//   RegisterLowMemoryManager         a start-up entry point (the project scope)
// RegisterWorldEffectComponents names this file's scene types for scene documents.

namespace Platform {
class ComponentRegistry;
}
namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

void RegisterObjectTemplatePools(Platform::Di::ContainerBuilder& scope);
void RegisterPrewarm(Platform::Di::ContainerBuilder& scope);
void RegisterInstanceFactory(Platform::Di::ContainerBuilder& scope);
void RegisterStaticResourceMap(Platform::Di::ContainerBuilder& scope);
void RegisterParticlesContext(Platform::Di::ContainerBuilder& scope);
void RegisterLowMemoryManager(Platform::Di::ContainerBuilder& scope);

void RegisterWorldEffectComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
