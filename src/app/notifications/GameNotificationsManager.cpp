/*
 * Bridges the game's notifications and the notification service: the adapter wraps service records
 * as game objects, and the manager keeps the list of pending ones. Initialize must run first,
 * because it creates the adapter and, once the permission request is finished, loads the saved
 * list. In queue mode scheduling just adds to the list; losing focus passes the entries to the
 * service and then writes the file, and gaining focus rebuilds the list from that file. While the
 * game runs, delivery and expiry take entries out and raise the matching callback.
 */
#include "app/notifications/GameNotificationsManager.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Notifications {

// The platform adapter.

GameNotificationsPlatform::GameNotificationsPlatform(INotificationService& service,
                                                     const NotificationServiceArguments& arguments)
    : _service(service) {
    // The service is initialized before the handler goes in. The handler captures this object,
    // which cannot be copied, so the pointer holds until Dispose takes the handler out.
    _service.Initialize(arguments);
    _service.NotificationReceived = [this](const Platform::Notifications::NotificationRecord& record) {
        // The callback is looked up at each delivery, not captured, so the manager can set it
        // after construction and clear it on destruction.
        if (!NotificationReceived) return;
        // A delivered record becomes a new object, not the one the game scheduled, so the manager
        // has to match the two by id.
        auto n = std::make_shared<GameNotification>();
        n->InternalNotification = record;
        NotificationReceived(n);
    };
}

GameNotificationsPlatform::~GameNotificationsPlatform() { Dispose(); }

void GameNotificationsPlatform::Dispose() {
    // The flag makes a second call do nothing. The manager disposes the adapter in OnDestroy and
    // the destructor disposes again; without the flag, that later call could remove a handler
    // which another adapter had since set on the same service.
    if (_subscribed) _service.NotificationReceived = nullptr;
    _subscribed = false;
}

std::shared_ptr<const Platform::Notifications::PermissionRequest> GameNotificationsPlatform::RequestNotificationPermission() {
    return _service.RequestPermission();
}

std::shared_ptr<GameNotification> GameNotificationsPlatform::CreateNotification() const {
    return std::make_shared<GameNotification>();
}

void GameNotificationsPlatform::ScheduleNotification(const std::shared_ptr<GameNotification>& gameNotification,
                                                     DateTime deliveryTime) {
    if (!gameNotification) throw std::invalid_argument("Value cannot be null. (Parameter 'gameNotification')");
    // The id returned by the service replaces whatever id the notification had, including one the
    // manager made up while it was queued.
    gameNotification->Id() = _service.Schedule(gameNotification->InternalNotification, deliveryTime);
}

std::shared_ptr<GameNotification> GameNotificationsPlatform::GetLastNotification() const {
    auto last = _service.GetLastOpened();
    // Null tells the caller that the service has no last opened notification.
    if (!last) return nullptr;
    auto n = std::make_shared<GameNotification>();
    n->InternalNotification = *last;
    return n;
}

// The manager.

void GameNotificationsManager::Bind(INotificationService& service, const Platform::IClock& clock,
                                    std::filesystem::path dataFolder) {
    // Service and clock are kept as plain pointers, so both must outlive the manager. Bind has to
    // come before Initialize, which throws without a service and builds the default file path from
    // the folder.
    _service = &service;
    _clock = &clock;
    _dataFolder = std::move(dataFolder);
}

DateTime GameNotificationsManager::LocalNow() const {
    if (_clock == nullptr) throw std::logic_error("The notification manager has no clock");
    return DateTime::Now(*_clock);
}

void GameNotificationsManager::RequireInitialized() const {
    if (!_initialized) throw std::logic_error("Must call Initialize() first.");
}

void GameNotificationsManager::OnInitialize(NotificationServiceArguments arguments) {
    // Finished tasks are dropped here, at the next start, so the list does not grow with every
    // request. The list owns the running ones.
    std::erase_if(_routines, [](const auto& t) { return t.IsCompleted(); });
    _routines.push_back(Initialize(std::move(arguments)));
    _routines.back().Start();
}

