#pragma once
// Registers the state-machine runtime in the game scope. The scope's installer calls DoInstall last,
// right after registering the quest end state, so the state implementations reach
// FsmImplementations in the order: quest end state, IdleState, EndState, ActionsState (a later one
// of a kind replaces an earlier one). The game loop calls FsmFeature::Execute once per frame after
// every game feature.

#include "platform/di/Scope.hpp"

namespace Ecs::Fsm {

class FsmInstaller {
public:
    static void DoInstall(Platform::Di::ContainerBuilder& builder);
    void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Ecs::Fsm
