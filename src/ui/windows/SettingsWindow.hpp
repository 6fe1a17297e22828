#pragma once
// The window "Settings": the music, sound and notification switches, the language stepped through the
// offered ones, the privacy-policy and terms links, and the analytics id with its copy button. The
// switches' values are the settings values the settings record saves and restores; the window asks
// for no save itself (the save on leaving a window stores them).

#include <functional>
#include <memory>
#include <string>

#include "app/notifications/GameNotifications.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/analytics/UserIdProvider.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/GameConstants.hpp"
#include "persistence/SettingsPresenter.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::SettingsWindow {

using Ecs::Game::Save::SettingsPresenter;
using Platform::Notifications::AuthorizationStatus;

// The operating system's notification permission as the window sees it.
class INotificationPermission {
public:
    virtual ~INotificationPermission() = default;
    virtual AuthorizationStatus PermissionStatus() const = 0;
    // Asks the system again; the answer comes to `callback`, maybe on a later frame.
    virtual void RequestPermissions(std::function<void(AuthorizationStatus)> callback) = 0;
};

class SettingsModel {
public:
    struct Services {
        std::shared_ptr<SettingsPresenter> Presenter;
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> Languages;
        std::shared_ptr<Tolvar::Analytics::IUserIdProvider> UserId;
        std::shared_ptr<const Ecs::Game::GameConstants> Constants;
        std::shared_ptr<INotificationPermission> Permission;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IUiAnalytics> Analytics;
    };
    explicit SettingsModel(Services services) : _s(std::move(services)) {}

    // Asks for the id again and shows the language and the switches from their sources; the notification
    // switch shows off unless the system grants notifications.
    void OnOpen(Ecs::Entity request);
    void SetUserId(const std::string& id) { _s.Presenter->UserId.SetValue(id); }
    void OnClose();
    void OnToggleMusic();
    void OnToggleSound();
    // Without permission the click asks for it; otherwise it flips the switch.
    void OnToggleNotifications();
    void OnRequestPermissionsCompleted(AuthorizationStatus status);
    void OnPreviousLanguage();
    void OnNextLanguage();
    void OnPolicy();
    void OnTerms();
    // Copies the id once it has arrived.
    void OnCopyId();

private:
    static void Completed(SettingsPresenter& presenter, AuthorizationStatus status);
    void Click();
    void ShowLanguage();

    Services _s;
};

// One switch: the knob slides over its track between a quarter of the track's width left of the centre
// (off) and as far right of it (on).
class ToggleButtonBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ToggleButtonBehaviour"; }
    ToggleButtonBehaviour() = default;
    ToggleButtonBehaviour(const ToggleButtonBehaviour& other);

    // Animates from wherever the knob is.
    void SetState(bool on);
    // Animates to the end nearer the knob.
    void Toggle() { SetState(_progress > 0.5f); }
    void Refresh(float value);
    float Progress() const { return _progress; }
    void OnDestroy() override;
    void RemapClonedReferences(const CloneMap& map) override;

    // Authored.
    Platform::Weak<Platform::Ui::RectTransform> _bodyTransform;
    Platform::Weak<Platform::Ui::RectTransform> _container;
    float _duration = 1.0f;
    Platform::Tweening::AnimationCurve _curve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);

private:
    Platform::Tweening::TweenHandle _tween;
    float _progress = 0.0f;
};

class SettingsPanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    SettingsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<SettingsPresenter> presenter,
                  std::shared_ptr<SettingsModel> model, std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void OnToggleMusic(const bool& value) { SetToggle("ToggleMusic", value); }
    void OnToggleSound(const bool& value) { SetToggle("ToggleSound", value); }
    void OnToggleNotifications(const bool& value) { SetToggle("ToggleNotifications", value); }
    void OnLanguageChanged(const std::string& name) { SetLabel("Language", name); }
    void OnUserIdChanged(const std::string& id) { SetLabel("IdLabel", id); }
    void SetToggle(const std::string& child, bool value);
    void SetLabel(const std::string& child, const std::string& text);
    void Bindings();

    std::shared_ptr<SettingsPresenter> _presenter;
    std::shared_ptr<SettingsModel> _model;
    bool _bound = false;
};

class SettingsWindow final : public Ecs::Quendle::ArchWindow {
public:
    SettingsWindow() : ArchWindow(Bag::Create<SettingsPanel>("Settings")) {}
};

// The settings values, the permission over the game's notifications, the panel with its model, then
// the window "Settings"; the panel's view is the view document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::SettingsWindow
