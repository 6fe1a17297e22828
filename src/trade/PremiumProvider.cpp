/*
 * Turns a finished advertisement into one counted try, a frame later, and opens the offer pop-up
 * when the premium storage agrees. The cancellation source ties the waiting coroutine to the
 * provider's lifetime.
 */
#include "trade/PremiumProvider.hpp"

#include <utility>

#include "app/input/InputExtensions.hpp"
#include "platform/core/Awaitables.hpp"

namespace Ui {

PremiumProvider::PremiumProvider(std::shared_ptr<Tolvar::Trade::IPremiumStorage> premium,
                                 std::shared_ptr<Ecs::Input::InputContext> input)
    : _premium(std::move(premium)), _input(std::move(input)) {}

PremiumProvider::~PremiumProvider() { _pending.Cancel(); }

bool PremiumProvider::IsPremiumEnabled() const { return _premium->GetPremiumState(); }

void PremiumProvider::TryShowPremium(Tolvar::Advertising::EShowResult result) {
    if (result != Tolvar::Advertising::EShowResult::Finished) return;
    // Nobody awaits this task; the token is its only link to the provider's end.
    FireNextFrame(_pending.Token()).Forget();
}

Platform::Task<> PremiumProvider::FireNextFrame(Platform::CancellationToken token) {
    auto frame = Platform::NextFrame(token);
    const bool next = co_await frame;
    // A cancelled wait means the provider is gone: nothing of it may be touched.
    if (next) FireEvents();
}

void PremiumProvider::FireEvents() {
    // The try is counted even when the answer is no, so call this once per finished advertisement.
    if (_premium->IncrementTryShow()) Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "PremiumOffer");
}

}  // namespace Ui
