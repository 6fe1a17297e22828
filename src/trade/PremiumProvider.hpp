#pragma once
// The user interface's view of premium: whether it is on, and, after a finished interstitial
// advertisement, the premium offer pop-up on the next frame for the tries the premium storage allows
// (the 1st, 4th, 7th ... 16th). A pending pop-up is dropped when the provider goes. Main thread only.

#include <memory>

#include "app/input/InputComponents.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/core/Task.hpp"
#include "trade/Ads.hpp"
#include "trade/Premium.hpp"

namespace Ui {

class PremiumProvider {
public:
    PremiumProvider(std::shared_ptr<Tolvar::Trade::IPremiumStorage> premium,
                    std::shared_ptr<Ecs::Input::InputContext> input);
    ~PremiumProvider();
    PremiumProvider(const PremiumProvider&) = delete;
    PremiumProvider& operator=(const PremiumProvider&) = delete;

    bool IsPremiumEnabled() const;
    // The interstitial's callback: only Finished queues FireEvents for the next frame.
    void TryShowPremium(Tolvar::Advertising::EShowResult result);
    void FireEvents();

private:
    Platform::Task<> FireNextFrame(Platform::CancellationToken token);

    std::shared_ptr<Tolvar::Trade::IPremiumStorage> _premium;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    Platform::CancellationSource _pending;
};

}  // namespace Ui
