/*
 * Picks the next small offer by walking the queue's cycle from the entry after the current one,
 * and answers with a pause record when no entry has a possible offer. The resource providers
 * decide whether an offer suits the player and how much a percentage reward gives, while the run
 * kept for each shown offer feeds the cooldown and use checks. Checking leaves those runs alone; a
 * chosen offer gets its new timestamp just before its record is returned. The closing part
 * registers the three providers, then the model that takes them as a list.
 */
#include "ui/offers/SmallOffers.hpp"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "platform/core/Errors.hpp"
#include "platform/di/Scope.hpp"

namespace Tolvar::Trade {

namespace {
// Seconds since the Unix epoch of a point in time, local or UTC.
double UnixSeconds(Platform::DateTime time) {
    // Dividing by 1000.0 keeps the milliseconds as a fraction: 1500 ms becomes 1.5 s.
    return static_cast<double>(time.ToUniversalTime().ToUnixMilliseconds()) / 1000.0;
}

// Being noreturn, it can end a non-void method after a switch that has no default: a value outside
// the enumerators throws there instead of running off the end.
[[noreturn]] void OutOfRange(const char* parameter, std::int32_t value) {
    throw Platform::ArgumentOutOfRangeException(parameter, std::to_string(value));
}
}  // namespace

const ProductId& SmallOfferModel::QueueName() {
    static const ProductId id("Offer.Ads");
    return id;
}

SmallOfferModel::SmallOfferModel(std::shared_ptr<ITime> time, std::shared_ptr<const ITradeDatabase> db,
                                 std::vector<std::shared_ptr<IPlayerResourceRequiredProvider>> providers,
                                 std::shared_ptr<IPlayerLevelProvider> player)
    : _time(std::move(time)),
      _db(std::move(db)),
      _playerResourceRequiredProviders(std::move(providers)),
      _player(std::move(player)) {}

// The pointer leads into the map. Inserting other offers does not move an entry of an
// unordered_map, so it stays valid until that entry is erased.
const SmallOfferModel::OfferRun* SmallOfferModel::Run(const ProductId& offer) const {
    const auto it = _offerRuns.find(offer);
    return it == _offerRuns.end() ? nullptr : &it->second;
}

SmallOffer SmallOfferModel::NextOffer(int currentIndex) {
    const AdvertiseOfferQueue& queue = _db->GetAdvertiseOfferQueue(QueueName());
    const int n = static_cast<int>(queue.Cycle.size());
    for (int i = 0; i < n; ++i) {
        // With three entries and currentIndex 2 the probes are 0, 1, 2, so the current entry comes
        // last and may be chosen again; -1 starts at 0. The remainder keeps the sign of a negative
        // index, hence the correction below: -3 gives -2, then 1. An empty cycle skips the loop
        // and with it the division by zero.
        int q = (currentIndex + 1 + i) % n;
        if (q < 0) q += n;
        ProductId offer;
        if (IsOfferPossible(queue.Cycle[static_cast<std::size_t>(q)], q, offer)) return DoOffer(offer, q);
    }
    return DoPause();
}

bool SmallOfferModel::IsOfferPossible(const AdvertiseOfferQueue::Value& entry, int queueIndex, ProductId& offerToShow) {
    switch (entry.Type) {
        case EAdsOfferQueueType::Single:
            return IsSingleOfferArePossible(entry, offerToShow);
        case EAdsOfferQueueType::Loop:
            return IsLoopOfferArePossible(entry, queueIndex, offerToShow);
    }
    OutOfRange("Type", static_cast<std::int32_t>(entry.Type));
}

// Considers just the first offer of the entry. offerToShow is written on success alone, so a
// refused entry leaves it untouched.
bool SmallOfferModel::IsSingleOfferArePossible(const AdvertiseOfferQueue::Value& entry, ProductId& offerToShow) {
    if (entry.Offers.empty()) return false;
    const AdvertiseOffer& offer = _db->GetAdvertiseOffer(entry.Offers.front());
    if (!IsPlayerLearnAboutOffer(offer)) return false;
    // The cooldown holds back an offer whose count is below a Maximum of at least 1: with Maximum
    // 3, a count of 2 has to wait and a count of 3 does not.
    if (IsWasted(offer) && !IsLastTimeUseOverTimeout(offer.Id, offer.Cooldown)) return false;
    offerToShow = offer.Id;
    return true;
}

bool SmallOfferModel::IsLoopOfferArePossible(const AdvertiseOfferQueue::Value& entry, int queueIndex,
                                             ProductId& offerToShow) {
    const std::size_t m = entry.Offers.size();
    // An empty rotation must leave here, because the probes below take a remainder by m.
    if (m == 0) return false;
    const std::size_t start = static_cast<std::size_t>(GetCurrentLoopIndex(queueIndex));
    // m + 1 probes: the start offer is asked again last.
    for (std::size_t k = 0; k <= m; ++k) {
        const AdvertiseOffer& offer = _db->GetAdvertiseOffer(entry.Offers[(start + k) % m]);
        if (IsOfferPossible(offer)) {
            offerToShow = offer.Id;
            return true;
        }
    }
    return false;
}

int SmallOfferModel::GetCurrentLoopIndex(int queueIndex) {
    const std::size_t n = _db->GetAdvertiseOfferQueue(QueueName()).Cycle.size();
    OfferQueueRun& run = _queueRuns[QueueName()];
    // The stored starts are used only while there is one for each cycle entry. On the first call
    // the vector is empty, so a cycle of four entries gets four zeros; a cycle of another length
    // later resets them all.
    if (run.Queue.size() == n) return std::max(0, run.Queue[static_cast<std::size_t>(queueIndex)]);
    run.Queue.assign(n, 0);
    return 0;
}

bool SmallOfferModel::IsOfferPossible(const AdvertiseOffer& offer) {
    if (!IsPlayerLearnAboutOffer(offer)) return false;
    switch (offer.Loop) {
        case EAdsOfferLoopType::None:
            return true;
        case EAdsOfferLoopType::Time:
            return IsLastTimeUseOverDayCycle(offer.Id, offer.Cooldown) || !IsWasted(offer);
        case EAdsOfferLoopType::DayCycle:
            return IsLastTimeUseOverTimeout(offer.Id, offer.Cooldown) || !IsWasted(offer);
    }
    OutOfRange("Loop", static_cast<std::int32_t>(offer.Loop));
}

bool SmallOfferModel::IsPlayerLearnAboutOffer(const AdvertiseOffer& offer) {
    // One accepting provider is enough; with an empty provider list no offer is possible.
    for (const auto& provider : _playerResourceRequiredProviders)
        if (provider->Accepts(offer)) return true;
    return false;
}

// Uses left before the maximum: the cooldown applies.
bool SmallOfferModel::IsWasted(const AdvertiseOffer& offer) const {
    return offer.Maximum >= 1 && GetUses(offer.Id) < offer.Maximum;
}

int SmallOfferModel::GetUses(const ProductId& id) const {
    const OfferRun* run = Run(id);
    return run ? run->UsedCount : 0;
}

bool SmallOfferModel::IsLastTimeUseOverTimeout(const ProductId& id, int cooldown) const {
    const OfferRun* run = Run(id);
    if (!run) return true;
    // Strictly greater, with the stored time cut to whole seconds: shown at 1000.9 with a cooldown
    // of 60, the offer still waits at 1060.0 and is free at 1060.5. An offer without a run has
    // nothing to wait for.
    return UnixSeconds(_time->DateTime()) - std::trunc(run->Timestamp) > static_cast<double>(cooldown);
}

bool SmallOfferModel::IsLastTimeUseOverDayCycle(const ProductId& id, int cooldown) const {
    return ItIsOverDayCycle(id) || IsLastTimeUseOverTimeout(id, cooldown);
}

bool SmallOfferModel::ItIsOverDayCycle(const ProductId& id) const {
    const OfferRun* run = Run(id);
    if (!run) return true;
    // True when the offer was last shown before the day start; one shown exactly at it counts as
    // shown in that day.
    return UnixSeconds(_time->GetDayStart(0)) - std::trunc(run->Timestamp) > 0.0;
}

SmallOffer SmallOfferModel::DoOffer(const ProductId& offerId, int queueIndex) {
    const AdvertiseOfferQueue& queue = _db->GetAdvertiseOfferQueue(QueueName());
    const AdvertiseOffer& offer = _db->GetAdvertiseOffer(offerId);
    // at() throws on an index outside the cycle, and does so before the run is changed.
    const auto& entry = queue.Cycle.at(static_cast<std::size_t>(queueIndex));
    SmallOffer record;
    // Before the run is touched: a failing quantity leaves the runs as they were.
    record.Quantity = GetQuantity(offer);
    record.QueueId = queue.QueueId;
    record.OfferId = offerId;
    record.Index = queueIndex;
    record.Timestamp = _time->Timestamp();
    record.PauseDuration = entry.Pause;
    record.PauseAfterWatchDuration = entry.PauseAfterWatch;
    record.ShowDuration = entry.Duration;
    record.State = ESmallOfferState::Show;
    record.Reward = offer.ItemId;
    record.Watched = false;
    ResetUsesIfTheyAtMaximum(offer);
    return record;
}

SmallOffer SmallOfferModel::DoPause() {
    SmallOffer record;
    record.QueueId = QueueName();
    record.Timestamp = _time->Timestamp();
    record.State = ESmallOfferState::Pause;
    return record;
}

void SmallOfferModel::ResetUsesIfTheyAtMaximum(const AdvertiseOffer& offer) {
    const int uses = GetUses(offer.Id);
    OfferRun& run = _offerRuns[offer.Id];
    // With a Maximum of 3, a count of 2 is kept and a count of 3 starts again at 0. The timestamp
    // is renewed either way, so the cooldown counts from the showing, not from the watching.
    run.UsedCount = uses < offer.Maximum ? uses : 0;
    run.Timestamp = _time->Timestamp();
}

// A flat reward is the catalogue's quantity as it stands; the rounding and the minimum below apply
// to percentage rewards only.
double SmallOfferModel::GetQuantity(const AdvertiseOffer& offer) {
    switch (offer.Type) {
        case ERewardQuantityType::Flat:
            return offer.Quantity;
        case ERewardQuantityType::Percentage: {
            for (const auto& provider : _playerResourceRequiredProviders) {
                // The first accepting provider sets the amount, so the order of the list matters
                // when two accept the same offer.
                if (!provider->Accepts(offer)) continue;
                const double required = provider->HowManyResourcePlayerRequired(offer);
                const double factor = _player->Level() >= 4 ? offer.Quantity : 1.5;
                // Below level 4 the factor is 1.5, whatever the offer's quantity: 121 required
                // gives 181.5, so 181. From level 4 a quantity of 0.5 turns 301 into 150. A small
                // need such as 20 gives 30 and is raised to 50.
                return std::max(std::floor(required * factor), 50.0);
            }
            throw std::runtime_error(fmt::format("Can't find suitable provider for offer '{0}' with itemId: '{1}'!",
                                                 offer.Id, offer.ItemId.ToString()));
        }
    }
    OutOfRange("Type", static_cast<std::int32_t>(offer.Type));
}

}  // namespace Tolvar::Trade

