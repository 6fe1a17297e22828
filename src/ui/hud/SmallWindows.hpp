// Small windows that other code opens by a window request of the input world and that end by
// themselves: "Fade" plays a colour fade and calls the requester back at half time, "Wait" stays until
// its request is complete or gone. Each panel keeps the request entity it was opened with.
#pragma once

#include <functional>
#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Rect.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::FadeWindow {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;

// A vertical (angle 0) or turned colour blend over an image: ColorB at one edge, ColorA at the other.
class UIGradient final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "UIGradient"; }
    Platform::Color ColorA = Platform::Color::White();
    Platform::Color ColorB = Platform::Color::White();
    float Angle = 0.0f;
    // The colour of a vertex at `point` of a mesh over `rect` whose own colour is `color`.
    Platform::Color VertexColor(const Platform::Rect& rect, Platform::Vector2 point, Platform::Color color) const;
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
    std::shared_ptr<ArchWindowsController> _windows;
    Ecs::Entity _message = Ecs::Entity::Null;
};

class FadeWindow final : public Ecs::Quendle::ArchWindow {
public:
    FadeWindow() : ArchWindow(Bag::Create<FadePanel>("Fade")) {}
};

// The window "Fade" and its panel over the view `ui._fadePanel`.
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
    ~WaitPanel() override;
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
    std::weak_ptr<Tolvar::Quendle::WindowBus> _bus;
    bool _leaving = false;
};

class WaitWindow final : public Ecs::Quendle::ArchWindow {
public:
    WaitWindow() : ArchWindow(Bag::Create<WaitPanel>("Wait")) {}
};

// The window "Wait", its panel over the view `ui._wait` and its model.
void RegisterWaitWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui::WaitWindow