// The arguments are taken by value because the coroutine is suspended while the permission request
// is open, and a reference to the caller's object might not last that long.
Platform::Task<void> GameNotificationsManager::Initialize(NotificationServiceArguments arguments) {
    if (_initialized) throw std::logic_error("NotificationsManager already initialized.");
    if (_service == nullptr) throw std::logic_error("The notification manager is not bound to a service");
    // Set before the wait, so a second call throws even while the permission answer is
    // outstanding, and the public methods already pass RequireInitialized by then.
    _initialized = true;
    _platform = std::make_unique<GameNotificationsPlatform>(*_service, arguments);
    _pending.clear();
    _platform->NotificationReceived = [this](std::shared_ptr<GameNotification> n) { OnNotificationReceived(n); };
    // A serializer given through SetSerializer beforehand is kept; the file in the data folder is
    // just the default.
    if (!_serializer) _serializer = std::make_unique<DefaultSerializer>(_dataFolder / DefaultFilename);
    auto request = _platform->RequestNotificationPermission();
    // The lambda holds its own shared pointer to the request, which keeps it alive for as long as
    // the wait polls it.
    auto answered = Platform::WaitUntil([request] { return request->IsFinished; });
    co_await answered;
    _permissionStatus = request->Status;
    // Start-up counts as gaining focus: this is where reminders saved by an earlier run are read
    // back. It happens whatever the permission answer was.
    OnForegrounding();
}

std::shared_ptr<GameNotification> GameNotificationsManager::CreateNotification() {
    RequireInitialized();
    return _platform ? _platform->CreateNotification() : nullptr;
}

std::shared_ptr<PendingNotification> GameNotificationsManager::ScheduleNotification(
    std::shared_ptr<GameNotification> notification, DateTime deliveryTime) {
    RequireInitialized();
    if (!notification || !_platform) return nullptr;
    bool scheduled = false;
    // Without the queue flag the service gets the notification at once and supplies its id. With
    // it, a notification that already has an id, such as one restored from the file, keeps that
    // id.
    if (!HasFlag(_mode, OperatingMode::Queue)) {
        _platform->ScheduleNotification(notification, deliveryTime);
        scheduled = true;
    } else if (!notification->Id()) {
        // Any stable text hash serves: the id only has to tell queued notifications apart.
        const DateTime now = LocalNow();
        // The stamp runs from two-digit year to fraction of a second: 5 March 2024, 14:07:09
        // starts with 240305140709, and the fraction follows, padded to six digits.
        const std::string stamp =
            fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}{:06}", now.Year() % 100, now.Month(), now.Day(), now.Hour(),
                        now.Minute(), now.Second(), (now.Ticks() % Platform::DateTime::TicksPerSecond) / 10);
        std::uint32_t hash = 2166136261u;
        for (unsigned char ch : stamp) hash = (hash ^ ch) * 16777619u;
        std::int32_t id = static_cast<std::int32_t>(hash);
        // Ids are kept from being negative: -5 becomes 5. INT32_MIN has no positive counterpart,
        // and negating it would overflow, so it maps to INT32_MAX.
        if (id < 0) id = id == INT32_MIN ? INT32_MAX : -id;
        // Two notifications in the same tick get the next free ids.
        auto taken = [&](int candidate) {
            // An entry without an id never equals a candidate. The search ends because the list is
            // finite, and stepping past INT32_MAX continues at 1 instead of overflowing.
            return std::any_of(_pending.begin(), _pending.end(),
                               [&](const auto& p) { return p->Notification->Id() == candidate; });
        };
        while (taken(id)) id = id == INT32_MAX ? 1 : id + 1;
        notification->Id() = id;
    }
    auto pending = std::make_shared<PendingNotification>(std::move(notification), deliveryTime, scheduled);
    // Everything the game sends comes back after a focus cycle, not only what the file restored.
    pending->Reschedule = true;
    _pending.push_back(pending);
    return pending;
}

