/*
 * Bridges game callbacks to shared analytics objects that do the counting and sending. The one
 * piece of changing state is the latch that turns a flag polled on each tick into one report per
 * rise. Both location reports are filed under StartLocation.
 */
#include "telemetry/AnalyticsHooks.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "app/game/UiButtons.hpp"

namespace Ecs::Game::Analytics {

namespace {

// Toward zero, held within 32 bits (a reward is authored, not trusted to fit).
std::int32_t Whole(double quantity) {
    // fmax and fmin ignore a NaN operand, so without this check NaN would come out as the low
    // limit.
    if (std::isnan(quantity)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamping precedes the cast because converting an out-of-range double is undefined: 3e9
    // becomes 2147483647, and -2.7 becomes -2.
    return static_cast<std::int32_t>(std::trunc(std::fmin(std::fmax(quantity, low), high)));
}

}  // namespace

CurrencyOnQuestStateListener::CurrencyOnQuestStateListener(
    std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> balance)
    : _balance(std::move(balance)) {}

void CurrencyOnQuestStateListener::QuestComplete(const Quest& quest) {
    for (const Price& reward : quest.Rewards) _balance->TryAddFreeCurrency(reward.Id, Whole(reward.Quantity));
}

void CurrencyOnQuestStateListener::QuestStart(const Quest&) {}

}  // namespace Ecs::Game::Analytics

namespace Ecs::Game {

SceneLoadedAnalytics::SceneLoadedAnalytics(std::shared_ptr<Analytics::LocationAnalytics> location)
    : _location(std::move(location)) {}

void SceneLoadedAnalytics::OnGameSceneInitialized() { _location->Visit(Analytics::StartLocation); }

InventoryFullAnalytics::InventoryFullAnalytics(std::shared_ptr<Analytics::LocationAnalytics> location)
    : _location(std::move(location)) {}

void InventoryFullAnalytics::Tick() {
    if (!Tolvar::UiButtons::TooMuchToHandleDispose()) {
        // Rearms the report once the overload ends.
        _send = false;
        return;
    }
    if (_send) return;
    _location->InventoryFull(Analytics::StartLocation);
    _send = true;
}

}  // namespace Ecs::Game
