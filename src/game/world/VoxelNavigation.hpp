#pragma once
// The voxel world as the engine's physics and navigation see it, for the life of the game scope: the
// ground cells physics collides with, and the walkable area built over the voxel terrain as its chunks
// come and go. RegisterVoxelNavigation makes both entry points (the terrain binding, then the
// navigation); the navigation needs ITime and the VoxelFeature, the binding the physics world when the
// scope has one.

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Game {

void RegisterVoxelNavigation(Platform::Di::ContainerBuilder& scope);

}  // namespace Ecs::Game
