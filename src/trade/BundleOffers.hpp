#pragma once
// The time-limited bundle offers: one current offer of the catalogue's chain and the moment it started.
// The chain moves one step when the offer runs out or is bought, in its window or in the shop (the last
// offer starts over), and an expiry notification is scheduled one day before the current offer ends. The
// current offer and its start are saved with the game ("Offers"); a saved offer that the catalogue no
// longer has falls back to the first one, keeping the saved start.

#include <memory>

#include "app/game/ITime.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/TradeDatabase.hpp"

namespace Tolvar::Trade {

// The saved state of the bundle offers.
class IBundleOfferSave {
public:
    virtual ~IBundleOfferSave() = default;
    virtual const OfferId& Current() const = 0;
    virtual double Timestamp() const = 0;
};

class BundleOfferProcessor final : public IPurchaseSuccessListener {
public:
    static constexpr int SecondsInDay = 86400;

    BundleOfferProcessor(std::shared_ptr<const ITradeDatabase> db, std::shared_ptr<ITime> time,
                         std::shared_ptr<Ecs::Notifications::IGameNotifications> notifications);

    // Null before Load.
    const BundleOffer* Current = nullptr;
    // UTC Unix seconds when the current offer started.
    double Timestamp = 0.0;

    // Seconds left of the current offer, never below 0.
    float Cooldown() const;
    // The state at the start of a game: from the save, or (null) the first offer started now.
    void Load(const IBundleOfferSave* save);
    // The next offer of the chain (the current one again at its end), started now.
    const BundleOffer& NextOffer();
    // The current offer ran out.
    void Timeout() { NextOffer(); }
    // A shop purchase of the current offer's product moves the chain on, as its window's purchase does;
    // otherwise the discounted bundle could be bought again at every opening of the shop.
    void OnPurchase(const ProductEntry& entry) override;
    void SendNotification(int secondsLeft, const LocalizationId& header, const LocalizationId& body);

private:
    void Notify(int secondsLeft);

    std::shared_ptr<const ITradeDatabase> _db;
    std::shared_ptr<ITime> _time;
    std::shared_ptr<Ecs::Notifications::IGameNotifications> _notifications;
};

}  // namespace Tolvar::Trade

namespace Platform::Di {
class ContainerBuilder;
}

namespace Tolvar::Trade {

// The bundle offers' part of the bundle-offer window's registrations (game scope): the processor, as
// itself and as a purchase-success listener of the shop. Needs the ITradeDatabase, ITime and IGameNotifications.
void RegisterBundleOfferProcessor(Platform::Di::ContainerBuilder& builder);

}  // namespace Tolvar::Trade
