#pragma once
// Where persistence joins the scopes:
// - RegisterDataService (project scope): the shared stream, the file service and the store (IData);
// - RegisterSaveWindowTrigger (game scope, among the scene-initialized hooks): a save on window change;
// - RegisterSave (game scope, at the save feature's place in the feature loop): the save feature, the
//   request flags, the save handler, the participants in their order and the load step;
// - RegisterPremiumBuffSave (game scope, after RegisterSave and the player's buffs): the premium potion's
//   record, the last participant.

#include "platform/di/Scope.hpp"

namespace Ecs::Game::Save {

void RegisterDataService(Platform::Di::ContainerBuilder& project);
void RegisterSaveWindowTrigger(Platform::Di::ContainerBuilder& game);
void RegisterSave(Platform::Di::ContainerBuilder& game);
void RegisterPremiumBuffSave(Platform::Di::ContainerBuilder& game);

}  // namespace Ecs::Game::Save
