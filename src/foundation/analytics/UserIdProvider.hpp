// Hands the analytics device id to whoever asks, always on the main loop: the SDK may answer on its
// own thread, so the answer is posted to the loop's main-thread queue and delivered there to every
// waiting callback in request order. The SDK is asked once per provider (the first request; later ones
// wait for that answer), and once the id came every request is answered at once from it: a window that
// asks at every opening costs nothing after the first. An answer that arrives after the provider is
// gone delivers nothing. RequestId is main-thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/analytics/AnalyticsServiceWrapper.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace Tolvar::Analytics {

class IUserIdProvider {
public:
    virtual ~IUserIdProvider() = default;
    virtual void RequestId(std::function<void(const std::string&)> callback) = 0;
};

class UserIdProvider final : public IUserIdProvider {
public:
    // Delivers through the current PlayerLoop's queue (std::logic_error when there is no loop).
    explicit UserIdProvider(std::shared_ptr<Wrappers::AnalyticsServiceWrapper> serviceWrapper);
    UserIdProvider(std::shared_ptr<Wrappers::AnalyticsServiceWrapper> serviceWrapper,
                   Platform::MainThreadQueue& mainThread);
    ~UserIdProvider() { *_alive = false; }
    UserIdProvider(const UserIdProvider&) = delete;
    UserIdProvider& operator=(const UserIdProvider&) = delete;

    void RequestId(std::function<void(const std::string&)> callback) override;
    // The last id delivered; "..." until the first one.
    const std::string& Id() const { return _id; }

private:
    void Deliver(const std::string& id);

    std::vector<std::function<void(const std::string&)>> _callbacks;
    std::shared_ptr<Wrappers::AnalyticsServiceWrapper> _serviceWrapper;
    std::string _id = "...";
    bool _asked = false;
    bool _known = false;
    Platform::MainThreadQueue* _mainThread;
    // Read by posted deliveries, which may run after the provider is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tolvar::Analytics
