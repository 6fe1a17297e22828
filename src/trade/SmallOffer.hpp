#pragma once
// The current small advertise offer as the HUD steps it and the advertise-offer window reads it: one
// value record, always copied whole, and the model that chooses the next one (which lives with the
// offer windows; the HUD sees it through ISmallOfferModel).

#include <cstdint>

#include "foundation/identifier/ItemId.hpp"
#include "trade/TradeIds.hpp"

namespace Tolvar::Trade {

enum class ESmallOfferState : std::int32_t { Pause = 0, Show = 1 };

struct SmallOffer {
    // Empty in the first record: no offer chosen yet.
    ProductId QueueId = ProductId::None();
    // Empty in a pause record.
    ProductId OfferId = ProductId::None();
    // The chosen entry of the queue's cycle; the next walk starts after it.
    std::int32_t Index = 0;
    // UTC Unix seconds when the record was made.
    double Timestamp = 0.0;
    float PauseDuration = 0.0f;
    float PauseAfterWatchDuration = 0.0f;
    float ShowDuration = 0.0f;
    ESmallOfferState State = ESmallOfferState::Pause;
    Identifier::ItemId Reward{};
    double Quantity = 0.0;
    bool Watched = false;
};

class ISmallOfferModel {
public:
    virtual ~ISmallOfferModel() = default;
    virtual const SmallOffer& CurrentOffer() const = 0;
    virtual void SetCurrentOffer(const SmallOffer& offer) = 0;
    // The record after the cycle entry currentIndex (-1: none yet); leaves the current record as it is.
    virtual SmallOffer NextOffer(int currentIndex) = 0;
};

}  // namespace Tolvar::Trade
