/*
 * Runs the settings dialog: switches for music, sound and notifications, the language choice, two
 * links and the user id. A click runs one model step from a table; the step calls its service and
 * writes any new value to the presenter, whose properties notify the panel so that it moves a
 * switch or replaces a label. The switches are displays only and slide a knob between two places.
 * Several services are optional, so the steps check for them first. Late answers reach the
 * presenter through weak pointers, since the window may be gone by then.
 */
#include "ui/windows/SettingsWindow.hpp"

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/services/Language.hpp"
#include "platform/services/OsServices.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/ViewFields.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::SettingsWindow {

// ---- model

void SettingsModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

// Reads the language back from the service and keeps no copy, so the label follows what the
// service really chose.
void SettingsModel::ShowLanguage() {
    if (_s.Languages)
        _s.Presenter->LanguageLabel.SetValue(std::string(Platform::LanguageName(_s.Languages->CurrentLanguage())));
}

// The request itself is not used. Without a sound service the music and sound values stay as they
// were.
void SettingsModel::OnOpen(Ecs::Entity) {
    // The id may arrive after the window and its values are gone.
    if (_s.UserId)
        _s.UserId->RequestId([presenter = std::weak_ptr<SettingsPresenter>(_s.Presenter)](const std::string& id) {
            if (auto values = presenter.lock()) values->UserId.SetValue(id);
        });
    ShowLanguage();
    SettingsPresenter& p = *_s.Presenter;
    if (_s.Sound) {
        p.Music.SetValue(_s.Sound->MusicEnabled());
        p.Sound.SetValue(_s.Sound->SoundEnabled());
    }
    // The switch shows on only when permission is granted and the value was already on. A granted
    // permission with the value off stays off, and a value that was on turns off once the
    // permission is not granted, so opening the window can't switch notifications on.
    const bool granted = _s.Permission && _s.Permission->PermissionStatus() == AuthorizationStatus::Granted;
    p.Notifications.SetValue(granted && p.Notifications.Value());
}

void SettingsModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

// The presenter's value flips first and then feeds the service and the analytics, so they agree.
// From on, the value becomes false, SetMusicEnabled(false) follows, and only this direction
// reports to the analytics.
void SettingsModel::OnToggleMusic() {
    SettingsPresenter& p = *_s.Presenter;
    p.Music.SetValue(!p.Music.Value());
    if (_s.Sound) {
        _s.Sound->SetMusicEnabled(p.Music.Value());
        _s.Sound->PlayToggle();
        // Called in both directions and after SetMusicEnabled, so it runs with the new choice
        // already in place.
        _s.Sound->PlayMusic();
    }
    if (!p.Music.Value() && _s.Analytics) _s.Analytics->DisableMusic();
}

// Follows the order of the music step, without a restart of any track: flip, tell the service,
// play the toggle sound, and report only when the sound went off.
void SettingsModel::OnToggleSound() {
    SettingsPresenter& p = *_s.Presenter;
    p.Sound.SetValue(!p.Sound.Value());
    if (_s.Sound) {
        _s.Sound->SetSoundEnabled(p.Sound.Value());
        // Switched off, the sound of this very click is already silent.
        _s.Sound->PlayToggle();
    }
    if (!p.Sound.Value() && _s.Analytics) _s.Analytics->DisableSound();
}

// Only a Denied status leads to a request, and then the value is not flipped here but set by the
// answer. With any other status the click just flips the value.
void SettingsModel::OnToggleNotifications() {
    if (_s.Sound) _s.Sound->PlayToggle();
    if (_s.Permission && _s.Permission->PermissionStatus() == AuthorizationStatus::Denied) {
        // The answer may come after the window and its values are gone.
        _s.Permission->RequestPermissions(
            [presenter = std::weak_ptr<SettingsPresenter>(_s.Presenter)](AuthorizationStatus status) {
                if (auto values = presenter.lock()) Completed(*values, status);
            });
        return;
    }
    _s.Presenter->Notifications.SetValue(!_s.Presenter->Notifications.Value());
}

void SettingsModel::OnRequestPermissionsCompleted(AuthorizationStatus status) { Completed(*_s.Presenter, status); }

// Works on the presenter it is given and on no model member, so a late callback can use it after
// the model is gone. Any status but Granted turns the switch off.
void SettingsModel::Completed(SettingsPresenter& presenter, AuthorizationStatus status) {
    presenter.Notifications.SetValue(status == AuthorizationStatus::Granted);
}

// The label is refreshed after the service has moved, because ShowLanguage reads the current
// language; the other way round it would show the old name.
void SettingsModel::OnPreviousLanguage() {
    Click();
    if (_s.Languages) _s.Languages->PreviousLanguage();
    ShowLanguage();
}

void SettingsModel::OnNextLanguage() {
    Click();
    if (_s.Languages) _s.Languages->NextLanguage();
    ShowLanguage();
}

// Without constants the click is still heard but no page opens.
void SettingsModel::OnPolicy() {
    Click();
    if (_s.Constants) Platform::Services::Links::OpenUrl(_s.Constants->Links.Policy);
}

