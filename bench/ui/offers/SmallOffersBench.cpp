// The HUD asks for the next small offer at every change of show and pause: one walk of the queue over a
// village of eight manufacture buildings (the building provider asks each for its next upgrade), against
// a plain reference scanning the same price lists for the offers' items.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "ui/offers/SmallOffers.hpp"

namespace {

using namespace Ecs::Game;
using namespace Tolvar::Trade;

// The member initialiser fills the first eight words before the constructor body appends Building0
// to Building7. The village makes its structure and item ids from words in this list.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    Words() {
        for (int i = 0; i < 8; ++i) _words.push_back("Building" + std::to_string(i));
    }
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Manufacture", "Resource", "Wood", "Stone", "Planks", "Iron", "Diamond"};
};

// Time stands still through a run: Delta is zero and no code here changes Now, so each call to the
// model sees the same moment and iterations stay comparable.
class Clock final : public Tolvar::ITime {
public:
    double Now = 1'780'000'000.0;
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 100.0f; }
    float RealtimeSinceLoad() const override { return 100.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override {
        return Platform::DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(Now * 1000.0));
    }
    Platform::DateTime GetDayStart(int) const override { return DateTime().Date(); }
};

// Members are initialised in declaration order, which matters here: words exist before the
// factories take them, and game and database before the sheet is made from them.
struct Village {
    Ecs::Game::GameStateScope gameState;
    Words words;
    GameIdFactories factories{words};
    Ecs::World& game = Ecs::World::Create();
    GameDatabase database;
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, database);
    std::vector<ItemId> items{ItemId::Create("Resource", "Wood"), ItemId::Create("Resource", "Stone"),
                              ItemId::Create("Resource", "Planks"), ItemId::Create("Resource", "Iron"),
                              ItemId::Create("Resource", "Diamond")};
    std::shared_ptr<TradeDatabaseAsset> db = std::make_shared<TradeDatabaseAsset>();
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();

    Village() {
        // Eight buildings of five levels, each level asking for three of the first four items.
        for (int b = 0; b < 8; ++b) {
            Structure structure;
            structure.Id = StructureId::Create("Manufacture", "Building" + std::to_string(b));
            structure.Type = EStructureType::Manufacture;
            // The items rotate with building and level, and the first two quantities grow with the
            // level. Building 3 at l = 1 asks for items[0] at 200, items[1] at 100 and items[2] at
            // 20. The modulus of 4 leaves out items[4], Diamond.
            for (int l = 0; l < 5; ++l)
                structure.Levels.push_back({"Prefab",
                                            0,
                                            {{items[(b + l) % 4], 100.0 * (l + 1)},
                                             {items[(b + l + 1) % 4], 50.0 * (l + 1)},
                                             {items[(b + l + 2) % 4], 20.0}}});
            database.Structures.push_back(structure);
            // b % 4 gives levels 0 to 3, each a valid index into the five entries with at least
            // one entry above it.
            game.Create(structure.Id, Level{b % 4});
        }
        const char* ids[] = {"Offer.Wood", "Offer.Stone", "Offer.Planks", "Offer.Diamond"};
        // Indexes into items, paired by position with ids. Iron, index 3, gets no offer; Diamond,
        // index 4, gets one although no building asks for it.
        const int picks[] = {0, 1, 2, 4};
        for (int i = 0; i < 4; ++i) {
            auto offer = std::make_shared<AdvertiseOffer>();
            offer->Id = ProductId(ids[i]);
            offer->ItemId = items[static_cast<std::size_t>(picks[i])];
            offer->Type = i == 1 ? ERewardQuantityType::Percentage : ERewardQuantityType::Flat;
            offer->Quantity = i == 1 ? 0.4 : 25.0;
            db->AdvertiseOffers.push_back(offer);
        }
        auto queue = std::make_shared<AdvertiseOfferQueue>();
        queue->QueueId = ProductId("Offer.Ads");
        // The cycle refers to offers by product id: each of the four ids set above appears in
        // exactly one step.
        queue->Cycle = {{30, 90, 180, EAdsOfferQueueType::Single, {ProductId("Offer.Wood")}},
                        {30, 120, 240, EAdsOfferQueueType::Loop, {ProductId("Offer.Stone"), ProductId("Offer.Planks")}},
                        {20, 300, 600, EAdsOfferQueueType::Single, {ProductId("Offer.Diamond")}}};
        db->AdvertiseOffersQueues.push_back(queue);
    }
    ~Village() { Ecs::World::Destroy(game); }
};

void NextSmallOffer(benchmark::State& state) {
    Village village;
    std::vector<std::shared_ptr<IPlayerResourceRequiredProvider>> providers{
        std::make_shared<Ui::HudWindow::BuildResourceRequiredProvider>(village.game, village.database, *village.sheet)};
    SmallOfferModel model(village.clock, village.db, providers, village.sheet);
    int index = -1;
    for (auto _ : state) {
        // Each call gets the index the last one returned, starting from -1, so the model is asked
        // to go on from there.
        SmallOffer next = model.NextOffer(index);
        index = next.Index;
        benchmark::DoNotOptimize(next.Quantity);
    }
}
BENCHMARK(NextSmallOffer);

// The same questions over the same lists, without the model: for each offer's item, scan every
// building's current price list once for whether and how much it is asked.
void PlainReference(benchmark::State& state) {
    Village village;
    // These point into the village's database, so they hold only while its Structures and Levels
    // are not resized; nothing is added once the village is built.
    std::vector<const std::vector<Price>*> lists;
    for (std::size_t b = 0; b < village.database.Structures.size(); ++b)
        lists.push_back(&village.database.Structures[b].Levels[b % 4].Price);
    std::size_t offer = 0;
    for (auto _ : state) {
        const ItemId item = village.db->AdvertiseOffers[offer]->ItemId;
        // Stays zero when no list asks for the item, as with Diamond. For Wood the scan ends at
        // 300, from buildings 2 and 6.
        double most = 0.0;
        for (const auto* list : lists)
            for (const Price& price : *list)
                if (price.Id == item && price.Quantity > most) most = price.Quantity;
        benchmark::DoNotOptimize(most);
        // Wrapping round the four offers makes the reported time an average over them; each scan
        // reads the same 24 prices.
        offer = (offer + 1) % village.db->AdvertiseOffers.size();
    }
}
BENCHMARK(PlainReference);

}  // namespace
