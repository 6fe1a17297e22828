/*
 * Checks the event, value, collection and function properties together with the subscription
 * tokens they return. Most tests bind member functions of a Recorder as listeners, drive a
 * property and compare the entries the recorder gathered, so the calls and their order are
 * asserted together. The tokens have to be held, in a local vector or variable, because a
 * destroyed token ends its subscription and the listener would fall silent before the fire. Misuse
 * is checked through MessageOf, which turns a ListenerException into its text for an exact
 * comparison.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/framework/ReactiveProperties.hpp"

namespace Tolvar::Quendle {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;
using IntCallback = Callback<void(const int&)>;
using VoidCallback = Callback<void()>;

// Records what its listeners heard, in order; each member function is its own callback.
struct Recorder {
    // One log for all the member functions, so that listeners bound to the same recorder can be
    // compared in their relative order.
    Strings heard;
    void First() { heard.push_back("first"); }
    void Second() { heard.push_back("second"); }
    // The prefix tells the two value listeners apart: 4 is logged as "n4" here and as "o4" by
    // Other.
    void Number(const int& v) { heard.push_back("n" + std::to_string(v)); }
    void Other(const int& v) { heard.push_back("o" + std::to_string(v)); }
    // Leaves no entry in the log, so a test sees only the listeners that ran around it.
    void Throw() { throw std::runtime_error("listener failed"); }
};

// An exception that is not a ListenerException passes through and fails the calling test. The
// fallback text equals none of the expected messages, so a call that wrongly succeeds shows up as
// a string mismatch.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ListenerException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(EventPropertyTest, FiresInSubscriptionOrderAndRefusesDuplicates) {
    // Declared first and so destroyed last: the tokens outlive the property and the recorder,
    // which relies on a token being harmless once its property is gone.
    std::vector<Platform::Subscription> kept;
    Recorder r;
    EventProperty<> event;
    // Second goes in before First, so the expected log can only come from the order of
    // subscription.
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::Second>(&r)));
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r)));
    // A second binding of the same function on the same target is the same callback.
    EXPECT_EQ(MessageOf([&] { (void)event.Subscribe(VoidCallback::Bind<&Recorder::Second>(&r)); }),
              "Already subscribed! EventProperty<> -> Callback(Recorder)");
    event.Fire();
    EXPECT_THAT(r.heard, ElementsAre("second", "first"));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventPropertyTest, ValueEventHandsEveryListenerTheSameValue) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    Recorder other;
    EventProperty<int> event;
    kept.push_back(event.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    // The same function on another target is another callback.
    kept.push_back(event.Subscribe(IntCallback::Bind<&Recorder::Number>(&other)));
    event.Fire(4);
    EXPECT_THAT(r.heard, ElementsAre("n4"));
    EXPECT_THAT(other.heard, ElementsAre("n4"));
    // A freshly bound callback is enough to find the subscribed one; the token still held in the
    // vector is not involved. The repeat finds nothing and throws.
    event.Unsubscribe(IntCallback::Bind<&Recorder::Number>(&r));
    EXPECT_EQ(MessageOf([&] { event.Unsubscribe(IntCallback::Bind<&Recorder::Number>(&r)); }),
              "Not subscribed! EventProperty<int> -> Callback(Recorder)");
    // After Dispose a fire is allowed but reaches nobody: the log of the other recorder still ends
    // at "n4".
    event.Dispose();
    event.Fire(5);
    EXPECT_THAT(other.heard, ElementsAre("n4"));
    kept.push_back(event.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));  // usable after Dispose
}

// The throwing listener sits between two recording ones: First runs, the exception leaves Fire,
// and Second is not reached.
TEST(EventPropertyTest, ListenerErrorStopsTheFire) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    EventProperty<> event;
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r)));
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::Throw>(&r)));
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::Second>(&r)));
    EXPECT_THROW(event.Fire(), std::runtime_error);
    EXPECT_THAT(r.heard, ElementsAre("first"));
}

// A listener that changes the list of the property calling it, in each of the three ways.
struct Meddler {
    // Both pointers are borrowed and not checked, so they must be set before Run is called.
    EventProperty<>* event = nullptr;
    Recorder* recorder = nullptr;
    int mode = 0;
    // Keeps the listener added in mode 1 subscribed; without a holder its token would end in the
    // same statement.
    Platform::Subscription added;
    void Run() {
        // Logged before the list is touched, so the log shows that the listener ran even though
        // the fire then fails.
        recorder->heard.push_back("meddler");
        if (mode == 0) event->Unsubscribe(VoidCallback::Bind<&Meddler::Run>(this));
        if (mode == 1) added = event->Subscribe(VoidCallback::Bind<&Recorder::Second>(recorder));
        if (mode == 2) event->Dispose();
    }
};

TEST(EventPropertyTest, ChangingTheListDuringAFireFailsOnceTheListenerReturns) {
    // Lives across the three rounds, so it still holds tokens of earlier rounds whose properties
    // are already destroyed.
    std::vector<Platform::Subscription> kept;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Recorder r;
        EventProperty<> event;
        // Initialised by position: event, recorder, mode and an empty token, so the field order of
        // Meddler matters here.
        Meddler meddler{&event, &r, mode, {}};
        kept.push_back(event.Subscribe(VoidCallback::Bind<&Meddler::Run>(&meddler)));
        kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r)));
        try {
            event.Fire();
            // FAIL returns from the test function, so the remaining modes are not tried once a
            // fire runs through.
            FAIL() << "the fire went on";
        } catch (const Extensions::CollectionException& e) {
            EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
        }
        // First is subscribed behind the meddler and must stay unheard, whether the change was a
        // removal, an addition or a Dispose.
        EXPECT_THAT(r.heard, ElementsAre("meddler"));
    }
}

// The property starts at 3 and is assigned 3 twice, which gives "n3" twice: the new value is not
// compared with the held one. Subscribing alone logs nothing.
TEST(MutablePropertyTest, EveryAssignmentFiresAlsoWithAnEqualValue) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableProperty<int> property(3);
    EXPECT_EQ(property.Value(), 3);
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    property.SetValue(3);
    property.SetValue(3);
    EXPECT_THAT(r.heard, ElementsAre("n3", "n3"));
    EXPECT_EQ(MessageOf([&] { (void)property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)); }),
              "Already subscribed! MutableProperty<int> -> Callback(Recorder)");
    // Number is subscribed on this recorder but Other is not, so function and target must both
    // match. The message names only the target's type.
    EXPECT_EQ(MessageOf([&] { property.Unsubscribe(IntCallback::Bind<&Recorder::Other>(&r)); }),
              "Not subscribed! MutableProperty<int> -> Callback(Recorder)");
}

// With andCall the second Subscribe runs a whole fire with the held value 6, instead of calling
// just the newcomer. That is why Number, subscribed earlier without it, is heard as well.
TEST(MutablePropertyTest, SubscribingWithCallFiresEveryListener) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableProperty<int> property(6);
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Other>(&r), /*andCall=*/true));
    EXPECT_THAT(r.heard, ElementsAre("n6", "o6"));
}

