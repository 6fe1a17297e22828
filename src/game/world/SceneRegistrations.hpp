#pragma once
// The scene-document names of the game world's scene types: "ArchBehaviour" (with its parts),
// "RootBehaviour" and the signal-object behaviours. docs/formats/scene-objects.md lists the fields.
// Ids in part fields are read with the game's identifier factories, which must exist by then.

namespace Platform {
class ComponentRegistry;
}

namespace Ecs::Game {

void RegisterSceneObjectComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