void GameNotificationsManager::Update() {
    // A missing clock ends the call quietly here, since LocalNow would otherwise throw on every
    // frame.
    if (_pending.empty() || !HasFlag(_mode, OperatingMode::Queue) || _clock == nullptr) return;
    const DateTime now = LocalNow();
    // Walking backwards keeps the remaining indices valid after an erase. The shared pointer is
    // copied first so that the entry still exists when the callback receives it.
    for (size_t i = _pending.size(); i-- > 0;) {
        auto p = _pending[i];
        // An entry due exactly now stays until a later frame. Disabled entries leave by the same
        // path and raise the expired callback too.
        if (p->DeliveryTime < now || p->Disabled) {
            _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            if (LocalNotificationExpired) LocalNotificationExpired(*p);
        }
    }
}

// Also runs with false on quitting, possibly after a focus loss. Entries handed over earlier are
// marked as scheduled, so a second pass skips them and merely saves them again.
void GameNotificationsManager::OnApplicationFocus(bool hasFocus) {
    if (!_platform || !_initialized) return;
    _inForeground = hasFocus;
    if (hasFocus) {
        OnForegrounding();
        return;
    }
    _platform->OnBackground();
    if (HasFlag(_mode, OperatingMode::Queue)) {
        const DateTime now = LocalNow();
        for (size_t i = _pending.size(); i-- > 0;) {
            const auto& p = _pending[i];
            const double secondsAway =
                static_cast<double>(p->DeliveryTime.Ticks() - now.Ticks()) / Platform::DateTime::TicksPerSecond;
            // Entries due too soon, or overdue, are dropped instead of handed over: with the limit
            // of 2.0, one due in 1.5 seconds goes and one due in exactly 2 stays.
            if (!p->Scheduled && secondsAway < MinimumNotificationTime)
                _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
        const bool noBadges = std::all_of(_pending.begin(), _pending.end(),
                                          [](const auto& p) { return p->Notification->BadgeNumber() == 0; });
        // Numbering applies only if no entry has a badge of its own; a single nonzero badge turns
        // it off for the whole list. Sorting first gives the earliest reminder badge 1, the next
        // 2, and so on.
        if (noBadges && _autoBadging) {
            std::stable_sort(_pending.begin(), _pending.end(),
                             [](const auto& a, const auto& b) { return a->DeliveryTime < b->DeliveryTime; });
            int badge = 1;
            for (auto& p : _pending)
                if (!p->Scheduled) p->Notification->BadgeNumber() = badge++;
        }
        for (size_t i = _pending.size(); i-- > 0;) {
            auto& p = _pending[i];
            if (p->Scheduled || p->Disabled) continue;
            _platform->ScheduleNotification(p->Notification, p->DeliveryTime);
            p->Schedule();
        }
        // The automatic numbers are taken back after the hand-over. Left in place, they would look
        // like badges chosen by the game, and the next focus loss would not number the list
        // afresh.
        if (noBadges && _autoBadging)
            for (auto& p : _pending) p->Notification->BadgeNumber() = 0;
    }
    std::vector<std::shared_ptr<PendingNotification>> save;
    const bool clear = HasFlag(_mode, OperatingMode::ClearOnForegrounding);
    const bool reschedule = HasFlag(_mode, OperatingMode::RescheduleAfterClearing);
    // When foregrounding clears the system's list, an entry is worth saving only if it will be
    // scheduled again; otherwise everything handed over is saved. An empty result is written as
    // well, so reminders from an earlier cycle do not come back.
    for (const auto& p : _pending)
        if (!clear ? p->Scheduled : (reschedule && p->Reschedule && p->Scheduled)) save.push_back(p);
    if (!_serializer) return;
    try {
        _serializer->Serialize(save);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Notifications: cannot write the pending notifications: ") + e.what());
    }
}

void GameNotificationsManager::OnForegrounding() {
    // Emptied first because the file is about to refill the list; entries still in it would
    // otherwise appear twice.
    _pending.clear();
    _platform->OnForeground();
    std::optional<std::vector<std::shared_ptr<PendingNotification>>> loaded;
    if (_serializer) {
        try {
            loaded = _serializer->Deserialize(*_platform);
        } catch (const std::exception& e) {
            // Read as empty; the next focus loss writes a sound file over it.
            Platform::Log::Error(std::string("Notifications: ") + e.what() + "; the file is kept aside and ignored");
            // Only the default serializer is known to have a file to move. The error code overload
            // keeps a failed rename from throwing, and loading goes on with nothing restored.
            if (auto* file = dynamic_cast<DefaultSerializer*>(_serializer.get())) {
                std::error_code ignored;
                std::filesystem::rename(file->Filename(), file->Filename().string() + ".broken", ignored);
            }
        }
    }
    const DateTime now = LocalNow();
    if (!HasFlag(_mode, OperatingMode::ClearOnForegrounding)) {
        if (loaded)
            for (auto& p : *loaded)
                if (p->DeliveryTime > now) _pending.push_back(p);
        return;
    }
    // Cancelling must precede the loop below: in a mode without the queue, ScheduleNotification
    // passes entries straight to the service, and a later cancel would remove them again.
    _platform->CancelAllScheduledNotifications();
    if (loaded && HasFlag(_mode, OperatingMode::RescheduleAfterClearing))
        for (auto& p : *loaded)
            if (p->DeliveryTime > now)
                if (auto again = ScheduleNotification(p->Notification, p->DeliveryTime)) again->Reschedule = true;
}

void GameNotificationsManager::OnNotificationReceived(const std::shared_ptr<GameNotification>& delivered) {
    if (!_inForeground) return;
    auto it = std::find_if(_pending.begin(), _pending.end(),
                           [&](const auto& p) { return p->Notification->Id() == delivered->Id(); });
    if (it == _pending.end()) return;
    // Held by value because erasing invalidates the iterator. The entry is gone from the list
    // before the callback runs.
    auto p = *it;
    _pending.erase(it);
    if (LocalNotificationDelivered) LocalNotificationDelivered(*p);
}

void GameNotificationsManager::CancelNotification(int id) {
    RequireInitialized();
    if (!_platform) return;
    // Both places are cleared, since the entry may be with the service, in the list, or in both.
    _platform->CancelNotification(id);
    auto it = std::find_if(_pending.begin(), _pending.end(),
                           [&](const auto& p) { return p->Notification->Id() && *p->Notification->Id() == id; });
    if (it != _pending.end()) _pending.erase(it);
}

void GameNotificationsManager::CancelAllNotifications() {
    RequireInitialized();
    if (!_platform) return;
    _platform->CancelAllScheduledNotifications();
    _pending.clear();
}

void GameNotificationsManager::DismissNotification(int id) {
    RequireInitialized();
    if (_platform) _platform->DismissNotification(id);
}

void GameNotificationsManager::DismissAllNotifications() {
    RequireInitialized();
    if (_platform) _platform->DismissAllDisplayedNotifications();
}

std::shared_ptr<GameNotification> GameNotificationsManager::GetLastNotification() {
    RequireInitialized();
    return _platform ? _platform->GetLastNotification() : nullptr;
}

void GameNotificationsManager::RequestPremissions(std::function<void(AuthorizationStatus)> callback) {
    std::erase_if(_routines, [](const auto& t) { return t.IsCompleted(); });
    _routines.push_back(PerformRequestPremissions(std::move(callback)));
    _routines.back().Start();
}

Platform::Task<void> GameNotificationsManager::PerformRequestPremissions(std::function<void(AuthorizationStatus)> callback) {
    // Without an adapter the task ends and the callback is not called.
    if (!_platform) co_return;
    auto request = _platform->RequestNotificationPermission();
    auto answered = Platform::WaitUntil([request] { return request->IsFinished; });
    co_await answered;
    _permissionStatus = request->Status;
    if (callback) callback(_permissionStatus);
}

void GameNotificationsManager::OnDestroy() {
    // The tasks use this object, so they go before the state they would touch when resumed.
    _routines.clear();  // their frames go with the manager
    if (_platform) {
        _platform->NotificationReceived = nullptr;
        _platform->Dispose();
    }
    _inForeground = false;
}

}  // namespace Ecs::Notifications
