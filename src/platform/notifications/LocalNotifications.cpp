/*
 * Keeps scheduled notifications in a list that Update drains by comparing each time with the local
 * time it is given, showing the due ones through libnotify or the log. When a session scheduler is
 * attached, Schedule also passes each entry to HandOver, and Cancel undoes both halves. The map of
 * handed units and the record file change together, so the file lists what a later run must take
 * back. HandOver measures delays from the last Update, so nothing is handed over before the first
 * one.
 */
#include "platform/notifications/LocalNotifications.hpp"

#include <algorithm>
#include <fstream>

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
    // A failed start leaves the flag false, so another Initialize tries again; the destructor ends
    // libnotify only if it started.
    if (_useDesktop && !_desktopReady) _desktopReady = notify_init("Voxel Village");
}

std::shared_ptr<const PermissionRequest> DesktopNotificationService::RequestPermission() {
    auto request = std::make_shared<PermissionRequest>();
    // The caller and this list share the object, so the answer written by Update shows through the
    // caller's pointer.
    _requests.push_back(request);
    return request;
}

int DesktopNotificationService::Schedule(const NotificationRecord& record, DateTime localTime) {
    NotificationRecord copy = record;
    if (!copy.Identifier) copy.Identifier = _nextIdentifier++;
    Cancel(*copy.Identifier);  // one schedule per identifier
    _scheduled.push_back({copy, localTime});
    // Comes after Cancel, which would otherwise take back the unit just handed.
    HandOver(_scheduled.back());
    return *copy.Identifier;
}

void DesktopNotificationService::Cancel(int identifier) {
    std::erase_if(_scheduled, [identifier](const Scheduled& s) { return s.Record.Identifier == identifier; });
    TakeBack(identifier);
}

void DesktopNotificationService::CancelAllScheduled() {
    _scheduled.clear();
    if (_handed.empty()) return;
    // Handed units exist only while a scheduler is attached, so no null check is needed here or in
    // TakeBack. The record is rewritten once after the loop, not per unit.
    for (const auto& [identifier, unit] : _handed) _scheduler->Cancel(unit);
    _handed.clear();
    WriteRecord();
}

std::string DesktopNotificationService::UnitName(int identifier) {
    return "voxel-village-reminder-" + std::to_string(identifier);
}

void DesktopNotificationService::AttachSessionScheduler(std::unique_ptr<ISessionScheduler> scheduler,
                                                        std::filesystem::path record) {
    _scheduler = std::move(scheduler);
    _record = std::move(record);
    _handed.clear();
    if (!_scheduler) return;
    std::ifstream in(_record);
    std::string unit;
    // Only names this service makes: the file is not trusted to name anything else.
    while (std::getline(in, unit))
        if (unit.starts_with("voxel-village-reminder-") && unit.size() < 64 &&
            unit.find_first_not_of("abcdefghijklmnopqrstuvwxyz-0123456789") == std::string::npos)
            _scheduler->Cancel(unit);
    in.close();
    std::error_code ignored;
    // With the error code, a file that does not exist raises no exception.
    std::filesystem::remove(_record, ignored);
}

void DesktopNotificationService::HandOver(const Scheduled& scheduled) {
    if (!_scheduler || !_now || !scheduled.Record.Identifier) return;
    // Whole seconds, rounded down: 90.5 s ahead is handed as 90, and 0.9 s becomes 0 and is left
    // to Update.
    const std::int64_t seconds = (scheduled.When.Ticks() - _now->Ticks()) / DateTime::TicksPerSecond;
    // Due now: the next Update shows it.
    if (seconds < 1) return;
    const int identifier = *scheduled.Record.Identifier;
    const std::string unit = UnitName(identifier);
    if (_scheduler->Hand(unit, scheduled.Record.Title, scheduled.Record.Text, seconds)) {
        _handed[identifier] = unit;
    } else {
        _handed.erase(identifier);
        Log::Warning("Notifications: the session's scheduler refused '" + scheduled.Record.Title +
                     "'; it shows only while the game runs");
    }
    WriteRecord();
}

void DesktopNotificationService::TakeBack(int identifier) {
    const auto handed = _handed.find(identifier);
    if (handed == _handed.end()) return;
    _scheduler->Cancel(handed->second);
    _handed.erase(handed);
    WriteRecord();
}

void DesktopNotificationService::WriteRecord() const {
    if (_record.empty()) return;
    std::error_code ignored;
    // No handed units means no file, rather than an empty one.
    if (_handed.empty()) {
        std::filesystem::remove(_record, ignored);
        return;
    }
    std::ofstream out(_record, std::ios::trunc);
    for (const auto& [identifier, unit] : _handed) out << unit << "\n";
    if (!out) Log::Warning("Notifications: cannot write " + _record.string());
}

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
        // If the desktop did not show it, control falls through to the log line.
        if (shown) return;
    }
    Log::Info("Notification: " + record.Title + " - " + record.Text);
}

void DesktopNotificationService::Update(DateTime localNow) {
    // Set before the handlers run, so one that calls Schedule gets its delay from this frame's
    // time.
    _now = localNow;
    for (auto& r : _requests) {
        r->Status = _answer;
        r->IsFinished = true;
    }
    _requests.clear();
    // Due records are copied out first, because a handler may call Schedule or Cancel and change
    // the list being walked.
    std::vector<NotificationRecord> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->When > localNow) {
            ++it;
            continue;
        }
        due.push_back(it->Record);
        // Missed repeats collapse into one delivery: due at 10:00, hourly, seen at 12:30, it shows
        // once and moves to 13:00. An interval of zero or less counts as one-off, since stepping
        // by it would never pass the current time.
        if (it->Record.RepeatIntervalTicks && *it->Record.RepeatIntervalTicks > 0) {
            while (it->When <= localNow) it->When = it->When.AddTicks(*it->Record.RepeatIntervalTicks);
            ++it;
        } else {
            it = _scheduled.erase(it);
        }
    }
    for (const auto& record : due) {
        // Shown here: the session's timer would show it a second time.
        if (record.Identifier) TakeBack(*record.Identifier);
        Show(record);
        _delivered.push_back(record);
        ++_badge;
        if (NotificationReceived) NotificationReceived(record);
    }
}

}  // namespace Platform::Notifications
