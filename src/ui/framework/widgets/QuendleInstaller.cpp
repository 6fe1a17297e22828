/*
 * Hands out the interface scene's authored canvases and registers their provider in the scene
 * scope. Configure publishes the provider as ICanvasProvider, and GetCanvas then resolves a weak
 * reference on every call, so a canvas destroyed later is reported as an error and not returned.
 * The wait window's listeners are separate from that path.
 */
#include "ui/framework/widgets/QuendleInstaller.hpp"

#include <stdexcept>

#include "platform/core/Errors.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Ecs::Quendle {

Platform::Ui::Canvas& CanvasProviderBehaviour::GetCanvas(ECanvas canvas) {
    Platform::Weak<Platform::Ui::Canvas>* slot = nullptr;
    const char* name = "";
    switch (canvas) {
        case ECanvas::Game:
            slot = &_gameCanvas, name = "Game";
            break;
        case ECanvas::Splash:
            slot = &_splashCanvas, name = "Splash";
            break;
        case ECanvas::Version:
            slot = &_versionCanvas, name = "Version";
            break;
        default:
            throw Platform::ArgumentOutOfRangeException("canvas", std::to_string(static_cast<std::int32_t>(canvas)));
    }
    if (Platform::Ui::Canvas* found = slot->Get()) return *found;
    throw std::logic_error(std::string("The canvas provider has no ") + name + " canvas");
}

void QuendleInstaller::Configure(Platform::Di::ContainerBuilder& builder) {
    CanvasProviderBehaviour* provider = _canvasProvider.Get();
    // Checked before the builder is touched, so a scene with no provider wired fails here and not
    // at the first canvas request.
    if (provider == nullptr) throw std::logic_error("QuendleInstaller has no canvas provider");
    // The behaviour belongs to its scene, which outlives this scope (the scope ends in OnDestroy).
    builder.RegisterInstance(std::shared_ptr<CanvasProviderBehaviour>(std::shared_ptr<void>(), provider))
        .As<Tolvar::Quendle::ICanvasProvider>();
    Platform::Ui::EventSystem::SetMultiTouchEnabled(false);
}

// The bound callbacks hold a bare this, so the subscriptions must be reset before the window goes
// away.
void WaitWindow::Initialize() {
    _showBar = _events->OnShowProgressBar.Subscribe(
        Tolvar::Quendle::Callback<void()>::Bind<&WaitWindow::OnShowProgressBar>(this));
    _hideBar = _events->OnHideProgressBar.Subscribe(
        Tolvar::Quendle::Callback<void()>::Bind<&WaitWindow::OnHideProgressBar>(this));
}

void WaitWindow::Dispose() {
    _showBar.Reset();
    _hideBar.Reset();
}

}  // namespace Ecs::Quendle
