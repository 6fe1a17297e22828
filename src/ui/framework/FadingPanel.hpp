#pragma once
// A panel whose window fades in and out. The show plays the open sound, lets the panel make itself ready
// and fades the view's canvas group in; the hide plays the close sound, closes the request that opened
// the window and fades the group out. A hide during the fade in starts its own fade from opaque, which
// the show's still running tween does not win over. Main thread only.

#include <memory>
#include <string>

#include "platform/core/Task.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Sounds {
class SoundContext;
}

namespace Ecs::Quendle {

class AFadingPanel : public AArchPanel {
public:
    // Seconds of the windows' fade in and out.
    static constexpr float FadeSeconds = 0.2f;

    // Without a sound context the show and hide are silent.
    AFadingPanel(std::string name, std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                 std::shared_ptr<Ecs::Sounds::SoundContext> sound, float showSeconds = FadeSeconds,
                 float hideSeconds = FadeSeconds);

    // A panel with bus events of its own calls this first.
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;

protected:
    // The panel's own show steps, after the open sound and before the fade in.
    virtual void OnShowing() {}
    // Awaited after OnShowing with the view transparent; false ends the show there, unfaded.
    virtual Platform::Task<bool> BeforeFadeIn();

    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    // The request that opened the window; the hide closes it.
    Ecs::Entity _request = Ecs::Entity::Null;

private:
    Platform::Task<> Show();
    Platform::Task<> Hide();

    float _showSeconds;
    float _hideSeconds;
};

}  // namespace Ecs::Quendle
