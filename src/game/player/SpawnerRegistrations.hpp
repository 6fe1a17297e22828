#pragma once
// What the game scope registers of the spawners, and where:
//   RegisterSpawners   the spawn pass, a game feature right after entity movement and before the
//                      instance factory (needs ITime); and the instance factory's post-steps for
//                      spawned agents and resources, agent first (needs ITime and the game database)

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

void RegisterSpawners(Platform::Di::ContainerBuilder& scope);

}  // namespace Ecs::Game
