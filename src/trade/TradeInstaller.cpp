/*
 * Binds the trade interfaces to their implementations, mostly through factory lambdas that take
 * constructor arguments from the resolver. StoreController is given two facades, one over the
 * affordance checkers and one over the purchasers, and the purchasers share the IOutcomeFiller
 * interface that InstallStorage binds. The lambdas run when something is resolved, not during
 * Install, so a registration may ask for an interface bound further down. Order matters where one
 * interface has several bindings, as IPurchasersFacade does.
 */
#include "trade/TradeInstaller.hpp"

#include "trade/Premium.hpp"
#include "trade/PurchaseSignals.hpp"

namespace Tolvar::Trade {

using Platform::Di::Resolver;

void TradeInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    // Nothing asks for it, so it is never made.
    builder
        .Register<ProductPurchasedHandler>([](Resolver& r) {
            return std::make_shared<ProductPurchasedHandler>(r.ResolveAll<IProductPurchasedListener>());
        })
        .As<IProductPurchasedHandler>();
    builder.Register<ProductDatabase>().As<IProductDatabase>();
    builder
        .Register<ProductFactory>(
            [](Resolver& r) { return std::make_shared<ProductFactory>(r.Resolve<IPriceFactory>()); })
        .As<IProductFactory>();
    builder.Register<PriceFactory>().As<IPriceFactory>();
    // An entry point, because no other registration here resolves the filler. It receives
    // references instead of shared pointers, so it gains no ownership of the three objects through
    // its arguments and depends on them staying alive elsewhere while it uses them.
    builder.RegisterEntryPoint<ProductDatabaseFiller>([](Resolver& r) {
        return std::make_shared<ProductDatabaseFiller>(*r.Resolve<ITradeDatabase>(), *r.Resolve<IProductDatabase>(),
                                                       *r.Resolve<IProductFactory>());
    });
    // The facade takes whatever is registered as IAffordanceChecker, here the currency,
    // advertisement and free checkers. Another checker joins by being registered under that
    // interface, with no change to this lambda.
    builder
        .Register<AffordanceCheckerFacade>(
            [](Resolver& r) { return std::make_shared<AffordanceCheckerFacade>(r.ResolveAll<IAffordanceChecker>()); })
        .As<IAffordanceCheckerFacade>();
    builder
        .Register<CurrencyAffordanceChecker>(
            [](Resolver& r) { return std::make_shared<CurrencyAffordanceChecker>(r.Resolve<IInventory>()); })
        .As<IAffordanceChecker>();
    builder
        .Register<AdvertiseAffordanceChecker>([](Resolver& r) {
            return std::make_shared<AdvertiseAffordanceChecker>(r.Resolve<IRewardedAdvertiseProvider>());
        })
        .As<IAffordanceChecker>();
    builder.Register<FreeAffordanceChecker>().As<IAffordanceChecker>();
    // Registered before the facade it wraps, so a single IPurchasersFacade resolves to PurchasersFacade
    // and this decorator stays out of the purchase chain.
    builder
        .Register<SignalPurchasersProxyFacade>([](Resolver& r) {
            // With the two facade registrations swapped, this Resolve would ask for the proxy
            // itself while it is being built. The OnPurchaseEventHandler is created on the spot
            // and not registered, so nothing else can resolve it.
            return std::make_shared<SignalPurchasersProxyFacade>(
                r.Resolve<IPurchasersFacade>(),
                std::make_shared<OnPurchaseEventHandler>(r.ResolveAll<IPurchaseListener>()));
        })
        .As<IPurchasersFacade>();
    builder
        .Register<PurchasersFacade>(
            [](Resolver& r) { return std::make_shared<PurchasersFacade>(r.ResolveAll<IPurchaser>()); })
        .As<IPurchasersFacade>();
    // The three purchasers match the three checkers above: a new way to pay needs a registration
    // of both kinds, or the store's two facades would cover different sets.
    builder
        .Register<AdvertisePurchaser>([](Resolver& r) {
            return std::make_shared<AdvertisePurchaser>(r.Resolve<IRewardedAdvertiseProvider>(),
                                                        r.Resolve<IInventory>(), r.Resolve<IOutcomeFiller>());
        })
        .As<IPurchaser>();
    builder
        .Register<CurrencyPurchaser>([](Resolver& r) {
            return std::make_shared<CurrencyPurchaser>(r.Resolve<IInventory>(), r.Resolve<IOutcomeFiller>());
        })
        .As<IPurchaser>();
    builder
        .Register<FreePurchaser>(
            [](Resolver& r) { return std::make_shared<FreePurchaser>(r.Resolve<IOutcomeFiller>()); })
        .As<IPurchaser>();
    builder
        .Register<RewardedAdvertiseProvider>(
            [](Resolver& r) { return std::make_shared<RewardedAdvertiseProvider>(r.Resolve<Advertising::IAds>()); })
        .As<IRewardedAdvertiseProvider>();
    builder.Register<InventoryFacade>().As<IInventory>();
    builder
        .Register<StoreController>([](Resolver& r) {
            return std::make_shared<StoreController>(r.Resolve<IAffordanceCheckerFacade>(),
                                                     r.Resolve<IPurchasersFacade>(), r.Resolve<IProductDatabase>(),
                                                     r.Resolve<IProductFactory>());
        })
        .As<IStore>();
    // Needed by the purchasers above, which resolve IOutcomeFiller. Calling it after them works
    // because their lambdas have not run yet.
    InstallStorage(builder);
    // Reachable both by its own type and as IPremiumStorage; PremiumPurchaseHandler asks for the
    // interface.
    builder
        .Register<StatisticsPremiumStorage>([](Resolver& r) {
            return std::make_shared<StatisticsPremiumStorage>(r.Resolve<Statistics::IStatistics>());
        })
        .AsSelfAnd<IPremiumStorage>();
}

// Not complete alone: its lambdas also resolve IPremiumStorage, IInventory and IProductDatabase,
// which Install binds.
void TradeInstaller::InstallStorage(Platform::Di::ContainerBuilder& builder) {
    builder
        .Register<PremiumPurchaseHandler>([](Resolver& r) {
            return std::make_shared<PremiumPurchaseHandler>(r.Resolve<IPremiumStorage>(), r.Resolve<IInventory>(),
                                                            r.Resolve<IProductDatabase>());
        })
        .AsSelf();
    // The outcome filler joins the ordinary inventory and the premium handler behind one
    // interface, so purchasers need not know about premium. The handler is resolved by its
    // concrete type, which is why it is registered with AsSelf.
    builder
        .Register<SplitOutcomeFiller>([](Resolver& r) {
            return std::make_shared<SplitOutcomeFiller>(r.Resolve<IInventory>(), r.Resolve<PremiumPurchaseHandler>());
        })
        .As<IOutcomeFiller>();
}

}  // namespace Tolvar::Trade
