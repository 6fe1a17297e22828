// The operating system's local-notification service, as the game's notification manager uses it.
//
// `DesktopNotificationService` keeps the scheduled notifications in memory; `Update(localNow)` (once a
// frame) delivers the due ones: it shows them through the desktop's notification service (libnotify)
// when one answers, logs them otherwise, raises the received event, and moves repeating ones to their next
// time. The permission is answered at the next Update (granted unless told otherwise). The game keeps
// its own file of what to schedule again. With a session scheduler attached, every notification
// scheduled (the game schedules at quit and at focus loss) is also handed to the user session's
// scheduler, so that it shows when the game no longer runs; cancelling it (the game cancels at its next
// start and when it comes back) takes it back there too, and the units handed are listed in a small
// file so the next run can take back what this one left. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "platform/notifications/SessionScheduler.hpp"

namespace Platform::Notifications {

enum class AuthorizationStatus { RequestPending = 0, Granted = 1, Denied = 2 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct NotificationServiceArguments {
    bool Badge = true;
    bool Sound = true;
    NotificationChannel Channel;
};

struct NotificationRecord {
    std::optional<int> Identifier;
    std::string Title;
    std::string Text;
    std::string Data;
    std::string Group;
    int BadgeNumber = 0;
    std::optional<std::int64_t> RepeatIntervalTicks;
    bool ShowInForeground = true;
};

struct PermissionRequest {
    bool IsFinished = false;
    AuthorizationStatus Status = AuthorizationStatus::RequestPending;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void Initialize(const NotificationServiceArguments& arguments) = 0;
    virtual std::shared_ptr<const PermissionRequest> RequestPermission() = 0;
    // Schedules at a local date and time; returns the identifier (the record's own when it has one).
    virtual int Schedule(const NotificationRecord& record, DateTime localTime) = 0;
    virtual void Cancel(int identifier) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void RemoveDelivered(int identifier) = 0;
    virtual void RemoveAllDelivered() = 0;
    virtual std::optional<NotificationRecord> GetLastOpened() const = 0;
    virtual void ClearBadge() = 0;
    // Raised on the main thread for each notification delivered while the game runs.
    std::function<void(const NotificationRecord&)> NotificationReceived;
};

class DesktopNotificationService final : public INotificationService {
public:
    explicit DesktopNotificationService(AuthorizationStatus answer = AuthorizationStatus::Granted,
                                        bool useDesktop = true);
    ~DesktopNotificationService() override;

    void Initialize(const NotificationServiceArguments& arguments) override;
    std::shared_ptr<const PermissionRequest> RequestPermission() override;
    int Schedule(const NotificationRecord& record, DateTime localTime) override;
    void Cancel(int identifier) override;
    void CancelAllScheduled() override;
    void RemoveDelivered(int identifier) override;
    void RemoveAllDelivered() override;
    std::optional<NotificationRecord> GetLastOpened() const override { return std::nullopt; }
    void ClearBadge() override { _badge = 0; }

    void Update(DateTime localNow);
    void SetAnswer(AuthorizationStatus answer) { _answer = answer; }

    // From now on every schedule is handed to `scheduler` too (a repeating one for its first time only),
    // and `record` lists the units handed. The units the record lists from an earlier run are cancelled
    // here: the game schedules again what is still due.
    void AttachSessionScheduler(std::unique_ptr<ISessionScheduler> scheduler, std::filesystem::path record);
    // The units handed now, by the notification's identifier.
    const std::map<int, std::string>& Handed() const { return _handed; }
    static std::string UnitName(int identifier);

    struct Scheduled {
        NotificationRecord Record;
        DateTime When;
    };
    const std::vector<Scheduled>& ScheduledNotifications() const { return _scheduled; }
    const std::vector<NotificationRecord>& Delivered() const { return _delivered; }
    const NotificationServiceArguments& Arguments() const { return _arguments; }

private:
    void Show(const NotificationRecord& record);
    void HandOver(const Scheduled& scheduled);
    void TakeBack(int identifier);
    void WriteRecord() const;
    AuthorizationStatus _answer;
    bool _useDesktop;
    bool _desktopReady = false;
    NotificationServiceArguments _arguments;
    std::vector<std::shared_ptr<PermissionRequest>> _requests;
    std::vector<Scheduled> _scheduled;
    std::vector<NotificationRecord> _delivered;
    int _nextIdentifier = 1;
    int _badge = 0;
    std::optional<DateTime> _now;
    std::unique_ptr<ISessionScheduler> _scheduler;
    std::filesystem::path _record;
    std::map<int, std::string> _handed;
};

}  // namespace Platform::Notifications
