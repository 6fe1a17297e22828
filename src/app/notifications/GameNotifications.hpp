// The game's local notifications: sending by group with localized texts, the absence reminders and the
// manufacture reminder.
#pragma once

#include <memory>
#include <optional>

#include "app/notifications/GameNotificationsManager.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Notifications {

using Tolvar::Localization::ILocalization;
using Tolvar::Localization::LocalizationId;

enum class ENotificationGroup : std::int32_t { Offers = 0, Manufacture = 1, Absence = 2 };
const char* GroupName(ENotificationGroup group);

struct NotificationSettings {
    std::string ChannelId;
    std::string ChannelName;
    std::string ChannelDescription;
};

class IGameNotifications {
public:
    virtual ~IGameNotifications() = default;
    virtual void Send(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group,
                      DateTime time) = 0;
    virtual void SendRepeat(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group,
                            DateTime time, std::int64_t repeatIntervalTicks) = 0;
    // Replaces the pending one of the same texts, group and tag (the notification's data); the tag tells
    // apart reminders of one kind for different things (one per production), empty for none.
    virtual void SendOrReplace(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group,
                               DateTime time, const std::string& tag) = 0;
    virtual bool Has(ENotificationGroup group) const = 0;
    virtual void RemoveAll(ENotificationGroup group) = 0;
    // Only the pending ones of the group that carry `tag`.
    virtual void RemoveTagged(ENotificationGroup group, const std::string& tag) = 0;
    virtual AuthorizationStatus PermissionStatus() const = 0;
};

struct NotificationExtensions {
    // Same body and group texts and the same data (the tag). Identifiers are not compared: a fresh notification has none while every
    // queued one has, so comparing them would never find the one to replace.
    static bool Contains(const GameNotification& a, const GameNotification& b);
};

// The engine facilities the facade needs, registered in the project scope.
struct NotificationEnvironment {
    Platform::Notifications::INotificationService* Service = nullptr;
    const Platform::IClock* Clock = nullptr;
    std::filesystem::path DataFolder;
};

class GameNotificationsFacade final : public IGameNotifications, public Platform::Di::IInitializable {
public:
    GameNotificationsFacade(NotificationSettings settings, const ILocalization& localization,
                            NotificationEnvironment environment, Platform::SceneManager& scenes);

    void Initialize() override;
    std::shared_ptr<GameNotification> CreateNotification(const LocalizationId& title, const LocalizationId& body,
                                                         ENotificationGroup group);
    void RequestPermissions(std::function<void(AuthorizationStatus)> callback);

    void Send(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group, DateTime time) override;
    void SendRepeat(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group, DateTime time,
                    std::int64_t repeatIntervalTicks) override;
    void SendOrReplace(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group, DateTime time,
                       const std::string& tag) override;
    bool Has(ENotificationGroup group) const override;
    void RemoveAll(ENotificationGroup group) override;
    void RemoveTagged(ENotificationGroup group, const std::string& tag) override;
    AuthorizationStatus PermissionStatus() const override;
    GameNotificationsManager* Manager() const { return _notificationsManager.Get(); }
    DateTime LocalNow() const { return DateTime::Now(*_environment.Clock); }

private:
    GameNotificationsManager& RequireManager() const;
    Platform::Weak<GameNotificationsManager> _notificationsManager;
    NotificationSettings _settings;
    const ILocalization& _localization;
    NotificationEnvironment _environment;
    Platform::SceneManager& _scenes;
};

class AbsenceNotificationSystem final : public Platform::Di::IInitializable {
public:
    explicit AbsenceNotificationSystem(GameNotificationsFacade& notifications) : _notifications(notifications) {}
    ~AbsenceNotificationSystem() override;
    void Initialize() override;
    bool Finished() const { return _flow.IsCompleted(); }

private:
    Platform::Task<void> Run();
    GameNotificationsFacade& _notifications;
    Platform::Task<void> _flow;
};

class Notifications {
public:
    explicit Notifications(GameNotificationsFacade& notifications) : _notifications(notifications) {}
    void PrepareManufacture(int seconds) { _duration = seconds; }
    // The reminder of the production `production` names (its structure and recipe): it replaces only
    // that production's earlier one. Raises "Duration must be greater than zero" without a positive
    // prepared duration.
    void SendManufacture(const std::string& production);
    bool TryGetTime(DateTime& time) const;

private:
    int _duration = 0;
    GameNotificationsFacade& _notifications;
};

struct NotificationsInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Ecs::Notifications
