// The settings values start as the settings window expects before anything is loaded, and disposing
// them drops every listener.
#include <gtest/gtest.h>

#include "persistence/SettingsPresenter.hpp"

namespace {

using Ecs::Game::Save::SettingsPresenter;

// Checks a presenter on its own, with no save or window attached: first the values it is built
// with, then that listeners are called on a change and stay silent once Dispose has run.
TEST(SettingsPresenterTest, StartsWithSwitchesOffAndTheUserIdNotRequested) {
    SettingsPresenter presenter;
    EXPECT_FALSE(presenter.Music.Value());
    EXPECT_FALSE(presenter.Sound.Value());
    EXPECT_FALSE(presenter.Notifications.Value());
    EXPECT_EQ(presenter.UserId.Value(), "NotRequested");
    EXPECT_TRUE(presenter.LanguageLabel.Value().empty());
    EXPECT_TRUE(presenter.Reward.Value().empty());
    // The reward text is empty but must already have room for five characters, so capacity is
    // checked and not size.
    EXPECT_GE(presenter.Reward.Value().capacity(), 5u);
}

// Both callbacks add to one count, so a call from any subscribed value shows up in it.
struct Counter {
    int Calls = 0;
    void OnBool(const bool&) { ++Calls; }
    void OnText(const std::string&) { ++Calls; }
};

TEST(SettingsPresenterTest, DisposeDropsTheListenersOfEveryValue) {
    // The subscriptions stay alive to the end of the test, so it is Dispose, not their
    // destruction, that removes the listeners.
    std::vector<Platform::Subscription> kept;
    SettingsPresenter presenter;
    Counter counter;
    kept.push_back(
        presenter.Music.Subscribe(Tolvar::Quendle::Callback<void(const bool&)>::Bind<&Counter::OnBool>(&counter)));
    kept.push_back(presenter.Notifications.Subscribe(
        Tolvar::Quendle::Callback<void(const bool&)>::Bind<&Counter::OnBool>(&counter)));
    kept.push_back(presenter.UserId.Subscribe(
        Tolvar::Quendle::Callback<void(const std::string&)>::Bind<&Counter::OnText>(&counter)));
    presenter.Music.SetValue(true);
    EXPECT_EQ(counter.Calls, 1);
    presenter.Dispose();
    presenter.Music.SetValue(true);
    presenter.Notifications.SetValue(true);
    presenter.UserId.SetValue("abc");
    EXPECT_EQ(counter.Calls, 1);
    EXPECT_EQ(presenter.Music.ListenerCount(), 0u);
}

}  // namespace
