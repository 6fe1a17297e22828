#include "ui/framework/FadingPanel.hpp"

#include "app/input/InputExtensions.hpp"
#include "audio/SoundContext.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"

namespace Ecs::Quendle {

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowAsyncEvent;

namespace {
// The canvas group on the panel's view root, or null (no view yet, or no group authored).
Platform::Ui::CanvasGroup* Group(const AArchPanel& panel) {
    auto* view = dynamic_cast<Platform::Component*>(panel.ViewLoader().View());
    if (view == nullptr || view->IsDestroyed()) return nullptr;
    return view->GetGameObject().GetComponent<Platform::Ui::CanvasGroup>();
}

// Sets the group's alpha to `from` and tweens it to `to`; completes when the tween ends. Without a group
// nothing happens; without a tween runner the alpha jumps to `to`.
Platform::Task<> Fade(const AArchPanel& panel, float from, float to, float seconds) {
    Platform::Ui::CanvasGroup* group = Group(panel);
    if (group == nullptr) co_return;
    group->alpha = from;
    auto* runner = Platform::Tweening::TweenRunner::Current();
    if (runner == nullptr || seconds <= 0.0f) {
        group->alpha = to;
        co_return;
    }
    auto weak = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
    auto tween = runner->To(from, to, seconds, [weak](float alpha) {
        if (auto* g = weak.Get()) g->alpha = alpha;
    });
    Platform::Task<bool> finished = runner->WaitForCompletion(tween.Handle());
    co_await finished;
}
}  // namespace

AFadingPanel::AFadingPanel(std::string name, std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                           std::shared_ptr<Ecs::Sounds::SoundContext> sound, float showSeconds, float hideSeconds)
    : AArchPanel(std::move(name), std::move(loader)),
      _sound(std::move(sound)),
      _showSeconds(showSeconds),
      _hideSeconds(hideSeconds) {}

void AFadingPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AArchPanel::InjectBus(bus);
    Hold(bus.Subscribe(EWindowAsyncEvent::OnShow, Callback<Platform::Task<>()>::Bind<&AFadingPanel::Show>(this)));
    Hold(bus.Subscribe(EWindowAsyncEvent::OnHide, Callback<Platform::Task<>()>::Bind<&AFadingPanel::Hide>(this)));
}

Platform::Task<bool> AFadingPanel::BeforeFadeIn() { return Platform::FromResult(true); }

Platform::Task<> AFadingPanel::Show() {
    if (_sound) _sound->PlayUiOpen();
    // Transparent already while the panel makes itself ready, so a wait shows nothing half drawn.
    if (Platform::Ui::CanvasGroup* group = Group(*this)) group->alpha = 0.0f;
    OnShowing();
    Platform::Task<bool> ready = BeforeFadeIn();
    const bool fadeIn = co_await ready;
    if (!fadeIn) co_return;
    Platform::Task<> fade = Fade(*this, 0.0f, 1.0f, _showSeconds);
    co_await fade;
}

Platform::Task<> AFadingPanel::Hide() {
    if (_sound) _sound->PlayUiClose();
    Ecs::Input::InputExtensions::Close(_request);
    Platform::Task<> fade = Fade(*this, 1.0f, 0.0f, _hideSeconds);
    co_await fade;
}

}  // namespace Ecs::Quendle
