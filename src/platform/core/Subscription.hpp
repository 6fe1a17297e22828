// Subscriptions to frame loops and other sources that may end before their subscribers do.
//
// A source (a PlayerLoop, an EntryPointLoop, ...) owns a SubscriptionSource and hands out one
// Subscription token per entry. The token removes its entry when reset, assigned over or destroyed.
// Token and source share a small state block that the source clears when it ends: a token that
// outlives its source knows it (`Active` is false) and does nothing. Nothing is compared by address,
// so a source made where a dead one was is never touched through the dead one's tokens.
// Costs: one shared block per source; a token is two words. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Platform {

namespace Detail {
struct SubscriptionState {
    void* owner = nullptr;
    void (*remove)(void* owner, std::uint64_t id) noexcept = nullptr;
};
}  // namespace Detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _state = std::move(other._state);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the entry now (nothing when the source has ended or the token is empty).
    void Reset() noexcept {
        std::shared_ptr<Detail::SubscriptionState> state = std::move(_state);
        const std::uint64_t id = std::exchange(_id, 0);
        if (state && state->owner && state->remove) state->remove(state->owner, id);
    }
    // Subscribed, and the source still lives.
    bool Active() const { return _state && _state->owner; }

private:
    friend class SubscriptionSource;
    Subscription(std::shared_ptr<Detail::SubscriptionState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}

    std::shared_ptr<Detail::SubscriptionState> _state;
    std::uint64_t _id = 0;
};

// A copyable view that only tells whether a source still lives (for handles that reach into it).
class SourceWatch {
public:
    SourceWatch() = default;
    bool Alive() const { return _state && _state->owner; }

private:
    friend class SubscriptionSource;
    explicit SourceWatch(std::shared_ptr<const Detail::SubscriptionState> state) : _state(std::move(state)) {}
    std::shared_ptr<const Detail::SubscriptionState> _state;
};

// The source side: `remove(owner, id)` takes an entry out; it must not throw. A source that hands out
// only watches passes no `remove`.
class SubscriptionSource {
public:
    explicit SubscriptionSource(void* owner, void (*remove)(void* owner, std::uint64_t id) noexcept = nullptr)
        : _state(std::make_shared<Detail::SubscriptionState>(Detail::SubscriptionState{owner, remove})) {}
    ~SubscriptionSource() { _state->owner = nullptr; }
    SubscriptionSource(const SubscriptionSource&) = delete;
    SubscriptionSource& operator=(const SubscriptionSource&) = delete;

    Subscription Make(std::uint64_t id) const { return Subscription(_state, id); }
    SourceWatch Watch() const { return SourceWatch(_state); }

private:
    std::shared_ptr<Detail::SubscriptionState> _state;
};

}  // namespace Platform