// Assigns once, from inside the fire: the listeners after it see the new value.
struct Corrector {
    MutableProperty<int>* property = nullptr;
    void Run(const int& v) {
        // The nested SetValue calls Run again with 0, which is not negative, so the recursion ends
        // after one level.
        if (v < 0) property->SetValue(0);
    }
};

TEST(MutablePropertyTest, ListenerAfterAnAssigningOneSeesTheNewValue) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableProperty<int> property;
    Corrector corrector{&property};
    kept.push_back(property.Subscribe(IntCallback::Bind<&Corrector::Run>(&corrector)));
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    // Corrector receives -5 and assigns 0; the nested fire logs the first "n0", the resumed outer
    // fire the second, and -5 is never logged. Assigning during a fire is allowed, unlike changing
    // the list of listeners.
    property.SetValue(-5);
    // The nested round first, then the outer round goes on with the value read again.
    EXPECT_THAT(r.heard, ElementsAre("n0", "n0"));
}

TEST(MutablePropertyTest, DisposeForgetsListenersAndValue) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableProperty<int> property(9);
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    // Resets the held 9 to the int default of 0 and drops the listener, so the Fire below has
    // nobody to call.
    property.Dispose();
    EXPECT_EQ(property.Value(), 0);
    property.Fire();
    EXPECT_TRUE(r.heard.empty());
}

