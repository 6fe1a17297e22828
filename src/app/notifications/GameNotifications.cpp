/*
 * Builds localized notifications, hands them to a manager component and runs the absence and
 * manufacture reminders on top. The facade's Initialize creates that manager, and sending or
 * removing before then raises. Removal marks pending entries as disabled and leaves the list
 * itself to the manager. The absence flow polls the permission until it is decided, while each
 * manufacture reminder needs a duration prepared beforehand.
 */
#include "app/notifications/GameNotifications.hpp"

#include <algorithm>

#include "platform/core/Awaitables.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Notifications {

// The text is stored in the notification's group and compared again by Has, RemoveAll and
// RemoveTagged, so changing a name stops them from finding entries queued under the old one.
const char* GroupName(ENotificationGroup group) {
    switch (group) {
        case ENotificationGroup::Offers: return "Offers";
        case ENotificationGroup::Manufacture: return "Manufacture";
        case ENotificationGroup::Absence: return "Absence";
    }
    return "";
}

// The delivery time is not compared either, so a reminder sent again for a new time still matches
// its earlier self.
bool NotificationExtensions::Contains(const GameNotification& a, const GameNotification& b) {
    return a.Body() == b.Body() && a.Group() == b.Group() && a.Data() == b.Data();
}

GameNotificationsFacade::GameNotificationsFacade(NotificationSettings settings, const ILocalization& localization,
                                                 NotificationEnvironment environment, Platform::SceneManager& scenes)
    : _settings(std::move(settings)), _localization(localization), _environment(std::move(environment)), _scenes(scenes) {
    // Checked once here, so that Initialize and LocalNow can dereference both pointers without a
    // test.
    if (_environment.Service == nullptr || _environment.Clock == nullptr)
        throw std::invalid_argument("The notifications need the notification service and a clock");
}

void GameNotificationsFacade::Initialize() {
    Platform::GameObject& object = _scenes.CreateGameObject("NotificationManager");
    // Keeps the manager's object across scene loads; pending reminders are reached through it.
    _scenes.DontDestroyOnLoad(object);
    auto& manager = object.AddComponent<GameNotificationsManager>();
    manager.Bind(*_environment.Service, *_environment.Clock, _environment.DataFolder);
    // The scene object owns the manager. The facade keeps a weak reference and tests it at each
    // use.
    _notificationsManager = Platform::Weak<GameNotificationsManager>::From(&manager);
    NotificationServiceArguments arguments;
    arguments.Badge = true;
    arguments.Sound = true;
    arguments.Channel = {_settings.ChannelId, _settings.ChannelName, _settings.ChannelDescription};
    manager.OnInitialize(arguments);
}

// Raises the same message when the manager existed once but is gone.
GameNotificationsManager& GameNotificationsFacade::RequireManager() const {
    auto* manager = _notificationsManager.Get();
    if (manager == nullptr) throw std::logic_error("Must call Initialize() first.");
    return *manager;
}

std::shared_ptr<GameNotification> GameNotificationsFacade::CreateNotification(const LocalizationId& title,
                                                                              const LocalizationId& body,
                                                                              ENotificationGroup group) {
    // The texts are looked up now and stored as plain strings, so a later change of language does
    // not alter a notification already made.
    const std::string titleText = _localization.Get(title);
    const std::string bodyText = _localization.Get(body);
    auto n = RequireManager().CreateNotification();
    // The null goes on to the callers, which test for it before setting further fields.
    if (!n) return nullptr;
    n->Title() = titleText;
    n->Body() = bodyText;
    n->Group() = GroupName(group);
    n->ShowInForeground() = false;
    return n;
}

void GameNotificationsFacade::Send(const LocalizationId& title, const LocalizationId& body, ENotificationGroup group,
                                   DateTime time) {
    RequireManager().ScheduleNotification(CreateNotification(title, body, group), time);
}

void GameNotificationsFacade::SendRepeat(const LocalizationId& title, const LocalizationId& body,
                                         ENotificationGroup group, DateTime time, std::int64_t repeatIntervalTicks) {
    auto n = CreateNotification(title, body, group);
    if (n) n->RepeatInterval() = repeatIntervalTicks;
    RequireManager().ScheduleNotification(n, time);
}

void GameNotificationsFacade::SendOrReplace(const LocalizationId& title, const LocalizationId& body,
                                            ENotificationGroup group, DateTime time, const std::string& tag) {
    auto n = CreateNotification(title, body, group);
    // The tag must be set before the loop, because Contains compares the data. With tags "a" and
    // "b", sending "a" again disables the old "a" and leaves "b" alone.
    if (n) n->Data() = tag;
    GameNotificationsManager& manager = RequireManager();
    if (n)
        for (auto& p : manager.PendingNotifications())
            if (NotificationExtensions::Contains(*p->Notification, *n)) p->Disabled = true;
    // Scheduled after the loop; if it were queued earlier, the new entry would match itself and be
    // disabled.
    manager.ScheduleNotification(n, time);
}

