/*
 * Ties an application to a desktop window and sound output through callbacks on its frame loop:
 * window input is polled in the Input phase, drawing and sound run in the Render phase. The
 * subscriptions are kept in _hooks. The callbacks hold plain pointers to the session and its front
 * end and a reference to the application, so these must outlive them.
 */
#include "main/DesktopSession.hpp"

#include "main/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Composition {

DesktopSession::DesktopSession(Application& app, std::unique_ptr<Platform::Desktop::DesktopWindow> window,
                               const Platform::Desktop::ArtImages& art, const std::array<int, 4>& insets,
                               const std::filesystem::path& shots) {
    OpenSound(app);
    _front = std::make_unique<Platform::Desktop::DesktopFrontEnd>(std::move(window), Platform::SceneManager::Current(),
                                                                  app.Loop(), _events);
    _front->UseArt(art);
    _front->SetSafeInsets({static_cast<float>(insets[0]), static_cast<float>(insets[1]), static_cast<float>(insets[2]),
                           static_cast<float>(insets[3])});
    HookFrontEnd(app, shots);
}

void DesktopSession::OpenSound(Application& app) {
    std::string soundError;
    if (!_sound.Open(soundError)) {
        // No hook is added in this case, so the unopened output is never updated.
        Platform::Log::Warning("Sound: " + soundError + "; the game runs silent");
        return;
    }
    _hooks.push_back(
        app.Loop().Add(Platform::LoopPhase::Render, "AudioOutput", [this, &app] { _sound.Update(app.Audio()); }));
}

void DesktopSession::HookFrontEnd(Application& app, const std::filesystem::path& shots) {
    Platform::Desktop::DesktopFrontEnd* f = _front.get();
    _hooks.push_back(app.Loop().Add(Platform::LoopPhase::Input, "DesktopInput", [f] { f->PollInput(); }));
    _hooks.push_back(app.Loop().Add(Platform::LoopPhase::Render, "DesktopRender", [f] { f->Render(); }));
    // The input player must exist by now, as the pointer is used directly.
    app.Input()->SetLiveStick([f] { return f->Input().keyboardAxes; });
    // `shots` is captured by value because the caller's reference may end before a screenshot is
    // taken. The name "a" is written to a.png in that folder.
    app.Input()->SetScreenshots([f, shots](const std::string& name) {
        std::string error;
        if (!f->Capture(shots / (name + ".png"), error)) Platform::Log::Warning("Screenshot: " + error);
    });
}

}  // namespace Tolvar::Composition