// A panel that outlives its presenter's disposal lets go of its listener without an error.
TEST(MutablePropertyTest, TryUnsubscribeAfterADisposeReportsTheListenerGone) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableProperty<int> property;
    EventProperty<> event;
    kept.push_back(property.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    kept.push_back(event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r)));
    // Returns true while the listener is still there. Later calls return false, whether it went by
    // an earlier removal or by Dispose, where Unsubscribe throws as in the last check.
    EXPECT_TRUE(property.TryUnsubscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    event.Dispose();
    EXPECT_FALSE(event.TryUnsubscribe(VoidCallback::Bind<&Recorder::First>(&r)));
    EXPECT_FALSE(property.TryUnsubscribe(IntCallback::Bind<&Recorder::Number>(&r)));
    EXPECT_EQ(MessageOf([&] { event.Unsubscribe(VoidCallback::Bind<&Recorder::First>(&r)); }),
              "Not subscribed! EventProperty<> -> Callback(Recorder)");
}

TEST(MutableCollectionPropertyTest, NotifiesAdditionsChangesAndRemovals) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableCollectionProperty<int> list;
    // The first callback hears added and replaced values, the second removed ones. Set(0, 5) on
    // the list 1, 2 reports the new value as "n5", and Remove(2) then leaves only 5.
    kept.push_back(list.Subscribe(IntCallback::Bind<&Recorder::Number>(&r), IntCallback::Bind<&Recorder::Other>(&r)));
    list.Add(1);
    list.Add(2);
    list.Set(0, 5);
    list.Remove(2);
    list.Remove(42);  // not in the list: still heard, list unchanged
    EXPECT_THAT(r.heard, ElementsAre("n1", "n2", "n5", "o2", "o42"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), 5);
    // One element is left, so 0 is the only valid index. The log size checked further down shows
    // that the failing Set notified nobody.
    EXPECT_THROW(list.Set(1, 0), Extensions::ArgumentOutOfRangeException);
    EXPECT_THROW(list.Get(-1), Extensions::ArgumentOutOfRangeException);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(r.heard.size(), 5u);  // Clear tells nobody
}

TEST(MutableCollectionPropertyTest, ListenerDisciplineMessages) {
    std::vector<Platform::Subscription> kept;
    Recorder r;
    MutableCollectionProperty<int> list;
    const IntCallback add = IntCallback::Bind<&Recorder::Number>(&r);
    const IntCallback removed = IntCallback::Bind<&Recorder::Other>(&r);
    // An empty callback leaves its half of the pair out, so the two halves can be subscribed and
    // removed separately.
    kept.push_back(list.Subscribe(add, {}));
    EXPECT_EQ(MessageOf([&] { (void)list.Subscribe(add, removed); }),
              "OnChange already subscribed! MutableCollectionProperty<int> -> Callback(Recorder)");
    kept.push_back(list.Subscribe({}, removed));
    // The add-or-change half of a failing subscription stays.
    Recorder other;
    // The first half is registered before the second is refused, and nothing is rolled back.
    // Because the call throws, the caller gets no token for the registered half; the "n1" below
    // proves that it is live.
    EXPECT_EQ(MessageOf([&] { (void)list.Subscribe(IntCallback::Bind<&Recorder::Number>(&other), removed); }),
              "Removed already subscribed! MutableCollectionProperty<int> -> Callback(Recorder)");
    list.Add(1);
    EXPECT_THAT(other.heard, ElementsAre("n1"));
    // The two callbacks came from separate Subscribe calls and can still be removed by one
    // Unsubscribe.
    list.Unsubscribe(add, removed);
    EXPECT_EQ(MessageOf([&] { list.Unsubscribe(add, {}); }),
              "OnChange not subscribed! MutableCollectionProperty<int> -> Callback(Recorder)");
    // The wording differs by direction: "Removed already subscribed" above, "OnRemoved not
    // subscribed" here. The comparison is exact, so both texts have to stay as they are.
    EXPECT_EQ(MessageOf([&] { list.Unsubscribe({}, removed); }),
              "OnRemoved not subscribed! MutableCollectionProperty<int> -> Callback(Recorder)");
}

