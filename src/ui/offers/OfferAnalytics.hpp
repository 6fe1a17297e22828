#pragma once
// What the offer windows report of the offers shown (the reporting class sits above this library).

#include "foundation/identifier/ItemId.hpp"
#include "trade/TradeIds.hpp"

namespace Tolvar::Trade {

class IImpressionAnalytics {
public:
    virtual ~IImpressionAnalytics() = default;
    // A small advertise offer's reward was given; `item`: its first reward.
    virtual void Vast(const Identifier::ItemId& item) = 0;
    virtual void BundlesShow(const OfferId& offer) = 0;
    virtual void BundlesClose(const OfferId& offer) = 0;
    virtual void BundlesBuy(const OfferId& offer, bool success) = 0;
};

}  // namespace Tolvar::Trade
