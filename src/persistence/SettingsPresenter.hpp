#pragma once
// The values the settings window shows and changes: the music, sound and notification switches, the
// current language's label, the player's user id and a list of reward prices. The settings window's
// panel and model bind to them; the settings record writes the switches on load and reads the
// notification switch on save. No logic beyond making and disposing the values.

#include <string>
#include <vector>

#include "game/world/QuestData.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/ReactiveProperties.hpp"

namespace Ecs::Game::Save {

class SettingsPresenter final : public Platform::Di::IDisposable {
public:
    // The user id before the provider has answered; the copy-id action copies nothing while it holds.
    static constexpr const char* NotRequested = "NotRequested";

    SettingsPresenter();

    Tolvar::Quendle::MutableProperty<std::vector<Price>> Reward;
    Tolvar::Quendle::MutableProperty<bool> Music;
    Tolvar::Quendle::MutableProperty<bool> Sound;
    Tolvar::Quendle::MutableProperty<bool> Notifications;
    Tolvar::Quendle::MutableProperty<std::string> LanguageLabel;
    Tolvar::Quendle::MutableProperty<std::string> UserId;

    // In field order.
    void Dispose() override;
};

}  // namespace Ecs::Game::Save