// Supplies functions with a result. Twice reads a field, so 4 giving 8 also shows that the call
// reached the bound object.
struct Doubler {
    int factor = 2;
    int Twice(const int& v) { return v * factor; }
    int Thrice(const int& v) { return v * 3; }
};

TEST(FuncPropertyTest, HoldsOneFunction) {
    std::vector<Platform::Subscription> kept;
    Doubler d;
    FuncProperty<int, int> query;
    // Without a function Get throws instead of returning a default int. Unsubscribe takes no
    // argument, since there is only one function to drop, and throws too.
    EXPECT_THROW(query.Get(1), Extensions::NullReferenceException);
    EXPECT_EQ(MessageOf([&] { query.Unsubscribe(); }), "Not subscribed! FuncProperty<int, int>!");
    kept.push_back(query.Subscribe(Callback<int(const int&)>::Bind<&Doubler::Twice>(&d)));
    // The refused function must not replace the held one: with Thrice in place, the Get(4) below
    // would give 12 instead of 8.
    EXPECT_EQ(MessageOf([&] { (void)query.Subscribe(Callback<int(const int&)>::Bind<&Doubler::Thrice>(&d)); }),
              "Already subscribed! FuncProperty<int, int> -> Callback(Doubler), to Callback(Doubler)");
    EXPECT_EQ(query.Get(4), 8);
    query.Unsubscribe();
    EXPECT_FALSE(query.HasFunction());
}

// Every kind of property, subscribed once through one token, fired once.
struct TokenCase {
    const char* name;
    // Takes the recorder as an argument because each round has a fresh one; fire and dispose need
    // only the property.
    std::function<Platform::Subscription(Recorder&)> subscribe;
    std::function<void()> fire;
    std::function<void()> dispose;
};

// Runs one script over each kind of property. A token that leaves its scope silences its listener,
// and resetting a token taken before a Dispose must not touch a subscription made after it.
TEST(PropertyTokenTest, EndsItsListenerWhenDestroyedAndNotBefore) {
    EventProperty<> event;
    MutableProperty<int> value;
    MutableCollectionProperty<int> list;
    FuncProperty<int, int> query;
    // A function property needs a listener that returns something, so this one logs the call and
    // hands the argument back. Its recorder is null until the query case subscribes, which sets it
    // anew each time.
    struct Asked {
        Recorder* r;
        int Ask(const int& v) {
            r->heard.push_back("asked");
            return v;
        }
    } asked{nullptr};
    const TokenCase cases[] = {
        {"event", [&](Recorder& r) { return event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r)); },
         [&] { event.Fire(); }, [&] { event.Dispose(); }},
        {"value", [&](Recorder& r) { return value.Subscribe(IntCallback::Bind<&Recorder::Number>(&r)); },
         [&] { value.SetValue(1); }, [&] { value.Dispose(); }},
        {"list, both callbacks under one token",
         [&](Recorder& r) {
             return list.Subscribe(IntCallback::Bind<&Recorder::Number>(&r), IntCallback::Bind<&Recorder::Other>(&r));
         },
         [&] {
             // Adding and removing the same value reaches both callbacks and leaves the list empty
             // again, so each fire starts from the same state.
             list.Add(1);
             list.Remove(1);
         },
         [&] { list.Dispose(); }},
        {"query",
         [&](Recorder& r) {
             asked.r = &r;
             return query.Subscribe(Callback<int(const int&)>::Bind<&Asked::Ask>(&asked));
         },
         [&] {
             // Get throws when no function is held; the guard makes a fire after the token's end
             // as quiet as for the other kinds.
             if (query.HasFunction()) query.Get(1);
         },
         [&] { query.Dispose(); }},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        {
            // Ended by leaving the block, whereas the second half of the loop ends its tokens with
            // Reset.
            Platform::Subscription token = c.subscribe(r);
            EXPECT_TRUE(token.Active());
            c.fire();
            EXPECT_FALSE(r.heard.empty()) << "heard while the token is held";
        }
        r.heard.clear();
        c.fire();
        EXPECT_TRUE(r.heard.empty()) << "nothing heard once the token went";
        // The same listener may come back, and a token of a disposed property ends nothing else.
        Platform::Subscription again = c.subscribe(r);
        // From here on the first token is stale. The next one subscribes an equal callback on the
        // same property, so a token that looked up its listener by callback alone would end the
        // wrong subscription when reset.
        c.dispose();
        Platform::Subscription later = c.subscribe(r);
        again.Reset();
        c.fire();
        EXPECT_FALSE(r.heard.empty()) << "an earlier token does not end a later subscription";
        later.Reset();
        c.dispose();
    }
}

