#pragma once
// Reactive features of the game world: drained by the game feature loop each frame, in
// registration order, once the game scene is initialized (or directly by their owner).
// A derived feature overriding the handler hides the drain's name; `using GameReactive::Execute;`
// in it brings the drain back for direct calls.

#include "app/ecs/AAddOrSetReactive.hpp"
#include "app/game/GameContracts.hpp"

namespace Ecs::Game {

template <class T, class... T2>
class GameReactive : public AAddOrSetReactive<GameContext, T, T2...>, public IGameExecuteFeature {
public:
    static_assert(sizeof...(T2) <= 1, "one or two component types");
    using Base = AAddOrSetReactive<GameContext, T, T2...>;
    using Base::Execute;

    void Execute(World& game) override { Base::Execute(game); }
};

}  // namespace Ecs::Game
