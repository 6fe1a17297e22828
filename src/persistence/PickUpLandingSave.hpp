#pragma once
// Before the bag and the storage are saved, the pickups flying to the player land: a game closed
// while logs fly keeps them. Writes no record of its own.

#include <memory>

#include "app/game/GameContext.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class PickUpLandingSave final : public ISaveHandler {
public:
    PickUpLandingSave(GameContext& game, std::shared_ptr<PickUpMoveFeature> pickUps)
        : _game(game.World), _pickUps(std::move(pickUps)) {}
    void Save(IData&) override {
        if (_pickUps) _pickUps->LandFlying(_game);
    }

private:
    World& _game;
    std::shared_ptr<PickUpMoveFeature> _pickUps;
};

}  // namespace Ecs::Game::Save
