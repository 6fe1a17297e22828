/*
 * Gives store tests a working trade scope in which the test controls the inventory and the
 * advertisements. SetUp builds it from the shipped catalogue; a test may call Build again with a
 * changed one, which replaces the scope and the interfaces resolved from it but keeps the
 * inventory, the advertisements and the recorded purchases. Results reach the test through the
 * callback from Record, which appends them to purchases. A rewarded show stays open until the test
 * calls Answer.
 */
#pragma once
// A project scope of the trade installer over the shipped catalogue, the statistics store, a base
// storage in memory and advertisements the test answers.

#include <functional>
#include <memory>
#include <vector>

#include "TradeFixture.hpp"
#include "foundation/statistics/StatisticsInstaller.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/di/Scope.hpp"
#include "trade/Premium.hpp"
#include "trade/TradeInstaller.hpp"

namespace TradeTests {

using namespace Tolvar::Trade;
using Tolvar::Advertising::EShowResult;
using Tolvar::Advertising::ShowCallback;

class ScriptedAds final : public Tolvar::Advertising::IAds {
public:
    // Drives both rewarded checks; with false an advertisement price is not affordable.
    bool Ready = true;
    std::vector<ShowCallback> Shows;

    bool IsShowing() const override { return false; }
    bool IsReadyInterstitial() const override { return false; }
    bool IsReadyRewarded() const override { return Ready; }
    bool IsAvailableRewarded() const override { return Ready; }
    bool IsReadyOfferWall() const override { return false; }
    void SetOnShowAd(std::function<void(bool)>) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void Initialize() override {}
    void ShowInterstitial(ShowCallback) override {}
    void RequestInterstitial() override {}
    void ShowRewarded(ShowCallback onComplete) override { Shows.push_back(std::move(onComplete)); }
    void ShowOfferWall(ShowCallback) override {}

    // Answers the oldest show still waiting.
    void Answer(EShowResult result) {
        // A failure here ends this helper but not the test that called it.
        ASSERT_FALSE(Shows.empty());
        // The callback is moved out and its entry erased before the call, so a callback that asks
        // for another show can append to Shows without disturbing the one that is running.
        ShowCallback callback = std::move(Shows.front());
        Shows.erase(Shows.begin());
        callback(result);
    }
};

struct Purchase {
    ProductId Id;
    EPurchaseResult Result;
    // Together with the output operator below, this lets EXPECT_EQ compare whole purchases and
    // print them readably.
    friend bool operator==(const Purchase&, const Purchase&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Purchase& p) {
        return os << p.Id.Text() << " " << ToString(p.Result);
    }
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { Build(data.Read(data.Trade)); }

    void Build(TradeDatabaseAsset trade) {
        Platform::Di::ContainerBuilder builder;
        builder.RegisterValue(std::move(trade)).As<ITradeDatabase>();
        Tolvar::Statistics::StatisticsInstaller::InstallBindings(builder);
        builder.RegisterInstance(ads).As<Tolvar::Advertising::IAds>();
        TradeInstaller::Install(builder);
        // The last registration wins: the base storage in memory instead of the game's shop.
        builder.RegisterInstance(inventory).As<IInventory>();
        scope = builder.Build(nullptr, &loop);
        store = scope->Resolve<IStore>();
        products = scope->Resolve<IProductDatabase>();
        statistics = scope->Resolve<Tolvar::Statistics::IStatistics>();
    }

    PurchaseCallback Record() {
        // The callback captures the fixture and may run later, when an advertisement is answered,
        // so it must not outlive the test.
        return [this](const ProductId& id, EPurchaseResult result) { purchases.push_back({id, result}); };
    }

    ShippedData data;
    std::shared_ptr<MemoryInventory> inventory = std::make_shared<MemoryInventory>();
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    // The scope is built with this loop's address, so the loop is declared before it and destroyed
    // after it.
    Platform::Di::EntryPointLoop loop;
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<IStore> store;
    std::shared_ptr<IProductDatabase> products;
    std::shared_ptr<Tolvar::Statistics::IStatistics> statistics;
    std::vector<Purchase> purchases;

    ItemId crystal = Item("Currency.Crystal");
    ItemId diamond = Item("Resource.Diamond");
    ItemId wood = Item("Resource.Wood.Block");
};

}  // namespace TradeTests
