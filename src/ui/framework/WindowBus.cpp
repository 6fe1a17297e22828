/*
 * Delivers window events along two paths. Synchronous events index a fixed array of lazily made
 * properties, while asynchronous handlers share one list that a fire filters by event. A fire
 * walks that list, collects the started tasks in a pooled list and then awaits them. Each
 * asynchronous subscription gets an id, through which its token finds the entry to remove.
 */
#include "ui/framework/WindowBus.hpp"

#include <exception>

#include "foundation/database/APooledList.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

namespace Tolvar::Quendle {

namespace {
// Indexed by the enum's value, so the order must follow EWindowEvent.
constexpr const char* EventNames[] = {"OnGainFocus",  "OnLostFocus", "OnBeforeShow", "OnAfterShow",
                                      "OnBeforeHide", "OnAfterHide", "OnUpdate"};

// Guards the array indexing below: 0 to 6 pass, while -1 and 7 are refused.
bool Known(EWindowEvent e) { return static_cast<std::int32_t>(e) >= 0 && static_cast<std::int32_t>(e) < 7; }

using TaskList = Database::APooledList<Platform::Task<>>;

// Hands the pooled list back on every exit of the fire.
struct ReturnToPool {
    TaskList& list;
    ~ReturnToPool() { list.Dispose(); }
};
}  // namespace

std::string ToString(EWindowEvent e) {
    return Known(e) ? EventNames[static_cast<int>(e)] : std::to_string(static_cast<std::int32_t>(e));
}

std::string ToString(EWindowAsyncEvent e) {
    switch (e) {
        case EWindowAsyncEvent::OnShow:
            return "OnShow";
        case EWindowAsyncEvent::OnHide:
            return "OnHide";
    }
    return std::to_string(static_cast<std::int32_t>(e));
}

Platform::Subscription WindowBus::Subscribe(EWindowEvent e, Listener callback) {
    if (!Known(e)) throw Extensions::ArgumentOutOfRangeException("key", ToString(e));
    auto& property = _events[static_cast<std::size_t>(e)];
    if (!property) property = std::make_unique<EventProperty<>>();
    return property->Subscribe(callback);
}

void WindowBus::Unsubscribe(EWindowEvent e, Listener callback) {
    if (!Known(e) || !_events[static_cast<std::size_t>(e)])
        throw Database::KeyNotFoundException("The given key '" + ToString(e) + "' was not present in the dictionary.");
    _events[static_cast<std::size_t>(e)]->Unsubscribe(callback);
}

void WindowBus::Fire(EWindowEvent e) {
    if (!Known(e)) return;
    if (auto& property = _events[static_cast<std::size_t>(e)]) property->Fire();
}

const EventProperty<>* WindowBus::Find(EWindowEvent e) const {
    return Known(e) ? _events[static_cast<std::size_t>(e)].get() : nullptr;
}

Platform::Subscription WindowBus::Subscribe(EWindowAsyncEvent e, AsyncHandler handler) {
    if (!_asyncEvents) _asyncEvents.emplace();
    // The id tells equal subscriptions apart: the same handler added twice gets, say, 1 and 2, and
    // dropping the second token removes only the second entry.
    const std::uint64_t id = _nextAsyncId++;
    _asyncEvents->push_back({e, handler, id});
    return _asyncTokens.Make(id);
}

void WindowBus::Unsubscribe(EWindowAsyncEvent e, AsyncHandler handler) {
    if (!_asyncEvents) return;
    for (auto it = _asyncEvents->begin(); it != _asyncEvents->end(); ++it)
        if (it->event == e && it->handler == handler) {
            _asyncEvents->erase(it);
            return;
        }
}

void WindowBus::RemoveAsync(std::uint64_t id) noexcept {
    if (_asyncEvents) std::erase_if(*_asyncEvents, [id](const AsyncEntry& entry) { return entry.id == id; });
}

Platform::Task<> WindowBus::Fire(EWindowAsyncEvent e) {
    if (!_asyncEvents) co_return;
    TaskList& pooled = TaskList::Spawn();
    ReturnToPool giveBack{pooled};
    std::vector<Platform::Task<>>& tasks = pooled.List();
    std::exception_ptr failure;
    // A handler may subscribe others while it runs: walk by index over the live list.
    for (std::size_t i = 0; i < _asyncEvents->size(); ++i) {
        if ((*_asyncEvents)[i].event != e) continue;
        // Copied because a handler that subscribes another may make the vector reallocate, which
        // would leave a reference dangling.
        const AsyncHandler handler = (*_asyncEvents)[i].handler;
        try {
            tasks.push_back(handler());
            tasks.back().Start();
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        // With three handlers where the second faults at once, two tasks are in the list, the
        // third is never called, and the failure surfaces in the loop below.
        if (tasks.back().IsFaulted()) break;
    }
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // The first failure wins; later tasks are still awaited, so none is running when the
            // list goes back to the pool.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void WindowBus::Dispose() {
    for (auto& property : _events)
        if (property) property->Dispose();
    // The optional stays engaged, so a later fire finds an empty list and completes.
    if (_asyncEvents) _asyncEvents->clear();
}

}  // namespace Tolvar::Quendle
