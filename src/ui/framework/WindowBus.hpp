// A window's private event bus: synchronous events (focus, show, hide, update) and asynchronous ones
// (show and hide animations) that the window stack fires and the window's panels listen to.
//
// A synchronous event gets its EventProperty when its first listener subscribes, so a window pays only
// for the events it uses. Asynchronous handlers are kept in one list in subscription order (the same
// handler twice runs twice); firing one starts every handler of that event in order, each running to its
// first suspension, and completes when all have completed. Firing OnUpdate allocates nothing.
// Every Subscribe hands back a token that takes its listener or handler out when it goes; a token that
// outlives the bus does nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Subscription.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/ReactiveProperties.hpp"

namespace Tolvar::Quendle {

enum class EWindowEvent : std::int32_t {
    OnGainFocus = 0,
    OnLostFocus = 1,
    OnBeforeShow = 2,
    OnAfterShow = 3,
    OnBeforeHide = 4,
    OnAfterHide = 5,
    OnUpdate = 6,
};

enum class EWindowAsyncEvent : std::int32_t { OnShow = 0, OnHide = 1 };

std::string ToString(EWindowEvent e);
std::string ToString(EWindowAsyncEvent e);

class WindowBus : public Platform::Di::IDisposable, public std::enable_shared_from_this<WindowBus> {
public:
    using Listener = Callback<void()>;
    using AsyncHandler = Callback<Platform::Task<>()>;

    // A second subscription of the same callback to one event fails with ListenerException.
    Platform::Subscription Subscribe(EWindowEvent e, Listener callback);
    // Fails with ListenerException for an unknown callback, and with KeyNotFoundException for an event
    // nothing ever subscribed to.
    void Unsubscribe(EWindowEvent e, Listener callback);
    // Calls the event's listeners in subscription order; nothing when it never had one.
    void Fire(EWindowEvent e);

    Platform::Subscription Subscribe(EWindowAsyncEvent e, AsyncHandler handler);
    // Removes the first matching pair; nothing when there is none.
    void Unsubscribe(EWindowAsyncEvent e, AsyncHandler handler);
    // Starts the event's handlers in subscription order and completes when every one has completed; a
    // failing handler fails the fire (after the others started so far have finished). A handler that
    // fails before its first suspension stops the walk: the handlers after it are not started.
    Platform::Task<> Fire(EWindowAsyncEvent e);

    // Every event property loses its listeners (the properties stay) and the handler list empties.
    void Dispose() override;

    // The event's property, or nullptr while it never had a listener.
    const EventProperty<>* Find(EWindowEvent e) const;

private:
    struct AsyncEntry {
        EWindowAsyncEvent event;
        AsyncHandler handler;
        std::uint64_t id;
    };
    void RemoveAsync(std::uint64_t id) noexcept;

    static constexpr int EventCount = 7;
    std::array<std::unique_ptr<EventProperty<>>, EventCount> _events;
    std::optional<std::vector<AsyncEntry>> _asyncEvents;
    std::uint64_t _nextAsyncId = 1;
    // Last: tokens dropped while the members go find the bus already gone.
    Platform::SubscriptionSource _asyncTokens{
        this, [](void* bus, std::uint64_t id) noexcept { static_cast<WindowBus*>(bus)->RemoveAsync(id); }};
};

}  // namespace Tolvar::Quendle
