#pragma once
// How scene and template documents describe a tree's stage animations (TreeBehaviour: per stage the
// spacing of its block animations, each a scale tween or a shake over named parts, with an optional
// particle burst) and a leaf's grow-in (LeafBehaviour: one scale tween).
//
//   "TreeBehaviour": {"stages": [{"delayBetweenAnimations": s, "blockAnimations": [
//       {"type": "Scale", "targets": [ids], "particle": name, "from", "to", "duration", "delay"},
//       {"type": "Shake", "targets": [ids], "particle": name, "shakeType", "strength", "duration",
//        "frequency", "delay"}]}]}
//   "LeafBehaviour": {"scale": {"from", "to", "duration", "delay", "cycles"}}

namespace Platform {
class ComponentRegistry;
}

namespace Ecs::Game {

void RegisterResourceStageComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Game
