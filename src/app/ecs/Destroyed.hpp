#pragma once
// The removal marker shared by the state-machine world (a brain to release) and the game world (a
// world arrow whose target left): whoever owns the entity removes it.

namespace Ecs {

struct Destroyed {};

}  // namespace Ecs
