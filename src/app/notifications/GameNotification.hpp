// The notification records the game keeps, and the pending-notifications file "notifications.bin"
// (docs/formats/notifications.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "platform/notifications/LocalNotifications.hpp"

namespace Ecs::Notifications {

using Platform::DateTime;
using Platform::Notifications::AuthorizationStatus;

// Bit flags: QueueAndClear is 1 | 2, and QueueClearAndReschedule is 1 | 2 | 4. A new basic flag
// needs an unused bit, such as 8.
enum class OperatingMode : std::int32_t {
    NoQueue = 0,
    Queue = 1,
    ClearOnForegrounding = 2,
    RescheduleAfterClearing = 4,
    QueueAndClear = 3,
    QueueClearAndReschedule = 7
};
// True when the two share at least one bit, not when all bits of `flag` are set: Queue tested
// against QueueAndClear gives 1 & 3 = 1, so true. Testing for NoQueue gives false for every mode.
inline bool HasFlag(OperatingMode mode, OperatingMode flag) {
    return (static_cast<std::int32_t>(mode) & static_cast<std::int32_t>(flag)) != 0;
}

// A thin face over the platform record. The non-const accessors return references into
// InternalNotification, so assigning through them changes the record at once, and the references
// are valid only while this object lives.
class GameNotification {
public:
    Platform::Notifications::NotificationRecord InternalNotification;
    // Empty means that no identifier has been given, which is different from 0.
    std::optional<int>& Id() { return InternalNotification.Identifier; }
    const std::optional<int>& Id() const { return InternalNotification.Identifier; }
    std::string& Title() { return InternalNotification.Title; }
    std::string& Body() { return InternalNotification.Text; }
    std::string& Data() { return InternalNotification.Data; }
    std::string& Group() { return InternalNotification.Group; }
    const std::string& Title() const { return InternalNotification.Title; }
    const std::string& Body() const { return InternalNotification.Text; }
    const std::string& Data() const { return InternalNotification.Data; }
    const std::string& Group() const { return InternalNotification.Group; }
    int& BadgeNumber() { return InternalNotification.BadgeNumber; }
    int BadgeNumber() const { return InternalNotification.BadgeNumber; }
    std::optional<std::int64_t>& RepeatInterval() { return InternalNotification.RepeatIntervalTicks; }
    bool& ShowInForeground() { return InternalNotification.ShowInForeground; }
};

// Pairs a notification with its delivery time and the flags that track its handling.
class PendingNotification {
public:
    // A null notification raises std::invalid_argument naming "notification".
    PendingNotification(std::shared_ptr<GameNotification> notification, DateTime deliveryTime, bool scheduled);
    bool Reschedule = false;
    bool Scheduled;
    // The facade sets this on entries it removes or replaces, instead of erasing them from the
    // list.
    bool Disabled = false;
    // Not null after construction, and code that walks the pending list dereferences it unchecked,
    // so it must not be reset.
    std::shared_ptr<GameNotification> Notification;
    DateTime DeliveryTime;
    // Only sets the flag; nothing is passed to the platform here.
    void Schedule() { Scheduled = true; }
};

class GameNotificationsPlatform;

// A type of its own, so a caller can tell malformed contents from other runtime errors.
class NotificationsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deserialize takes the platform because the platform creates the notification objects that the
// stored fields are read into.
class IPendingNotificationsSerializer {
public:
    virtual ~IPendingNotificationsSerializer() = default;
    virtual void Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) = 0;
    // Nothing when there is no file; NotificationsFileError for a file that cannot be read.
    virtual std::optional<std::vector<std::shared_ptr<PendingNotification>>> Deserialize(
        GameNotificationsPlatform& platform) = 0;
};

class DefaultSerializer final : public IPendingNotificationsSerializer {
public:
    // Read accepts this version and lower ones and refuses higher ones. A new field needs a higher
    // number, a change in Write and a version test in Read, as the data field has.
    static constexpr std::uint8_t Version = 1;
    // Guards against a corrupt count: no game keeps anywhere near this many reminders.
    static constexpr std::int32_t MaxRecords = 4096;
    // Counted in encoded bytes, not characters; Read still accepts a text of exactly 65536.
    static constexpr std::uint32_t MaxTextBytes = 64 * 1024;
    explicit DefaultSerializer(std::filesystem::path filename) : _filename(std::move(filename)) {}
    void Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) override;
    std::optional<std::vector<std::shared_ptr<PendingNotification>>> Deserialize(
        GameNotificationsPlatform& platform) override;
    const std::filesystem::path& Filename() const { return _filename; }

    // The bytes of the file for these entries, and their reading back (tests, tools).
    static std::vector<std::uint8_t> Write(const std::vector<std::shared_ptr<PendingNotification>>& notifications);
    // Raises at the first malformed field, so a caller never receives a partial list.
    static std::vector<std::shared_ptr<PendingNotification>> Read(const std::vector<std::uint8_t>& bytes,
                                                                  GameNotificationsPlatform& platform);

private:
    std::filesystem::path _filename;
};

}  // namespace Ecs::Notifications