void SettingsModel::OnTerms() {
    Click();
    if (_s.Constants) Platform::Services::Links::OpenUrl(_s.Constants->Links.Terms);
}

void SettingsModel::OnCopyId() {
    Click();
    const std::string& id = _s.Presenter->UserId.Value();
    // While the placeholder stands no id has arrived, so the clipboard keeps what the user had in
    // it.
    if (id != SettingsPresenter::NotRequested) Platform::Services::Clipboard::SetText(id);
}

// ---- switch

ToggleButtonBehaviour::ToggleButtonBehaviour(const ToggleButtonBehaviour& other)
    : Platform::Behaviour(other),
      _bodyTransform(other._bodyTransform),
      _container(other._container),
      _duration(other._duration),
      _curve(other._curve),
      _progress(other._progress) {}

// A running move is stopped before a new one starts, so two tweens do not write the progress at
// once. The new move begins where the knob is: turned back at 0.6 on its way to 1, it runs from
// 0.6 to 0.
void ToggleButtonBehaviour::SetState(bool on) {
    Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
    if (runner != nullptr && runner->IsActive(_tween)) runner->Kill(_tween);
    const float target = on ? 1.0f : 0.0f;
    // With no tween runner, or a duration of zero or less, the knob jumps straight to its end
    // place.
    if (runner == nullptr || _duration <= 0.0f) {
        Refresh(target);
        return;
    }
    // The callback holds a weak reference because the tween belongs to the runner; once the toggle
    // is gone, a step does nothing.
    auto self = Platform::Weak<ToggleButtonBehaviour>::From(this);
    _tween = runner
                 ->To(_progress, target, _duration,
                      [self](float value) {
                          if (auto* toggle = self.Get()) toggle->Refresh(value);
                      })
                 .SetCurve(_curve);
}

void ToggleButtonBehaviour::Refresh(float value) {
    // Stored before the references are checked, so the next SetState starts from the right value
    // even if nothing could be drawn.
    _progress = value;
    Platform::Ui::RectTransform* knob = _bodyTransform.Get();
    Platform::Ui::RectTransform* track = _container.Get();
    if (knob == nullptr || track == nullptr) return;
    const Platform::Vector2 at = knob->GetAnchoredPosition();
    // The knob ends a quarter of the track's width to either side of zero. On a track 80 wide,
    // progress 0 gives 80 * 0.5 * -0.5 = -20, progress 0.5 gives 0 and progress 1 gives 20. The
    // height is kept.
    knob->SetAnchoredPosition({track->GetRect().width * 0.5f * (_progress - 0.5f), at.y});
}

// The copy constructor leaves the tween handle out, so destroying a copied toggle does not stop a
// move of the toggle it was copied from.
void ToggleButtonBehaviour::OnDestroy() {
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner != nullptr && runner->IsActive(_tween))
        runner->Kill(_tween);
}

// A copied toggle starts with the references of its source; unless they are remapped, it would
// move the source's knob.
void ToggleButtonBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_bodyTransform, map);
    Platform::RemapReference(_container, map);
}

// ---- panel

using Tolvar::Quendle::Callback;

namespace {
// The buttons and the model step each one runs.
struct ButtonStep {
    // Bind and Unbind find the button by this name, so it has to match a child of the view.
    const char* Child;
    void (SettingsModel::*Step)();
};
// Subscribe and Unsubscribe both walk this table, so an entry added here is bound and unbound
// without a second list to keep in step.
constexpr ButtonStep Buttons[] = {
    {"Close", &SettingsModel::OnClose},
    {"ToggleMusic", &SettingsModel::OnToggleMusic},
    {"ToggleSound", &SettingsModel::OnToggleSound},
    {"ToggleNotifications", &SettingsModel::OnToggleNotifications},
    {"PreviousLanguage", &SettingsModel::OnPreviousLanguage},
    {"NextLanguage", &SettingsModel::OnNextLanguage},
    {"Policy", &SettingsModel::OnPolicy},
    {"IdContainer", &SettingsModel::OnCopyId},
    {"Terms", &SettingsModel::OnTerms},
};
}  // namespace

SettingsPanel::SettingsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                             std::shared_ptr<SettingsPresenter> presenter, std::shared_ptr<SettingsModel> model,
                             std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Settings", std::move(loader), std::move(sound)),
      _presenter(std::move(presenter)),
      _model(std::move(model)) {}

void SettingsPanel::Bindings() {
    SettingsPresenter& p = *_presenter;
    // The callbacks point at this panel, so each subscription is given to Hold and must not
    // outlive it.
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    using Flag = Callback<void(const bool&)>;
    using Text = Callback<void(const std::string&)>;
    bind(p.Music, Flag::Bind<&SettingsPanel::OnToggleMusic>(this));
    bind(p.Sound, Flag::Bind<&SettingsPanel::OnToggleSound>(this));
    bind(p.Notifications, Flag::Bind<&SettingsPanel::OnToggleNotifications>(this));
    bind(p.LanguageLabel, Text::Bind<&SettingsPanel::OnLanguageChanged>(this));
    bind(p.UserId, Text::Bind<&SettingsPanel::OnUserIdChanged>(this));
}

void SettingsPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    // Should the bus be injected again, the flag prevents a second set of subscriptions, which
    // would handle each change twice.
    if (!_bound) Bindings();
    _bound = true;
}

void SettingsPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->OnOpen(request);
}

void SettingsPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // Each handler keeps its own copy of the member pointer and calls it on the raw model pointer,
    // which stays valid while the panel holds the model.
    for (const ButtonStep& button : Buttons)
        WindowPanels::Bind(*this, button.Child, [m = _model.get(), step = button.Step] { (m->*step)(); });
}

void SettingsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    for (const ButtonStep& button : Buttons) WindowPanels::Unbind(*this, button.Child);
}

// When the lookup finds no toggle behaviour the value is simply not shown; the presenter still
// holds it.
void SettingsPanel::SetToggle(const std::string& child, bool value) {
    if (auto* toggle = WindowPanels::ChildBehaviour<ToggleButtonBehaviour>(*this, child)) toggle->SetState(value);
}

void SettingsPanel::SetLabel(const std::string& child, const std::string& text) {
    const Ecs::Entity widget = WindowPanels::Child(*this, child);
    // The component is replaced before the refresh, so that the refresh works from the new text.
    Ecs::ArchExtensions::Replace(widget, Ecs::Quendle::LabelText(text));
    Ecs::Quendle::QuendleResources::Refresh(widget);
}

// ---- composition

namespace {
// Without the game's notifications the permission is never granted and never asked for.
class FacadePermission final : public INotificationPermission {
public:
    explicit FacadePermission(std::shared_ptr<Ecs::Notifications::GameNotificationsFacade> facade)
        : _facade(std::move(facade)) {}
    // Without the facade the status is neither Granted nor Denied: OnOpen then shows the switch as
    // off, and the toggle step does not reach its request.
    AuthorizationStatus PermissionStatus() const override {
        return _facade ? _facade->PermissionStatus() : AuthorizationStatus::RequestPending;
    }
    void RequestPermissions(std::function<void(AuthorizationStatus)> callback) override {
        // Without the facade the callback is dropped and never runs, so a caller must not depend
        // on getting an answer.
        if (_facade) _facade->RequestPermissions(std::move(callback));
    }

private:
    std::shared_ptr<Ecs::Notifications::GameNotificationsFacade> _facade;
};
}  // namespace

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    builder.Register<SettingsPresenter>().AsSelf();
    builder
        .Register<INotificationPermission>([](Resolver& r) -> std::shared_ptr<INotificationPermission> {
            // The adapter is made even when there is no facade, so the model's own Resolve of the
            // permission does not depend on it.
            return std::make_shared<FacadePermission>(
                r.Owner().TryResolve<Ecs::Notifications::GameNotificationsFacade>());
        })
        .AsSelf();
    Ext::RegisterPanel<SettingsPanel, SettingsModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<SettingsPanel>> loader, Resolver& r) {
            return std::make_shared<SettingsPanel>(loader, r.Resolve<SettingsPresenter>(), r.Resolve<SettingsModel>(),
                                                   r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            // What comes from TryResolve may be null, and the model checks it before use. The
            // presenter is used without a check, so it has to come from Resolve.
            SettingsModel::Services s;
            s.Presenter = r.Resolve<SettingsPresenter>();
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Languages = r.Owner().TryResolve<Tolvar::Localization::ILocalizationLanguageSettings>();
            s.UserId = r.Owner().TryResolve<Tolvar::Analytics::IUserIdProvider>();
            s.Constants = r.Owner().TryResolve<Ecs::Game::GameConstants>();
            s.Permission = r.Resolve<INotificationPermission>();
            s.Analytics = r.Owner().TryResolve<Ecs::Game::Analytics::IUiAnalytics>();
            return std::make_shared<SettingsModel>(std::move(s));
        });
    Ext::RegisterWindow<SettingsWindow>(builder, "Settings");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::ViewFields;
    namespace Fields = Platform::Fields;
    registry.Register<ToggleButtonBehaviour>(
        "ToggleButtonBehaviour",
        [](ToggleButtonBehaviour& toggle, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadReference(f, "body", toggle._bodyTransform, ctx);
            ReadReference(f, "container", toggle._container, ctx);
            // The current value is passed as the fallback, so a document without a duration keeps
            // the toggle's own.
            toggle._duration = Fields::GetFloat(f, "duration", toggle._duration, ctx);
            const std::string curve = Fields::GetString(f, "curve", "Linear", ctx);
            // "Linear" is also the fallback and changes nothing: the toggle keeps the curve it was
            // built with. Any other unknown name is reported as a failure of the document.
            if (curve == "EaseInOut")
                toggle._curve = Platform::Tweening::AnimationCurve::EaseInOut(0, 0, 1, 1);
            else if (curve != "Linear")
                ctx.Fail("field 'curve' is not one of Linear, EaseInOut");
        });
}

}  // namespace Ui::SettingsWindow
