/*
 * Answers advertisement shows after a fixed delay. A show starts a detached coroutine that waits
 * and then calls back, while a separate countdown, moved by Tick, decides when a rewarded
 * advertisement counts as ready. The entry-point registration gets Tick called.
 */
#include "trade/AdMok.hpp"

#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Tolvar::Advertising {

namespace {
// Forgotten on purpose: nobody awaits the answer, and it holds nothing of the double.
Platform::Task<> FinishAfter(double seconds, ShowCallback onComplete) {
    co_await Platform::DelayScaled(seconds);
    if (onComplete) onComplete(EShowResult::Finished);
}
}  // namespace

void AdMok::SetOnShowAd(std::function<void(bool)>) { throw TweenEditor::NotImplementedException(); }
void AdMok::ShowBanner() { throw TweenEditor::NotImplementedException(); }
void AdMok::HideBanner() { throw TweenEditor::NotImplementedException(); }
void AdMok::ShowOfferWall(ShowCallback) { throw TweenEditor::NotImplementedException(); }

void AdMok::ShowInterstitial(ShowCallback onComplete) { FinishAfter(2.0, std::move(onComplete)).Forget(); }

void AdMok::ShowRewarded(ShowCallback onComplete) {
    _timeout = 2.0f;
    FinishAfter(2.0, std::move(onComplete)).Forget();
}

// The key is looked at after the countdown, so a press leaves the full 5 s for this frame. Without
// a current loop the countdown stands still, but the key still works.
void AdMok::Tick() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    if (_timeout > 0.0f && loop) _timeout -= loop->Time().DeltaTime;
    if (_capsLockWentDown && _capsLockWentDown()) _timeout = 5.0f;
}

void AdsInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    builder.RegisterEntryPoint<AdMok>([](Platform::Di::Resolver&) { return std::make_shared<AdMok>(); })
        .As<IAds, Platform::Di::IDisposable>();
}

}  // namespace Tolvar::Advertising
