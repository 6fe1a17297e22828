/*
 * Exercises counters from a single increment up to the installed container. An increment updates
 * the shared store first and then reaches the listeners through the event handler, so the tests
 * look at both ends. Ids depend on the current factory's word list, which the constants extend
 * when they need a word it lacks. The last test therefore replaces the factory and checks that the
 * constants follow it.
 */
#include <optional>

#include "StatisticsFixture.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "foundation/statistics/StatisticsInstaller.hpp"
#include "platform/di/EntryPointLoop.hpp"

using namespace Tolvar::Statistics;

TEST_F(StatisticsFixture, IncrementsKeepTotalCountAndLast) {
    auto wood = Id("Wood.Delivered");
    EXPECT_FALSE(Manager.Has(wood));
    // Reading an absent counter gives a zero entry with Count 1, which makes the average 0 / 1 =
    // 0. The entry is not stored, so Has stays false and the store stays empty.
    StatisticsEntry missing = Manager.Get(wood);
    EXPECT_EQ(missing.Total, 0.0);
    EXPECT_EQ(missing.Count, 1);
    EXPECT_EQ(missing.Last, 0.0);
    EXPECT_EQ(missing.Average(), 0.0);
    EXPECT_FALSE(Manager.Has(wood));
    EXPECT_EQ(Store->Count(), 0u);

    Manager.Increment(wood, 5);
    Manager.Increment(wood, 3);
    StatisticsEntry entry = Manager.Get(wood);
    EXPECT_EQ(entry.Total, 8.0);
    EXPECT_EQ(entry.Count, 2);
    EXPECT_EQ(entry.Last, 3.0);
    EXPECT_EQ(entry.Average(), 4.0);

    auto stone = Id("Stone");
    // An increment by zero still creates the counter and counts as one. The next call uses the
    // default amount of 1, giving a total of 1 and a count of 2.
    Manager.Increment(stone, 0);
    EXPECT_TRUE(Manager.Has(stone));
    EXPECT_EQ(Manager.Get(stone).Count, 1);
    EXPECT_EQ(StatisticsExtensions::IncrementAndGet(Manager, stone).Total, 1.0);
    StatisticsEntry out;
    EXPECT_TRUE(Manager.TryGet(stone, out));
    EXPECT_EQ(out.Count, 2);
    EXPECT_FALSE(Manager.TryGet(Id("Crystal"), out));
    // A failed TryGet leaves the output alone: a default entry written there would have turned the
    // 2 into 1.
    EXPECT_EQ(out.Count, 2);
}

TEST_F(StatisticsFixture, EntryArithmeticEqualityAndText) {
    // Total and Last are compared with a tolerance: differences of 0.005 and 0.004 pass as equal,
    // one of 0.02 does not. Count has to match exactly.
    StatisticsEntry a(1.000, 2, 5.0), b(1.005, 2, 5.004);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, StatisticsEntry(1.02, 2, 5.0));
    EXPECT_NE(a, StatisticsEntry(1.0, 3, 5.0));
    // Totals and counts add up, 1 + 2 and 2 + 1, while Last comes from the right operand, so the
    // order of the operands matters.
    StatisticsEntry sum = a + StatisticsEntry(2.0, 1, 7.0);
    EXPECT_EQ(sum.Total, 3.0);
    EXPECT_EQ(sum.Count, 3);
    EXPECT_EQ(sum.Last, 7.0);
    StatisticsEntry entry(8.0, 2, 3.0);
    EXPECT_EQ(entry[EValueKey::Total], 8.0);
    EXPECT_EQ(entry[EValueKey::Average], 4.0);
    EXPECT_EQ(entry[EValueKey::Count], 2.0);
    EXPECT_EQ(entry[EValueKey::Last], 3.0);
    EXPECT_THROW(entry[static_cast<EValueKey>(4)], std::out_of_range);
    EXPECT_EQ(entry.ToString(), "Total:8 Average:4 Count:2 Last:3 ");
    EXPECT_EQ(StatisticsEntry(2.5).ToString(), "Total:2.5 Average:2.5 Count:1 Last:2.5 ");
}

