/*
 * Starts with all three switches off, no rewards and the NotRequested user id; Dispose releases
 * the values one by one, so a new property needs a line there too.
 */
#include "persistence/SettingsPresenter.hpp"

namespace Ecs::Game::Save {

namespace {
std::vector<Price> EmptyRewards() {
    std::vector<Price> prices;
    prices.reserve(5);
    return prices;
}
}  // namespace

SettingsPresenter::SettingsPresenter()
    : Reward(EmptyRewards()), Music(false), Sound(false), Notifications(false), UserId(NotRequested) {}

void SettingsPresenter::Dispose() {
    Reward.Dispose();
    Music.Dispose();
    Sound.Dispose();
    Notifications.Dispose();
    LanguageLabel.Dispose();
    UserId.Dispose();
}

}  // namespace Ecs::Game::Save
