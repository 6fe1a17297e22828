/*
 * Keeps one bundle offer running and steps it along the catalogue's chain. Nothing counts down by
 * itself: the time left is worked out from the start, the offer's duration and the clock whenever
 * it is asked for. Load sets the offer and must run before a reminder is sent, because the
 * reminder takes its texts from the current offer. A timeout or a matching purchase then goes
 * through NextOffer, which renews the start and the reminder together.
 */
#include "trade/BundleOffers.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/dateandtime/TimeExtensions.hpp"
#include "platform/di/Scope.hpp"

namespace Tolvar::Trade {

using Ecs::Notifications::ENotificationGroup;

namespace {
// Whole seconds toward zero, held to the int range (a broken saved start can be anything).
int WholeSeconds(double seconds) {
    // Written as a negation so that NaN also gives 0; converting NaN to int is undefined.
    if (!(seconds > 0.0)) return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}
}  // namespace

BundleOfferProcessor::BundleOfferProcessor(std::shared_ptr<const ITradeDatabase> db, std::shared_ptr<ITime> time,
                                           std::shared_ptr<Ecs::Notifications::IGameNotifications> notifications)
    : _db(std::move(db)), _time(std::move(time)), _notifications(std::move(notifications)) {}

float BundleOfferProcessor::Cooldown() const {
    if (!Current) return 0.0f;
    // The subtraction is done in double and only the difference becomes a float: at today's Unix
    // times, floats are 128 seconds apart.
    const float left = Current->Duration - static_cast<float>(_time->Timestamp() - Timestamp);
    // A start that is no number reads as run out, so the offer moves on instead of never ending.
    if (std::isnan(left) || left < 0.0f) return 0.0f;
    return left;
}

void BundleOfferProcessor::Load(const IBundleOfferSave* save) {
    if (save) {
        Timestamp = save->Timestamp();
        const BundleOffer* saved = nullptr;
        Current = _db->TryGetBundleOffer(save->Current(), saved) ? saved : &_db->GetFirstBundleOffer();
        Notify(WholeSeconds(Cooldown()));
        // An offer with a second or less left is replaced at once. However long the game was
        // closed, the chain moves one step and the new offer gets its full duration.
        if (Cooldown() <= 1.0f) NextOffer();
        return;
    }
    Timestamp = _time->Timestamp();
    Current = &_db->GetFirstBundleOffer();
    Notify(WholeSeconds(Cooldown()));
}

const BundleOffer& BundleOfferProcessor::NextOffer() {
    if (!Current) Current = &_db->GetFirstBundleOffer();
    const BundleOffer* next = nullptr;
    // When the next id is not found, the current offer stays and only its start is renewed.
    if (_db->TryGetBundleOffer(Current->Next, next)) Current = next;
    Timestamp = _time->Timestamp();
    // The previous offer's reminder would announce the end of an offer that no longer runs.
    if (_notifications) _notifications->RemoveAll(ENotificationGroup::Offers);
    Notify(WholeSeconds(Current->Duration));
    return *Current;
}

void BundleOfferProcessor::OnPurchase(const ProductEntry& entry) {
    if (Current && entry.Id == Current->Product) NextOffer();
}

void BundleOfferProcessor::Notify(int secondsLeft) {
    SendNotification(secondsLeft, Current->NotificationHeader, Current->NotificationBody);
}

void BundleOfferProcessor::SendNotification(int secondsLeft, const LocalizationId& header, const LocalizationId& body) {
    // With less than a day left this returns before clearing the group, so callers that change the
    // offer must remove the old reminder themselves. With 90000 seconds left, the reminder is set
    // 3600 seconds from now, before SkipNight adjusts it.
    if (secondsLeft < SecondsInDay || !_notifications) return;
    _notifications->RemoveAll(ENotificationGroup::Offers);
    const Platform::DateTime at = _time->DateTime().ToLocalTime().AddSeconds(secondsLeft - SecondsInDay);
    _notifications->Send(header, body, ENotificationGroup::Offers, DateAndTime::TimeExtensions::SkipNight(at));
}

void RegisterBundleOfferProcessor(Platform::Di::ContainerBuilder& builder) {
    builder
        .Register<BundleOfferProcessor>([](Platform::Di::Resolver& r) {
            return std::make_shared<BundleOfferProcessor>(r.Resolve<ITradeDatabase>(), r.Resolve<ITime>(),
                                                          r.Resolve<Ecs::Notifications::IGameNotifications>());
        })
        .AsSelfAnd<IPurchaseSuccessListener>();
}

}  // namespace Tolvar::Trade