TEST_F(StatisticsFixture, GroupsByPrefixInStoreOrder) {
    using Constant = const StatisticsId& (*)();
    // The order of this table matters twice: it decides the numbers given to appended words and
    // the store order that the group check expects.
    for (Constant constant :
         {&StatisticsIdConstants::CrystalBalance, &StatisticsIdConstants::DiamondBalance,
          &StatisticsIdConstants::AllCrystalBuy, &StatisticsIdConstants::AllDiamondBuy,
          &StatisticsIdConstants::ShopCrystalSpent, &StatisticsIdConstants::OfferCrystalSpent,
          &StatisticsIdConstants::AllCrystalSpent, &StatisticsIdConstants::AllDiamondSpent,
          &StatisticsIdConstants::AllFreeCrystal, &StatisticsIdConstants::AllFreeDiamond,
          &StatisticsIdConstants::CraftBoostSpent, &StatisticsIdConstants::CraftDiamondSpent,
          &StatisticsIdConstants::PlayerDeath, &StatisticsIdConstants::PremiumPurchased,
          &StatisticsIdConstants::PremiumShowCount, &StatisticsIdConstants::PremiumOneTimeProductsReceived}) {
        Manager.Increment(constant());
    }
    EXPECT_EQ(StatisticsIdConstants::PremiumOneTimeProductsReceived().ToString(), "Premium.One.Time.Products.Received");
    // The constants append their missing words in table order.
    const auto& list = StatisticsId::Factory::Require().List();
    // The fixture's words fill positions 0 to 5, so Balance from the first constant gets 6,
    // Diamond from the second 7 and All from the third 8.
    EXPECT_EQ(list[6], "Balance");
    EXPECT_EQ(list[7], "Diamond");
    EXPECT_EQ(list[8], "All");

    StatisticsDictionary premium = Manager.GetGroup(Id("Premium"));
    ASSERT_EQ(premium.Count(), 3u);
    auto it = premium.begin();
    EXPECT_EQ(it->first, StatisticsIdConstants::PremiumPurchased());
    EXPECT_EQ((++it)->first, StatisticsIdConstants::PremiumShowCount());
    EXPECT_EQ((++it)->first, StatisticsIdConstants::PremiumOneTimeProductsReceived());
    // This prefix has one part more than the longest counter it resembles, so nothing matches and
    // the group is empty.
    EXPECT_EQ(Manager.GetGroup(Id("Premium.One.Time.Products.Received.Wood")).Count(), 0u);
    // Sixteen constants give sixteen counters, so no two share an id, and asking for groups added
    // nothing to the store.
    EXPECT_EQ(Store->Count(), 16u);
}

namespace {
// Records what it hears about one exact id; counters that merely begin with that id are not
// accepted.
struct Listener final : IStatisticsChangedListener {
    StatisticsId Only;
    std::vector<std::string> Seen;
    bool Throw = false;
    bool Accepts(const StatisticsId& parameter) override { return parameter == Only; }
    void OnStatisticsChanged(const StatisticsId& parameter, const StatisticsEntry& entry) override {
        Seen.push_back(parameter.ToString() + " " + entry.ToString());
        // Thrown after recording, so the call stays visible in Seen even when it fails.
        if (Throw) throw std::runtime_error("listener failed");
    }
};
}  // namespace

TEST_F(StatisticsFixture, ListenersHearAcceptedCountersUntilDisposed) {
    auto wood = std::make_shared<Listener>();
    wood->Only = Id("Wood");
    auto stone = std::make_shared<Listener>();
    stone->Only = Id("Stone");
    StatisticsEventEventHandler handler({wood, stone});
    // The handler lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // manager is declared later and is therefore destroyed before the handler.
    auto events = std::shared_ptr<StatisticsEventEventHandler>(&handler, [](auto*) {});
    StatisticsManager manager(events, Store);
    manager.Increment(Id("Wood"), 2);
    manager.Increment(Id("Crystal"));
    EXPECT_EQ(wood->Seen, std::vector<std::string>{"Wood Total:2 Average:2 Count:1 Last:2 "});
    EXPECT_TRUE(stone->Seen.empty());

    wood->Throw = true;
    // The listener's exception passes out of Increment, yet the count is already 2, because the
    // entry is stored before listeners are called. A caller that retries would count twice.
    EXPECT_THROW(manager.Increment(Id("Wood"), 1), std::runtime_error);
    EXPECT_EQ(manager.Get(Id("Wood")).Count, 2);

    try {
        handler.Subscribe(wood);
        ADD_FAILURE();
    } catch (const StatisticsException& error) {
        // Finding the text at position 0 tests for a prefix, which leaves the rest of the message
        // free.
        EXPECT_EQ(std::string(error.what()).rfind("Already have that listener! ", 0), 0u);
    }
    handler.Unsubscribe(wood);
    try {
        handler.Unsubscribe(wood);
        ADD_FAILURE();
    } catch (const StatisticsException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Did not have that listener! ", 0), 0u);
        // The prefix spells listener in lower case, so the capital L can match only in the part
        // after it.
        EXPECT_NE(std::string(error.what()).find("Listener"), std::string::npos);
    }
    handler.Dispose();
    EXPECT_EQ(handler.ListenerCount(), 0u);
    // After Dispose, unsubscribing is quietly accepted so that late cleanup does not fail, whereas
    // subscribing throws.
    EXPECT_NO_THROW(handler.Unsubscribe(stone));
    try {
        handler.Subscribe(stone);
        ADD_FAILURE();
    } catch (const StatisticsException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("StatisticsEventHandler already disposed! ", 0), 0u);
    }
    // Counting goes on after the handler is disposed; just the notification is gone.
    manager.Increment(Id("Stone"));
    EXPECT_TRUE(stone->Seen.empty());
}

