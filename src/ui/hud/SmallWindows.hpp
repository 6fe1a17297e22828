// Small windows that other code opens by a window request of the input world and that end by
// themselves: "Fade" plays a colour fade and calls the requester back at half time, "Wait" stays until
// its request is complete or gone. Each panel keeps the request entity it was opened with.
#pragma once

#include <functional>
#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Rect.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::FadeWindow {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;

// A vertical (angle 0) or turned colour blend over an image: ColorB at one edge, ColorA at the other.
class UIGradient final : public Platform::Ui::VertexColorModifier {
public:
    std::string TypeName() const override { return "UIGradient"; }
    Platform::Color ColorA = Platform::Color::White();
    Platform::Color ColorB = Platform::Color::White();
    float Angle = 0.0f;
    // Only while enabled, as a mesh effect is.
    bool ModifiesVertices() const override { return IsActiveAndEnabled(); }
    // The colour of a vertex at `point` of a mesh over `rect` whose own colour is `color`.
    Platform::Color VertexColor(const Platform::Rect& rect, Platform::Vector2 point,
                                Platform::Color color) const override;
};

// The fade on the panel's "Background": plays once per Play, calling back with false at half time and
// with true at the end (at least one frame later).
class FadeBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "FadeBehaviour"; }
    void Play(std::function<void(bool)> onComplete);
    void Redraw(float time);
    void Update() override;
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<UIGradient> _gradient;
    float _duration = 1.0f;
    Platform::Tweening::Gradient _up;
    Platform::Tweening::Gradient _down;
    Platform::Weak<Platform::Ui::Image> _image;

private:
    float _startedAt = 0.0f;
    std::function<void(bool)> _onComplete;
    bool _middleEventFired = false;
    bool _playing = false;
};

class FadePanel final : public AArchPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    FadePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ArchWindowsController> windows)
        : AArchPanel("Fade", std::move(loader)), _windows(std::move(windows)) {}
    void Open(const Ecs::Entity& value) override { _message = value; }
    void Subscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void OnComplete(bool isComplete);

private:
    // The alpha group over the HUD window's panels (added the first time), or null without a HUD.
    Platform::Ui::CanvasGroup* HudGroup() const;
    void FadeHud(float to);

    std::shared_ptr<ArchWindowsController> _windows;
    Ecs::Entity _message = Ecs::Entity::Null;
};

class FadeWindow final : public Ecs::Quendle::ArchWindow {
public:
    FadeWindow() : ArchWindow(Bag::Create<FadePanel>("Fade")) {}
};

// The window "Fade" and its panel over the view `ui.Address(EUiGroup::Fade)`.
void RegisterFadeWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui::FadeWindow

namespace Ui::WaitWindow {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;

class WaitModel {
public:
    explicit WaitModel(std::shared_ptr<ArchWindowsController> windows) : _windows(std::move(windows)) {}
    void OnClose();
    void OnAccept();

private:
    std::shared_ptr<ArchWindowsController> _windows;
};

// Goes back once its request is complete or no longer alive.
class WaitPanel final : public AArchPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    WaitPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<WaitModel> model,
              std::shared_ptr<ArchWindowsController> windows)
        : AArchPanel("Wait", std::move(loader)), _model(std::move(model)), _windows(std::move(windows)) {}
    void Open(const Ecs::Entity& value) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void OnUpdate();
    Platform::Task<> OnShow();
    Platform::Task<> OnHide();

private:
    Platform::Task<> FadeTo(float from, float to);

    std::optional<Ecs::EntityReference> _entity;
    std::shared_ptr<WaitModel> _model;
    std::shared_ptr<ArchWindowsController> _windows;
    bool _leaving = false;
};

class WaitWindow final : public Ecs::Quendle::ArchWindow {
public:
    WaitWindow() : ArchWindow(Bag::Create<WaitPanel>("Wait")) {}
};

// The window "Wait", its panel over the view `ui.Address(EUiGroup::Wait)` and its model.
void RegisterWaitWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui::WaitWindow

namespace Ui::DialogWindow {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;

class DialogPresenter final : public Platform::Di::IDisposable {
public:
    // The brain to tell when the dialog is accepted.
    Ecs::EntityReference Fsm = Ecs::EntityReference::Null;
    Tolvar::Quendle::MutableProperty<std::string> AcceptLabel;
    Tolvar::Quendle::MutableProperty<std::string> HeaderLabel;
    Tolvar::Quendle::MutableProperty<std::string> DialogHeaderLabel;
    Tolvar::Quendle::MutableProperty<std::string> DialogTextLabel;
    void Dispose() override {
        AcceptLabel.Dispose();
        HeaderLabel.Dispose();
        DialogHeaderLabel.Dispose();
        DialogTextLabel.Dispose();
    }
};

class DialogModel {
public:
    DialogModel(std::shared_ptr<DialogPresenter> presenter, std::shared_ptr<ArchWindowsController> windows,
                std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    // Fills the texts from the request's DialogData and remembers the brain.
    void OnOpen(Ecs::Entity message);
    // Fires "OnDialogClosed" on the brain, clicks, and goes back.
    void OnAccept();

private:
    std::shared_ptr<DialogPresenter> _presenter;
    std::shared_ptr<ArchWindowsController> _windows;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
};

class DialogPanel final : public AArchPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    DialogPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<DialogModel> model,
                std::shared_ptr<DialogPresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound)
        : AArchPanel("Panel", std::move(loader)),
          _model(std::move(model)),
          _presenter(std::move(presenter)),
          _sound(std::move(sound)) {}
    void Open(const Ecs::Entity& value) override;
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override;
    Platform::Task<> OnShow();
    Platform::Task<> OnHide();

private:
    Ecs::Entity Child(const char* name) const;
    Ecs::Entity _entity = Ecs::Entity::Null;
    std::shared_ptr<DialogModel> _model;
    std::shared_ptr<DialogPresenter> _presenter;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
};

class DialogWindow final : public Ecs::Quendle::ArchWindow {
public:
    DialogWindow() : ArchWindow(Bag::Create<DialogPanel>("Dialog")) {}
};

// The window "Dialog", its panel over the view `ui.Address(EUiGroup::Dialog)`, its presenter and model.
void RegisterDialogWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui::DialogWindow

namespace Ui::CameraWindow {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;

// Stays while its request's boolean component is absent or true.
class CameraPanel final : public AArchPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    CameraPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ArchWindowsController> windows)
        : AArchPanel("Camera", std::move(loader)), _windows(std::move(windows)) {}
    void Open(const Ecs::Entity& value) override { _message = value; }
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void OnUpdate();
    Platform::Task<> OnShow();
    Platform::Task<> OnHide();

private:
    // The alpha group over the HUD window's panels (added the first time), or null without a HUD.
    Platform::Ui::CanvasGroup* HudGroup() const;
    void FadeHud(float to);

    std::shared_ptr<ArchWindowsController> _windows;
    Ecs::Entity _message = Ecs::Entity::Null;
};

class CameraWindow final : public Ecs::Quendle::ArchWindow {
public:
    CameraWindow() : ArchWindow(Bag::Create<CameraPanel>("Camera")) {}
};

// The window "Camera" and its panel over the view `ui.Address(EUiGroup::Camera)`.
void RegisterCameraWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui::CameraWindow
