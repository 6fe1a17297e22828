/*
 * Lets window models run on real inventory and shop objects while the services around them are
 * replaced by recorders. Statistics add up in a map, texts are answered from a map, and reports
 * and analytics events pile up as strings that a test compares afterwards. Tests put items into
 * the bag or the base by cell index and read totals back by item id. A pop-up is requested as an
 * entity in the input world, and PopUp turns that request into a name and a list. The fixture's
 * members build on one another, so their order of declaration matters.
 */
#pragma once
// A game world with a placed player (health, position, a bag of four cells), the base storage of four
// cells, the shop over it, a counting statistics store and a characteristic sheet; the id factories
// over a word list that names every id the windows use. Every static table is emptied afterwards.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../game/world/InventorySupport.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"

namespace WindowsTest {

using namespace Ecs::Game;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    // Hands out a reference to the member and not a copy, so this object must outlive whoever
    // keeps the list.
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{
        "None",  "Resource",  "Wood",     "Stone",    "Coal",     "Block",       "Diamond",  "Currency", "Crystal",
        "Tool",  "Axe",       "Pickaxe",  "Weapon",   "Sword",    "Bow",         "3",        "4",        "5",
        "6",     "7",         "0",        "1",        "2",        "Balance",     "All",      "Buy",      "Shop",
        "Spent", "Offer",     "Free",     "Craft",    "Boost",    "Player",      "Death",    "Premium",  "Purchased",
        "Show",  "Count",     "One",      "Time",     "Products", "Received",    "Produced", "Recipe",   "Used",
        "Forge", "Structure", "House",    "Workshop", "Plank",    "Manufacture", "Upgrade",  "Common",   "Uncommon",
        "Rare",  "Epic",      "Legendary"};
};

// Counters by dotted name.
class CountingStatistics final : public Tolvar::Statistics::IStatistics {
public:
    void Print() override {}
    void Increment(const Tolvar::Statistics::StatisticsId& parameter, double value) override {
        // The first increment creates the counter at 0.0 and adds to it. A name that is absent
        // from Totals was therefore never counted, which tests use to prove that nothing happened.
        Totals[parameter.ToString()] += value;
    }
    bool Has(const Tolvar::Statistics::StatisticsId& key) const override { return Totals.contains(key.ToString()); }
    Tolvar::Statistics::StatisticsEntry Get(const Tolvar::Statistics::StatisticsId& key) const override {
        const auto it = Totals.find(key.ToString());
        // Reading an unknown counter gives 0.0 and does not create it. The other two fields are
        // fixed, so a test cannot learn anything from them.
        return {it == Totals.end() ? 0.0 : it->second, 1, 0.0};
    }
    bool TryGet(const Tolvar::Statistics::StatisticsId& key,
                Tolvar::Statistics::StatisticsEntry& result) const override {
        // On a missing counter result is left untouched, so callers have to look at the return
        // value.
        if (!Has(key)) return false;
        result = Get(key);
        return true;
    }
    Tolvar::Statistics::StatisticsDictionary GetGroup(const Tolvar::Statistics::StatisticsId&) const override {
        // Groups are not modelled: the answer is an empty dictionary even when matching counters
        // exist in Totals.
        return {};
    }
    std::map<std::string, double> Totals;
};

// Texts by dotted key; a key without one reads as the key itself.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Localization::LocalizationId& id) const override { return Values.contains(id.ToString()); }
    std::string Get(const Tolvar::Localization::LocalizationId& id) const override {
        const auto it = Values.find(id.ToString());
        return it == Values.end() ? id.ToString() : it->second;
    }
    bool TryGet(const Tolvar::Localization::LocalizationId& id, std::string& result) const override {
        // Unlike Get, which falls back to the key, this reports a missing text as false and leaves
        // result alone.
        if (!Has(id)) return false;
        result = Get(id);
        return true;
    }
    std::map<std::string, std::string> Values;
};

// Every report as one line, "Operation argument ...", in call order.
class Reports final : public Analytics::IProgressAnalytics,
                      public Analytics::IFunnelAnalytics,
                      public Analytics::IUiAnalytics {
public:
    // The id is written in its dotted form and the level follows, as in "PlayerUpgrade
    // Upgrade.Speed 3".
    void PlayerUpgrade(const UpgradeId& upgrade, std::int32_t level) override {
        Add("PlayerUpgrade " + upgrade.ToString() + " " + std::to_string(level));
    }
    void PlayerBuild(const StructureId& structure, std::int32_t level) override {
        Add("PlayerBuild " + structure.ToString() + " " + std::to_string(level));
    }
    void PlayerWeapon(const ItemId& tool) override { Add("PlayerWeapon " + tool.ToString()); }
    void PlayerCraft(const StructureId& structure, const ItemId& recipe, std::int32_t level) override {
        Add("PlayerCraft " + structure.ToString() + " " + recipe.ToString() + " " + std::to_string(level));
    }
    void BundlesImpression() override { Add("BundlesImpression"); }
    void BundlesShow() override { Add("BundlesShow"); }
    void BundlesClose() override { Add("BundlesClose"); }
    // The flag is spelled True or False with a capital, and tests compare whole lines, so the
    // spelling counts.
    void BundlesBuy(bool success) override { Add(success ? "BundlesBuy True" : "BundlesBuy False"); }
    void DeathShow() override { Add("DeathShow"); }
    void DeathReviveCrystal() override { Add("DeathReviveCrystal"); }
    void DeathReviveAds(bool adsReady) override { Add(adsReady ? "DeathReviveAds True" : "DeathReviveAds False"); }
    void StatisticsWindow() override { Add("StatisticsWindow"); }
    void DisableMusic() override { Add("DisableMusic"); }
    void DisableSound() override { Add("DisableSound"); }

    // All three interfaces write to this one list, so the order between, say, a build report and a
    // window report is kept.
    std::vector<std::string> Lines;

private:
    void Add(std::string line) { Lines.push_back(std::move(line)); }
};