TEST_F(StatisticsFixture, InstallerWiresOneStoreAndDisposesTheHandler) {
    auto listener = std::make_shared<Listener>();
    listener->Only = Id("Wood");
    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance<Listener>(listener).As<IStatisticsChangedListener>();
    StatisticsInstaller::InstallBindings(builder);
    Platform::Di::EntryPointLoop loop;
    auto scope = builder.Build(nullptr, &loop);
    auto statistics = scope->Resolve<IStatistics>();
    statistics->Increment(Id("Wood"), 4);
    // The increment went through IStatistics, so a count of 1 here shows that the container gives
    // out the same store that the manager writes to.
    EXPECT_EQ(scope->Resolve<StatisticsDictionary>()->Count(), 1u);
    EXPECT_EQ(listener->Seen.size(), 1u);
    // Resolved before the scope is disposed, so that the handler's state can be checked
    // afterwards.
    auto handler = scope->Resolve<IStatisticsEventHandler>();
    scope->Dispose();
    EXPECT_THROW(handler->Subscribe(listener), StatisticsException);
}

TEST_F(StatisticsFixture, IdExtraFormsPackAValueAndTheWideForm) {
    StatisticsId id = StatisticsIdForms::Create("Wood", "Delivered", 0x1234);
    EXPECT_EQ(Tolvar::Identifier::DoubleIdExtensions::GetLength(id), 4);
    // The 16-bit value is split into two parts with the low byte first, 0x34 and then 0x12, which
    // gives four parts together with the two words.
    EXPECT_EQ(Tolvar::Identifier::DoubleIdExtensions::GetPart(id.A, id.B, 2), 0x34);
    EXPECT_EQ(Tolvar::Identifier::DoubleIdExtensions::GetPart(id.A, id.B, 3), 0x12);
    Tolvar::Serialization::NetDataWriter writer;
    StatisticsIdForms::Serialize(id, writer);
    // The wide form takes 16 bytes for this id, against 8 for a four-part id inside a store
    // record.
    EXPECT_EQ(writer.Length(), 16);
    Tolvar::Serialization::NetDataReader reader(writer.Data().subspan(0, 16));
    EXPECT_EQ(StatisticsIdForms::Read(reader), id);
    EXPECT_EQ(StatisticsId::None(), Id("None"));
}

TEST(StatisticsConstants, FollowANewFactoryMadeWhereTheOldOneWas) {
    // The second factory takes the first one's storage, so its address cannot tell them apart.
    std::optional<StatisticsIdFactory> factory;
    WordList first;
    first.Words = {"None", "Crystal", "Balance"};
    factory.emplace(first);
    EXPECT_EQ(StatisticsIdConstants::CrystalBalance().ToString(), "Crystal.Balance");
    factory.reset();
    WordList second;
    // Balance moves from position 2 to 0. An id kept from the first factory would still carry 2, a
    // position this list does not have.
    second.Words = {"Balance", "Crystal"};
    factory.emplace(second);
    EXPECT_EQ(StatisticsIdConstants::CrystalBalance().ToString(), "Crystal.Balance");
    EXPECT_EQ(StatisticsIdConstants::CrystalBalance(), StatisticsId::Create("Crystal", "Balance"));
}