namespace Ui {

using Platform::Di::Resolver;

namespace {
// A provider with the world, database and sheet it refers to, alive as long as it is.
template <class P>
std::shared_ptr<P> MakeProvider(Resolver& r) {
    // Members are destroyed in reverse order, so Provider must stay last: it goes before the
    // objects it was built from.
    struct Holder {
        std::shared_ptr<Ecs::Game::GameContext> Game;
        std::shared_ptr<Ecs::Game::GameDatabase> Database;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::unique_ptr<P> Provider;
    };
    auto holder = std::make_shared<Holder>();
    holder->Game = r.Resolve<Ecs::Game::GameContext>();
    holder->Database = r.Resolve<Ecs::Game::GameDatabase>();
    holder->Characteristics = r.Resolve<Ecs::Game::PlayerCharacteristics>();
    holder->Provider = std::make_unique<P>(holder->Game->World, *holder->Database, *holder->Characteristics);
    // The returned pointer shares the holder's count but points at the provider, so the last copy
    // to go frees the whole holder.
    return std::shared_ptr<P>(holder, holder->Provider.get());
}
}  // namespace

void RegisterSmallOffers(Platform::Di::ContainerBuilder& builder) {
    using Tolvar::Trade::IPlayerResourceRequiredProvider;
    builder.Register<HudWindow::PlayerResourceRequiredProvider>(MakeProvider<HudWindow::PlayerResourceRequiredProvider>)
        .AsSelfAnd<IPlayerResourceRequiredProvider>();
    builder.Register<HudWindow::ForgeResourceRequiredProvider>(MakeProvider<HudWindow::ForgeResourceRequiredProvider>)
        .AsSelfAnd<IPlayerResourceRequiredProvider>();
    builder.Register<HudWindow::BuildResourceRequiredProvider>(MakeProvider<HudWindow::BuildResourceRequiredProvider>)
        .AsSelfAnd<IPlayerResourceRequiredProvider>();
    builder
        .Register<Tolvar::Trade::SmallOfferModel>([](Resolver& r) {
            // The PlayerCharacteristics serves as the level provider that GetQuantity asks.
            return std::make_shared<Tolvar::Trade::SmallOfferModel>(
                r.Resolve<Tolvar::ITime>(), r.Resolve<Tolvar::Trade::ITradeDatabase>(),
                r.ResolveAll<IPlayerResourceRequiredProvider>(), r.Resolve<Ecs::Game::PlayerCharacteristics>());
        })
        .AsSelfAnd<Tolvar::Trade::ISmallOfferModel>();
}

}  // namespace Ui