// The analytics events sent, as "name parameters".
class Events final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    // Without parameters the entry is the bare name; the overload below adds a space and the
    // dumped parameters, so the two forms compare differently.
    void Log(const std::string& name) override { Sent.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Sent.push_back(name + " " + parameters.dump());
    }
    // Revenue, ad revenue and the sending permission are ignored, so Sent holds logged events
    // only.
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
    std::vector<std::string> Sent;
};

// Stands behind the shop for its own shortage notices. Open receives the bag by value and has to
// dispose of it, as nobody else will; it records nothing, so PopUp does not see these calls.
class Popups final : public INotEnoughCurrencyPresenter {
public:
    void Open(Bag bag, bool) override { bag.Dispose(); }
};

class WindowsFixture : public ::testing::Test {
protected:
    // Although game is set here, members are still initialized in declaration order: game comes
    // after the shop but before sheet, which takes it.
    WindowsFixture() : game(Ecs::World::Create()) {
        // The base container is reached through a static accessor, so a new one is put in place
        // for each test; otherwise items from an earlier test could still lie in its cells.
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 4; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        const ContainerHandle bag = InventoryContainer::Create(4, 100, cells);
        // The bag is only a handle stored on the player entity; PlayerBag finds the container
        // again through that entity.
        player = game.Create(ControlledByPlayer{}, Health{0.0, 100.0}, Position(Platform::Vector3(1, 0, 1)), bag);
    }
    // Both worlds are held as references, so no member destructor releases them and it has to be
    // done by hand.
    ~WindowsFixture() override {
        Ecs::World::Destroy(input);
        Ecs::World::Destroy(game);
    }

    InventoryContainer& PlayerBag() { return GameResources::GetContainer(game, player); }
    void PutInBag(int index, const ItemId& id, int quantity) {
        // The index must be 0 to 3: the bag has four cells and operator[] does not check the
        // range.
        PlayerBag().Cells[static_cast<std::size_t>(index)]->Set(instances.Create(id, quantity));
    }
    void PutInBase(int index, const ItemId& id, int quantity) {
        // The same limit of 0 to 3 holds here, as the constructor gives the base four cells.
        GameResources::BaseContainer()->Cells[static_cast<std::size_t>(index)]->Set(instances.Create(id, quantity));
    }
    int InBag(const ItemId& id) { return stacks->Count(PlayerBag().View(), id); }
    // Asks the same shop object that the models buy through, so the count reflects their
    // purchases.
    int InBase(const ItemId& id) { return shop->Count(id); }

    // The popped-up window's name and its bag, when exactly one pop-up with a bag was requested.
    std::pair<std::string, std::vector<BagItem>> PopUp() {
        Ecs::EntityPooledList& popups = GameExtensions::GetEntitiesWith<Ecs::Input::PopUpWindow, Ecs::Game::Bag>(input);
        std::pair<std::string, std::vector<BagItem>> result;
        // With no request, or with more than one, both the name and the list stay empty, so a test
        // that expects a name fails instead of reading an arbitrary pop-up.
        if (popups.List().size() == 1) {
            const Ecs::Entity request = popups.List()[0];
            result.first = input.Get<Ecs::Input::PopUpWindow>(request).Name;
            const auto items = input.Get<Ecs::Game::Bag>(request).Items();
            // Copies the items into the result, so the caller can compare them without holding on
            // to the entity's bag.
            result.second.assign(items.begin(), items.end());
        }
        // The list is pooled and has to be given back, which may happen only after its last use
        // above.
        popups.Dispose();
        return result;
    }

    // Words and factories stand first because the ids below are created from them while the
    // fixture is being constructed.
    Words words;
    GameIdFactories factories{words};
    Tolvar::Identifier::LocalizationIdFactory localizationIds;
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    ItemId wood = ItemId::Create("Resource", "Wood");
    ItemId stone = ItemId::Create("Resource", "Stone");
    ItemId coal = ItemId::Create("Resource", "Coal");
    ItemId crystal = ItemId::Create("Currency", "Crystal");
    ItemId diamond = ItemId::Create("Resource", "Diamond");
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    // Built from the ids above plus two block items and the plank, so it has to follow them.
    WorldTest::Items items{{wood, stone, coal, crystal, diamond, ItemId::Create("Resource", "Wood", "Block"),
                            ItemId::Create("Resource", "Stone", "Block"), ItemId::Create("Resource", "Plank")}};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    // From here each object takes ones declared above it: registry to instances, both factories'
    // parts to cells, then stacks, then shop. Reordering would hand a constructor an object that
    // does not exist yet.
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(items, instances);
    Popups popups;
    // Takes the stack manipulator by dereference, so the shared pointer's ownership is not passed
    // along; stacks and popups are declared earlier and therefore outlive the fixture's own hold
    // on the shop.
    std::shared_ptr<InventoryShop> shop = std::make_shared<InventoryShop>(*stacks, popups);
    std::shared_ptr<CountingStatistics> statistics = std::make_shared<CountingStatistics>();
    Ecs::World& game;
    Ecs::World& input = Ecs::World::Create();
    Ecs::Entity player;
    // Works on the same world and database as the tests, so it must stay below both.
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    // The currency totals count apart from the windows' statistics.
    std::shared_ptr<Events> events = std::make_shared<Events>();
    // Logged events end up in events through the controller, where a test can read them from Sent.
    std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> balance =
        std::make_shared<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>(
            std::make_shared<Tolvar::Analytics::AnalyticsController>(events), std::make_shared<CountingStatistics>());
};

}  // namespace WindowsTest
