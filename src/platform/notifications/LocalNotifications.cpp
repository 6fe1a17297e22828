#include "platform/notifications/LocalNotifications.hpp"

#include <algorithm>

#include <libnotify/notify.h>

#include "platform/core/Log.hpp"

namespace Platform::Notifications {

DesktopNotificationService::DesktopNotificationService(AuthorizationStatus answer, bool useDesktop)
    : _answer(answer), _useDesktop(useDesktop) {}

DesktopNotificationService::~DesktopNotificationService() {
    if (_desktopReady) notify_uninit();
}

void DesktopNotificationService::Initialize(const NotificationServiceArguments& arguments) {
    _arguments = arguments;
    if (_useDesktop && !_desktopReady) _desktopReady = notify_init("Voxel Village");
}

std::shared_ptr<const PermissionRequest> DesktopNotificationService::RequestPermission() {
    auto request = std::make_shared<PermissionRequest>();
    _requests.push_back(request);
    return request;
}

int DesktopNotificationService::Schedule(const NotificationRecord& record, DateTime localTime) {
    NotificationRecord copy = record;
    if (!copy.Identifier) copy.Identifier = _nextIdentifier++;
    Cancel(*copy.Identifier);  // one schedule per identifier
    _scheduled.push_back({copy, localTime});
    return *copy.Identifier;
}

void DesktopNotificationService::Cancel(int identifier) {
    std::erase_if(_scheduled, [identifier](const Scheduled& s) { return s.Record.Identifier == identifier; });
}

void DesktopNotificationService::CancelAllScheduled() { _scheduled.clear(); }

void DesktopNotificationService::RemoveDelivered(int identifier) {
    std::erase_if(_delivered, [identifier](const NotificationRecord& r) { return r.Identifier == identifier; });
}

void DesktopNotificationService::RemoveAllDelivered() { _delivered.clear(); }

void DesktopNotificationService::Show(const NotificationRecord& record) {
    if (_desktopReady) {
        NotifyNotification* n = notify_notification_new(record.Title.c_str(), record.Text.c_str(), nullptr);
        GError* error = nullptr;
        const bool shown = notify_notification_show(n, &error);
        if (error != nullptr) g_error_free(error);
        g_object_unref(G_OBJECT(n));
        if (shown) return;
    }
    Log::Info("Notification: " + record.Title + " - " + record.Text);
}

void DesktopNotificationService::Update(DateTime localNow) {
    for (auto& r : _requests) {
        r->Status = _answer;
        r->IsFinished = true;
    }
    _requests.clear();
    std::vector<NotificationRecord> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->When > localNow) {
            ++it;
            continue;
        }
        due.push_back(it->Record);
        if (it->Record.RepeatIntervalTicks && *it->Record.RepeatIntervalTicks > 0) {
            while (it->When <= localNow) it->When = it->When.AddTicks(*it->Record.RepeatIntervalTicks);
            ++it;
        } else {
            it = _scheduled.erase(it);
        }
    }
    for (const auto& record : due) {
        Show(record);
        _delivered.push_back(record);
        ++_badge;
        if (NotificationReceived) NotificationReceived(record);
    }
}

}  // namespace Platform::Notifications
