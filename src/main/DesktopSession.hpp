#pragma once
// The window's side of a run: the front end that reads the window's input and draws the scenes on it,
// the sound output, and the frame hooks that call them. Built once the game has started, ended with
// the run: the hooks are dropped before the front end and the sound output they call, and the front
// end (with the window and its GL context) before the event system it feeds.

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/SdlAudioOutput.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Tolvar::Composition {

class Application;

class DesktopSession {
public:
    // Takes the window over. A machine without sound plays silent (a warning says so). `insets`: pixels
    // of the window's left, bottom, right and top edges outside the safe area; `shots`: where the input
    // script's screenshots go.
    DesktopSession(Application& app, std::unique_ptr<Platform::Desktop::DesktopWindow> window,
                   const Platform::Desktop::ArtImages& art, const std::array<int, 4>& insets,
                   const std::filesystem::path& shots);
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    Platform::Desktop::DesktopFrontEnd& Front() { return *_front; }

private:
    void OpenSound(Application& app);
    void HookFrontEnd(Application& app, const std::filesystem::path& shots);

    Platform::Ui::EventSystem _events;
    std::unique_ptr<Platform::Desktop::DesktopFrontEnd> _front;
    Platform::Audio::SdlAudioOutput _sound;
    std::vector<Platform::Subscription> _hooks;
};

}  // namespace Tolvar::Composition
