#pragma once
// Drives the entry points of every live scope once per frame.
//
// Tick(): scope by scope in creation order (project, splash, game, then the game's child scopes as
// they are built), each scope first runs Start once if it has not yet, then its ticks in
// registration order. LateTick(): the late ticks in the same scope order. Attach(PlayerLoop) runs
// them in the loop's Tick and LateTick phases, so every late tick follows every tick of the frame. A scope built during a pass joins the same pass; a scope disposed during a pass is
// skipped from then on. Holds no ownership: each scope holds the Subscription that Add gave it and
// leaves when disposed; a scope or attachment that outlives this loop (or its frame loop) finds it gone.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Subscription.hpp"

namespace Platform {
class PlayerLoop;
}

namespace Platform::Di {

class Scope;

class EntryPointLoop {
public:
    // The loop scopes join when ContainerBuilder::Build is given none.
    static EntryPointLoop& Default();

    EntryPointLoop() = default;
    ~EntryPointLoop();
    EntryPointLoop(const EntryPointLoop&) = delete;
    EntryPointLoop& operator=(const EntryPointLoop&) = delete;

    void Tick();
    void LateTick();
    // Tick then LateTick (tests and loops without phases).
    void RunFrame();
    // Runs Tick and LateTick in the frame loop's phases until Detach (or destruction).
    void Attach(Platform::PlayerLoop& loop);
    void Detach();

    // The scope ticks here while the returned token is held.
    Platform::Subscription Add(Scope* scope);
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id;
        Scope* scope;  // null once removed during a pass
    };
    void Remove(std::uint64_t id) noexcept;
    void EndPass();

    std::vector<Entry> _scopes;
    int _depth = 0;
    std::uint64_t _nextId = 1;
    Platform::Subscription _tick;
    Platform::Subscription _lateTick;
    // Last: it ends first, so the scopes' tokens find this loop gone while its members are destroyed.
    Platform::SubscriptionSource _subscriptions{
        this, [](void* loop, std::uint64_t id) noexcept { static_cast<EntryPointLoop*>(loop)->Remove(id); }};
};

}  // namespace Platform::Di
