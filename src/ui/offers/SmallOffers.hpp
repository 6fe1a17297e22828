#pragma once
// The small advertise offers: watch one rewarded advertisement, get an amount of one item. Offers come
// from the catalogue's queue "Offer.Ads", whose entries are walked in a cycle; an entry names one offer
// or a rotation of offers, each with its own repeat rules, and only an offer for an item the player
// needs now is shown. The HUD advances Current once a frame; the advertise-offer window reads it and
// marks it watched. Nothing here is saved: every launch starts the rotation anew.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/game/ITime.hpp"
#include "game/player/IPlayerLevelProvider.hpp"
#include "trade/SmallOffer.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/offers/ResourceRequiredProviders.hpp"

namespace Tolvar::Trade {

class SmallOfferModel final : public ISmallOfferModel {
public:
    struct OfferRun {
        std::int32_t UsedCount = 0;
        // UTC Unix seconds when the offer was last put on show.
        double Timestamp = 0.0;
    };
    struct OfferQueueRun {
        // Where the rotation of each cycle entry starts.
        std::vector<std::int32_t> Queue;
    };

    static const ProductId& QueueName();  // "Offer.Ads"

    SmallOfferModel(std::shared_ptr<ITime> time, std::shared_ptr<const ITradeDatabase> db,
                    std::vector<std::shared_ptr<IPlayerResourceRequiredProvider>> providers,
                    std::shared_ptr<IPlayerLevelProvider> player);

    // The record after the cycle entry currentIndex (-1: none yet); records the chosen offer's run,
    // leaves Current to the caller.
    SmallOffer NextOffer(int currentIndex) override;

    SmallOffer Current;
    const SmallOffer& CurrentOffer() const override { return Current; }
    void SetCurrentOffer(const SmallOffer& offer) override { Current = offer; }

    // When an offer was last put on show; null for one never shown since the launch.
    const OfferRun* Run(const ProductId& offer) const;

private:
    bool IsOfferPossible(const AdvertiseOfferQueue::Value& entry, int queueIndex, ProductId& offerToShow);
    bool IsSingleOfferArePossible(const AdvertiseOfferQueue::Value& entry, ProductId& offerToShow);
    bool IsLoopOfferArePossible(const AdvertiseOfferQueue::Value& entry, int queueIndex, ProductId& offerToShow);
    int GetCurrentLoopIndex(int queueIndex);
    bool IsOfferPossible(const AdvertiseOffer& offer);
    bool IsPlayerLearnAboutOffer(const AdvertiseOffer& offer);
    bool IsWasted(const AdvertiseOffer& offer) const;
    int GetUses(const ProductId& id) const;
    bool IsLastTimeUseOverTimeout(const ProductId& id, int cooldown) const;
    bool IsLastTimeUseOverDayCycle(const ProductId& id, int cooldown) const;
    bool ItIsOverDayCycle(const ProductId& id) const;
    SmallOffer DoOffer(const ProductId& offerId, int queueIndex);
    SmallOffer DoPause();
    void ResetUsesIfTheyAtMaximum(const AdvertiseOffer& offer);
    double GetQuantity(const AdvertiseOffer& offer);

    std::unordered_map<ProductId, OfferRun> _offerRuns;
    std::unordered_map<ProductId, OfferQueueRun> _queueRuns;
    std::shared_ptr<ITime> _time;
    std::shared_ptr<const ITradeDatabase> _db;
    std::vector<std::shared_ptr<IPlayerResourceRequiredProvider>> _playerResourceRequiredProviders;
    std::shared_ptr<IPlayerLevelProvider> _player;
};

}  // namespace Tolvar::Trade

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ui {

// The small offers' part of the advertise-offer window's registrations (game scope): the player-upgrade,
// forge and building providers, each as IPlayerResourceRequiredProvider and itself, in that order, then
// the model as itself. Needs the GameContext, the GameDatabase, the PlayerCharacteristics, ITime and the
// ITradeDatabase.
void RegisterSmallOffers(Platform::Di::ContainerBuilder& builder);

}  // namespace Ui
