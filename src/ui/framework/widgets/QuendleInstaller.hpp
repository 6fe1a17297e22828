// The interface scene's own pieces: the behaviour that hands out its three canvases, the scene scope
// that registers it (and keeps the interface to one touch), and a wait-window listener kept for views
// that carry it.
#pragma once

#include "platform/scene/SceneScope.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/WindowFactory.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Quendle {

using Tolvar::Quendle::ECanvas;

class CanvasProviderBehaviour : public Platform::Behaviour, public Tolvar::Quendle::ICanvasProvider {
public:
    std::string TypeName() const override { return "CanvasProviderBehaviour"; }
    // Platform::ArgumentOutOfRangeException ("canvas") for a value outside ECanvas; std::logic_error
    // when the authored canvas is missing or gone.
    Platform::Ui::Canvas& GetCanvas(ECanvas canvas) override;

    Platform::Weak<Platform::Ui::Canvas> _splashCanvas;
    Platform::Weak<Platform::Ui::Canvas> _gameCanvas;
    Platform::Weak<Platform::Ui::Canvas> _versionCanvas;
};

// The interface scene's scope: the canvas provider under every interface it implements.
class QuendleInstaller : public Platform::SceneScope {
public:
    std::string TypeName() const override { return "QuendleInstaller"; }
    Platform::Weak<CanvasProviderBehaviour> _canvasProvider;

protected:
    // Also switches multi-touch off for the whole application: the joystick follows one finger.
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

// Listens to the stack's progress-bar events and does nothing with them; no scope registers it.
class WaitWindow : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    WaitWindow(std::shared_ptr<Tolvar::Quendle::WindowsEvents<UiContext>> events, ArchPanelView* view)
        : _events(std::move(events)), _view(view) {}
    void Initialize() override;
    void Dispose() override;

private:
    void OnShowProgressBar() {}
    void OnHideProgressBar() {}

    std::shared_ptr<Tolvar::Quendle::WindowsEvents<UiContext>> _events;
    [[maybe_unused]] ArchPanelView* _view;
    Platform::Subscription _showBar, _hideBar;
};

}  // namespace Ecs::Quendle