bool GameNotificationsFacade::Has(ENotificationGroup group) const {
    const std::string name = GroupName(group);
    const auto& pending = RequireManager().PendingNotifications();
    return std::any_of(pending.begin(), pending.end(), [&](const auto& p) { return p->Notification->Group() == name; });
}

void GameNotificationsFacade::RemoveAll(ENotificationGroup group) {
    const std::string name = GroupName(group);
    // Marking instead of erasing keeps the list unchanged while it is being walked.
    for (auto& p : RequireManager().PendingNotifications())
        if (p->Notification->Group() == name) p->Disabled = true;
}

// The tag must match exactly; an empty one selects the group's entries that carry no data.
void GameNotificationsFacade::RemoveTagged(ENotificationGroup group, const std::string& tag) {
    const std::string name = GroupName(group);
    for (auto& p : RequireManager().PendingNotifications())
        if (p->Notification->Group() == name && p->Notification->Data() == tag) p->Disabled = true;
}

// Does not raise before Initialize but reports a pending request, which keeps the absence flow
// waiting.
AuthorizationStatus GameNotificationsFacade::PermissionStatus() const {
    auto* manager = _notificationsManager.Get();
    return manager == nullptr ? AuthorizationStatus::RequestPending : manager->PermissionStatus();
}

void GameNotificationsFacade::RequestPermissions(std::function<void(AuthorizationStatus)> callback) {
    RequireManager().RequestPremissions(std::move(callback));
}

// Absence reminders.

AbsenceNotificationSystem::~AbsenceNotificationSystem() = default;

// The task is kept in _flow because Finished reads it. Run uses this object's members after each
// wait, so the object must outlive the flow.
void AbsenceNotificationSystem::Initialize() {
    _flow = Run();
    _flow.Start();
}

namespace {
// Copies the words into a vector to get a span; the views must stay valid until Create returns, as
// literals do.
LocalizationId Key(std::initializer_list<std::string_view> words) {
    std::vector<std::string_view> list(words);
    return LocalizationId::Create(std::span<const std::string_view>(list));
}
}  // namespace

Platform::Task<void> AbsenceNotificationSystem::Run() {
    while (_notifications.PermissionStatus() == AuthorizationStatus::RequestPending) {
        auto second = Platform::DelayScaled(1.0);
        co_await second;
    }
    // Any other answer ends the flow for good: a permission granted later has no effect until
    // Initialize runs again.
    if (_notifications.PermissionStatus() != AuthorizationStatus::Granted) co_return;
    // Must come before the sends, or it would disable the two new reminders as well.
    _notifications.RemoveAll(ENotificationGroup::Absence);
    const DateTime today = _notifications.LocalNow().Date();
    // Counted from midnight, so the hour of the start does not matter: a start at any time on the
    // 10th gives noon on the 12th here and noon on the 13th below.
    _notifications.Send(Key({"Push", "Day", "1", "Header"}), Key({"Push", "Day", "1"}), ENotificationGroup::Absence,
                        today.AddDays(2).AddHours(12));
    _notifications.Send(Key({"Push", "Day", "2", "Header"}), Key({"Push", "Day", "2"}), ENotificationGroup::Absence,
                        today.AddDays(3).AddHours(12));
}

// The manufacture reminder.

bool Notifications::TryGetTime(DateTime& time) const {
    // Ten seconds are added to the prepared duration: 90 gives a reminder 100 seconds from now.
    // The sum is made in double, so a large int cannot overflow.
    time = _notifications.LocalNow().AddSeconds(static_cast<double>(_duration) + 10.0);
    return true;
}

void Notifications::SendManufacture(const std::string& production) {
    // Catches both the initial 0 and the -1 left by an earlier send.
    if (_duration < 1) throw std::logic_error("Duration must be greater than zero");
    if (_notifications.PermissionStatus() == AuthorizationStatus::Granted) {
        DateTime time;
        TryGetTime(time);
        // The title and body keys are the other way round from the absence reminders; the texts were
        // authored for this arrangement.
        _notifications.SendOrReplace(Key({"Push", "Craft"}), Key({"Push", "Craft", "Header"}),
                                     ENotificationGroup::Manufacture, time, production);
    }
    // The duration is used up even when permission is lacking and nothing was sent, so each call
    // needs its own PrepareManufacture.
    _duration = -1;
}

// The facade is registered under its own type as well as its interface, because the absence system
// resolves the concrete class.
void NotificationsInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    builder
        .RegisterEntryPoint<GameNotificationsFacade>([](Resolver& r) {
            return std::make_shared<GameNotificationsFacade>(*r.Resolve<NotificationSettings>(),
                                                             *r.Resolve<ILocalization>(),
                                                             *r.Resolve<NotificationEnvironment>(),
                                                             *r.Resolve<Platform::SceneManager>());
        })
        .As<IGameNotifications>()
        .AsSelf();
    // Works whichever entry point is initialised first, since the flow treats a facade without a
    // manager as a pending request.
    builder
        .RegisterEntryPoint<AbsenceNotificationSystem>(
            [](Resolver& r) { return std::make_shared<AbsenceNotificationSystem>(*r.Resolve<GameNotificationsFacade>()); })
        .AsSelf();
}

}  // namespace Ecs::Notifications
