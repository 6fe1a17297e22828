#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/framework/ReactiveProperties.hpp"

namespace Tolvar::Quendle {
namespace {

// Records what its listeners heard, in order; each member function is its own callback.
struct Recorder {
    std::vector<std::string> heard;
    void First() { heard.push_back("first"); }
    void Second() { heard.push_back("second"); }
    void Number(const int& v) { heard.push_back("n" + std::to_string(v)); }
    void Other(const int& v) { heard.push_back("o" + std::to_string(v)); }
};

TEST(EventPropertyTest, FiresInSubscriptionOrderAndRefusesDuplicates) {
    Recorder r;
    EventProperty<> event;
    event.Subscribe(Callback<void()>::Bind<&Recorder::Second>(&r));
    event.Subscribe(Callback<void()>::Bind<&Recorder::First>(&r));
    // A second binding of the same function on the same target is the same callback.
    try {
        event.Subscribe(Callback<void()>::Bind<&Recorder::Second>(&r));
        FAIL() << "a duplicate was accepted";
    } catch (const ListenerException& e) {
        EXPECT_EQ(std::string(e.what()), "Already subscribed! EventProperty<> -> Callback(Recorder)");
    }
    event.Fire();
    EXPECT_EQ(r.heard, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

}  // namespace
}  // namespace Tolvar::Quendle
