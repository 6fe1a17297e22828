#pragma once
// How scene and template documents describe a resource's stage animations (BlockAnimationBehaviour:
// per stage its block, drop point, frame spacing and key frames over named parts) and a disposal
// point's chest (ChestBehaviour: its lid and the open and shut turns).

namespace Platform {
class ComponentRegistry;
}

namespace Ecs::Game {

void RegisterStageComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
