/*
 * Keeps one device id and the callbacks waiting for it. RequestId answers from the stored id or
 * queues the callback and starts the single SDK request, whose answer passes through the
 * main-thread queue to Deliver.
 */
#include "foundation/analytics/UserIdProvider.hpp"

#include <stdexcept>

#include "platform/core/PlayerLoop.hpp"

namespace Tolvar::Analytics {
namespace {
Platform::MainThreadQueue& CurrentQueue() {
    auto* loop = Platform::PlayerLoop::Current();
    if (loop == nullptr) throw std::logic_error("UserIdProvider needs a running PlayerLoop");
    return loop->MainThread();
}
}  // namespace

UserIdProvider::UserIdProvider(std::shared_ptr<Wrappers::AnalyticsServiceWrapper> serviceWrapper)
    : UserIdProvider(std::move(serviceWrapper), CurrentQueue()) {}

UserIdProvider::UserIdProvider(std::shared_ptr<Wrappers::AnalyticsServiceWrapper> serviceWrapper,
                               Platform::MainThreadQueue& mainThread)
    : _serviceWrapper(std::move(serviceWrapper)), _mainThread(&mainThread) {
    if (!_serviceWrapper) throw std::invalid_argument("UserIdProvider needs the analytics service wrapper");
}

void UserIdProvider::RequestId(std::function<void(const std::string&)> callback) {
    if (_known) {
        // The callback runs inside RequestId here, before the call returns.
        if (callback) callback(_id);
        return;
    }
    _callbacks.push_back(std::move(callback));
    if (_asked) return;
    _asked = true;
    // Runs on the SDK's thread: it only posts; the delivery runs on the main loop.
    _serviceWrapper->RequestAnalyticsDeviceId(
        [queue = _mainThread, alive = _alive, self = this](const std::string& id) {
            // The id is copied into the task, because the reference need not outlive the SDK's
            // call.
            queue->Post([alive, self, id] {
                if (*alive) self->Deliver(id);
            });
        });
}

void UserIdProvider::Deliver(const std::string& id) {
    _id = id;
    _known = true;
    // Moved out first, so a callback that calls RequestId cannot disturb this loop; with _known
    // already set, it is answered at once.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (const auto& callback : callbacks) {
        if (callback) callback(_id);
    }
}

}  // namespace Tolvar::Analytics
