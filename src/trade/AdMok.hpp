#pragma once
// An IAds that needs no advertising service: a rewarded advertisement counts as ready 5 s of game time
// after start and 2 s after each rewarded show, and every show answers Finished 2 s of game time after
// its call (an interstitial too, although none is ever ready). A key that went down (Caps Lock, where the
// front end reports it) makes rewarded advertisements unready for 5 s, for trying the paths callers take
// when none is ready. No scope of the game runs it: the project scope uses the service wrappers.

#include <functional>
#include <memory>

#include "platform/di/EntryPoints.hpp"
#include "platform/di/Scope.hpp"
#include "trade/Ads.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Tolvar::Advertising {

class AdMok final : public IAds, public Platform::Di::ITickable, public Platform::Di::IDisposable {
public:
    // Whether Caps Lock went down in this frame; none: never.
    explicit AdMok(std::function<bool()> capsLockWentDown = nullptr) : _capsLockWentDown(std::move(capsLockWentDown)) {}

    bool IsShowing() const override { return false; }
    bool IsReadyInterstitial() const override { return false; }
    bool IsReadyRewarded() const override { return _timeout < 0.01f; }
    bool IsAvailableRewarded() const override { return IsReadyRewarded(); }
    bool IsReadyOfferWall() const override { return false; }
    void SetOnShowAd(std::function<void(bool)> onShowAd) override;
    void ShowBanner() override;
    void HideBanner() override;
    void Initialize() override {}
    void ShowInterstitial(ShowCallback onComplete) override;
    void RequestInterstitial() override {}
    void ShowRewarded(ShowCallback onComplete) override;
    void ShowOfferWall(ShowCallback onComplete) override;

    void Tick() override;
    void Dispose() override { _disposable.Dispose(); }

    float Timeout() const { return _timeout; }

private:
    ::Ecs::Quendle::CompositeDisposable _disposable;
    float _timeout = 5.0f;
    std::function<bool()> _capsLockWentDown;
};

struct AdsInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Advertising
