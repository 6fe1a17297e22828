// Holds the notifications the game asks for while it plays and hands them to the operating system when
// the application loses focus; on focus gain it cancels what it handed over and schedules again what
// the file "notifications.bin" kept.
//
// The game sends its notifications in queue mode (queue, clear on foregrounding, reschedule after
// clearing). Every notification the game sent is marked for rescheduling, so a reminder survives any
// number of background and foreground cycles (otherwise only entries restored from the file would be
// kept, and the file would always end up empty). An unreadable file is kept aside as ".broken", read as
// empty, and replaced at the next focus loss.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/notifications/GameNotification.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Task.hpp"
#include "platform/scene/Component.hpp"

namespace Ecs::Notifications {

using Platform::Notifications::INotificationService;
using Platform::Notifications::NotificationServiceArguments;

class GameNotificationsPlatform {
public:
    GameNotificationsPlatform(INotificationService& service, const NotificationServiceArguments& arguments);
    ~GameNotificationsPlatform();
    GameNotificationsPlatform(const GameNotificationsPlatform&) = delete;
    GameNotificationsPlatform& operator=(const GameNotificationsPlatform&) = delete;

    std::function<void(std::shared_ptr<GameNotification>)> NotificationReceived;
    std::shared_ptr<const Platform::Notifications::PermissionRequest> RequestNotificationPermission();
    std::shared_ptr<GameNotification> CreateNotification() const;
    // A null notification raises std::invalid_argument naming "gameNotification".
    void ScheduleNotification(const std::shared_ptr<GameNotification>& gameNotification, DateTime deliveryTime);
    void CancelNotification(int id) { _service.Cancel(id); }
    void CancelAllScheduledNotifications() { _service.CancelAllScheduled(); }
    void DismissNotification(int id) { _service.RemoveDelivered(id); }
    void DismissAllDisplayedNotifications() { _service.RemoveAllDelivered(); }
    std::shared_ptr<GameNotification> GetLastNotification() const;
    void OnForeground() { _service.ClearBadge(); }
    void OnBackground() {}
    void Dispose();

private:
    INotificationService& _service;
    bool _subscribed = true;
};

class GameNotificationsManager final : public Platform::Behaviour {
public:
    static constexpr const char* DefaultFilename = "notifications.bin";
    static constexpr double MinimumNotificationTime = 2.0;

    std::string TypeName() const override { return "GameNotificationsManager"; }

    // What the manager needs of the engine: the service, the local clock and the data folder.
    void Bind(INotificationService& service, const Platform::IClock& clock, std::filesystem::path dataFolder);

    Platform::Task<void> Initialize(NotificationServiceArguments arguments);
    void OnInitialize(NotificationServiceArguments arguments);

    std::shared_ptr<GameNotification> CreateNotification();
    std::shared_ptr<PendingNotification> ScheduleNotification(std::shared_ptr<GameNotification> notification,
                                                              DateTime deliveryTime);
    void CancelNotification(int id);
    void CancelAllNotifications();
    void DismissNotification(int id);
    void DismissAllNotifications();
    std::shared_ptr<GameNotification> GetLastNotification();
    void RequestPremissions(std::function<void(AuthorizationStatus)> callback);

    GameNotificationsPlatform* Platform() const { return _platform.get(); }
    std::vector<std::shared_ptr<PendingNotification>>& PendingNotifications() { return _pending; }
    IPendingNotificationsSerializer* Serializer() const { return _serializer.get(); }
    void SetSerializer(std::unique_ptr<IPendingNotificationsSerializer> serializer) {
        _serializer = std::move(serializer);
    }
    OperatingMode Mode() const { return _mode; }
    bool AutoBadging() const { return _autoBadging; }
    bool Initialized() const { return _initialized; }
    AuthorizationStatus PermissionStatus() const { return _permissionStatus; }

    std::function<void(const PendingNotification&)> LocalNotificationDelivered;
    std::function<void(const PendingNotification&)> LocalNotificationExpired;

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    // Quitting hands the queue to the system as losing focus does: a reminder due after the game ends
    // must be scheduled by then.
    void OnApplicationQuit() override { OnApplicationFocus(false); }
    void OnDestroy() override;

private:
    void RequireInitialized() const;
    DateTime LocalNow() const;
    void OnForegrounding();
    void OnNotificationReceived(const std::shared_ptr<GameNotification>& delivered);
    Platform::Task<void> PerformRequestPremissions(std::function<void(AuthorizationStatus)> callback);

    OperatingMode _mode = OperatingMode::QueueClearAndReschedule;
    bool _autoBadging = true;
    bool _initialized = false;
    bool _inForeground = true;
    AuthorizationStatus _permissionStatus = AuthorizationStatus::RequestPending;
    std::unique_ptr<GameNotificationsPlatform> _platform;
    std::vector<std::shared_ptr<PendingNotification>> _pending;
    std::unique_ptr<IPendingNotificationsSerializer> _serializer;
    INotificationService* _service = nullptr;
    const Platform::IClock* _clock = nullptr;
    std::filesystem::path _dataFolder;
    std::vector<Platform::Task<void>> _routines;
};

}  // namespace Ecs::Notifications
