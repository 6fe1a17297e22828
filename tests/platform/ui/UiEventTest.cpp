#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiEvent.hpp"

namespace Platform::Ui {
namespace {

// Around the size up to which an invoke copies the listeners without allocating.
class UiEventTest : public ::testing::TestWithParam<int> {};

TEST_P(UiEventTest, ChangesMadeDuringAnInvokeApplyFromTheNext) {
    const int count = GetParam();
    UiEvent<int> event;
    std::vector<int> calls;
    std::vector<int> tokens;
    for (int i = 0; i < count; ++i)
        tokens.push_back(event.AddListener([&, i](int value) {
            calls.push_back(i * 100 + value);
            if (i == 0) {
                event.RemoveListener(tokens[static_cast<std::size_t>(count - 1)]);
                event.AddListener([&](int v) { calls.push_back(-v); });
            }
        }));
    event.Invoke(1);
    ASSERT_EQ(static_cast<int>(calls.size()), count);
    EXPECT_EQ(calls.back(), (count - 1) * 100 + 1);  // removed during the invoke, still called in it
    calls.clear();
    event.Invoke(2);
    // The last one is gone; the one added last time comes after the others (and one more is added).
    ASSERT_EQ(static_cast<int>(calls.size()), count);
    EXPECT_EQ(calls.back(), -2);
}

TEST_P(UiEventTest, ListenerMayDestroyTheEvent) {
    const int count = GetParam();
    auto event = std::make_unique<UiEvent<>>();
    int calls = 0;
    for (int i = 0; i < count; ++i)
        event->AddListener([&] {
            ++calls;
            event.reset();
        });
    event->Invoke();
    EXPECT_EQ(calls, count);
}

INSTANTIATE_TEST_SUITE_P(ListenerCounts, UiEventTest, ::testing::Values(1, 8, 9, 20));

}  // namespace
}  // namespace Platform::Ui