TEST(PropertyTokenTest, OutlivingItsPropertyIsHarmless) {
    Recorder r;
    Platform::Subscription token;
    {
        MutableProperty<int> value;
        token = value.Subscribe(IntCallback::Bind<&Recorder::Number>(&r));
        // A property made where the first one was is never reached through the first one's token.
    }
    // Uses the same callback as the lost property, so "n3" and a count of 1 show that resetting
    // the old token left this subscription alone.
    MutableProperty<int> next;
    Platform::Subscription nextToken = next.Subscribe(IntCallback::Bind<&Recorder::Number>(&r));
    EXPECT_FALSE(token.Active());
    token.Reset();
    next.SetValue(3);
    EXPECT_THAT(r.heard, ElementsAre("n3"));
    EXPECT_EQ(next.ListenerCount(), 1u);
}

// The expected log follows the tokens: 1 is heard after the first move, 2 by both listeners after
// the vector has grown, 3 only by Other because slot 0 was overwritten, and 4 by nobody.
TEST(PropertyTokenTest, MovingATokenMovesTheSubscription) {
    Recorder r;
    EventProperty<int> event;
    Platform::Subscription first = event.Subscribe(IntCallback::Bind<&Recorder::Number>(&r));
    Platform::Subscription moved = std::move(first);
    first.Reset();  // the moved-from token holds nothing
    event.Fire(1);
    std::vector<Platform::Subscription> held;
    held.push_back(std::move(moved));
    held.push_back(event.Subscribe(IntCallback::Bind<&Recorder::Other>(&r)));
    held.reserve(64);  // the tokens move with the vector's storage
    event.Fire(2);
    held[0] = Platform::Subscription();  // assigning over a token ends what it held
    event.Fire(3);
    held.clear();
    event.Fire(4);
    EXPECT_THAT(r.heard, ElementsAre("n1", "n2", "o2", "o3"));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(PropertyTokenTest, ATokenEndedInsideAFireFailsItAsAnUnsubscribeDoes) {
    Recorder r;
    EventProperty<> event;
    Platform::Subscription token;
    // The lambda captures the token by reference, so the token is declared empty first and then
    // receives the very subscription that calls the lambda.
    auto drop = [&] { token.Reset(); };
    token = event.Subscribe(VoidCallback::Of(drop));
    Platform::Subscription second = event.Subscribe(VoidCallback::Bind<&Recorder::First>(&r));
    EXPECT_THROW(event.Fire(), Extensions::CollectionException);
    EXPECT_TRUE(r.heard.empty());
    // The failed fire had already removed the first listener, so this one finds only First and
    // runs through.
    event.Fire();
    EXPECT_THAT(r.heard, ElementsAre("first"));
}

}  // namespace
}  // namespace Tolvar::Quendle
