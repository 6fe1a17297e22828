/*
 * Drives the reminders from the facade down to a desktop service that stands in memory, with time
 * and permission set by the tests. Start builds the facade and the absence system, then runs
 * frames until the permission answer has been dealt with. Reminders wait in the manager's queue
 * while the game has focus; losing focus or quitting hands them to the service, and regaining
 * focus takes them back. With a session scheduler attached, the service also passes them on and
 * records them in a file, so a later run can cancel them. The fixture's manual clock stands still
 * unless a test sets it, so delivery times can be compared exactly.
 */
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "app/notifications/GameNotifications.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/TempFolder.hpp"

namespace Ecs::Notifications {
namespace {

using Platform::Notifications::AuthorizationStatus;
using Platform::Notifications::DesktopNotificationService;

// Texts are the keys themselves, so a test can tell which key became title and body.
class KeyTexts final : public ILocalization {
public:
    bool Has(const LocalizationId&) const override { return true; }
    std::string Get(const LocalizationId& id) const override { return id.ToString(); }
    bool TryGet(const LocalizationId& id, std::string& result) const override {
        result = id.ToString();
        return true;
    }
};

// Local time follows TZ for the whole process: each test sets it and puts it back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ wasn't set at all. The destructor then unsets it, since an empty TZ is not the
    // same as none.
    std::optional<std::string> _old;
};

// Member order matters: zone comes first, so TZ is in place before the clock, loop and service
// exist and is put back after they are gone. Members are public because the zone test drives such
// a fixture as a local object.
class NotificationsTest : public ::testing::Test {
public:
    explicit NotificationsTest(const char* zone = "UTC0") : zone(zone) { scenes.BindToLoop(loop); }
    // Call this once per test, after setting the clock or writing files the game should find.
    // Until then facade and absence are null, and Pending would follow a null pointer.
    void Start(AuthorizationStatus answer = AuthorizationStatus::Granted) {
        service.SetAnswer(answer);
        facade = std::make_unique<GameNotificationsFacade>(
            NotificationSettings{"village.reminders", "Village", "Reminders"}, texts,
            NotificationEnvironment{&service, &clock, folder.Path}, scenes);
        facade->Initialize();
        absence = std::make_unique<AbsenceNotificationSystem>(*facade);
        // The callback fires in each frame's Tick, so started limits Initialize to the first one.
        // That places the absence start inside the running loop, after the facade has been
        // initialized.
        startTick = loop.Add(Platform::LoopPhase::Tick, "start", [this] {
            if (!started) absence->Initialize();
            started = true;
        });
        Frames(70);  // the permission wait checks once a second of game time
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The service gets its time before the loop runs, so anything that looks at it in this
            // frame sees the same moment. Running frames doesn't move the clock.
            service.Update(DateTime::Now(clock));
            loop.RunFrame();
        }
    }
    // Returns the manager's own list by reference, so clearing it empties the real queue.
    std::vector<std::shared_ptr<PendingNotification>>& Pending() { return facade->Manager()->PendingNotifications(); }
    LocalizationId Key(std::string_view a, std::string_view b) { return LocalizationId::Create(a, b); }

    ZoneGuard zone;
    Tolvar::Identifier::LocalizationIdFactory words;
    KeyTexts texts;
    TempFolder folder;
    Platform::ManualClock clock;
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    DesktopNotificationService service{AuthorizationStatus::Granted, false};
    std::unique_ptr<GameNotificationsFacade> facade;
    std::unique_ptr<AbsenceNotificationSystem> absence;
    bool started = false;
    Platform::Subscription startTick;
};

// One moment seen from different zones. 23:59 UTC on 10 March is 05:29 on the 11th in Kolkata, so
// the reminders there belong to noon on the 13th and 14th. In New York it is 19:59 on the 10th, as
// summer time has already begun, which gives the 12th and 13th.
struct ZoneCase {
    const char* name;
    const char* zone;
    std::int64_t utcMilliseconds;  // the moment of the start
    int year, month, day;          // the local date of the start
};

class AbsenceReminders : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(AbsenceReminders, AreAtNoonLocalOnTheSecondAndThirdDay) {
    // The zone is known only once the parameter is, so the fixture is made inside the test.
    // TestBody is pure virtual in the base and needs this empty body for the struct to be created.
    struct Fixture : NotificationsTest {
        explicit Fixture(const char* zone) : NotificationsTest(zone) {}
        void TestBody() override {}
    } f(GetParam().zone);
    // Has to come before Start, because the reminders are counted from the local date at which the
    // absence system starts.
    f.clock.SetUtcNowMilliseconds(GetParam().utcMilliseconds);
    f.Start();
    ASSERT_TRUE(f.absence->Finished());
    auto& pending = f.Pending();
    ASSERT_EQ(pending.size(), 2u);
    // Counting from local midnight makes the result independent of the hour of the start: midnight
    // plus two days and 12 hours is noon.
    const DateTime start(GetParam().year, GetParam().month, GetParam().day, 0, 0, 0, 0, Platform::DateTimeKind::Local);
    EXPECT_EQ(pending[0]->DeliveryTime, start.AddDays(2).AddHours(12)) << pending[0]->DeliveryTime.ToString();
    EXPECT_EQ(pending[1]->DeliveryTime, start.AddDays(3).AddHours(12));
    // The keys are numbered from 1, so Day.1 belongs to the reminder two days ahead.
    EXPECT_EQ(pending[0]->Notification->Title(), "Push.Day.1.Header");
    EXPECT_EQ(pending[0]->Notification->Body(), "Push.Day.1");
    EXPECT_EQ(pending[1]->Notification->Group(), "Absence");
    EXPECT_FALSE(pending[0]->Notification->ShowInForeground());
}

// 2026-03-10 23:59 UTC = 1773187140000 ms.
INSTANTIATE_TEST_SUITE_P(
    Zones, AbsenceReminders,
    ::testing::Values(ZoneCase{"UtcLateEvening", "UTC0", 1773187140000, 2026, 3, 10},
                      ZoneCase{"NewYorkSameEvening", "EST5EDT,M3.2.0,M11.1.0", 1773187140000, 2026, 3, 10},
                      ZoneCase{"KolkataNextMorning", "IST-5:30", 1773187140000, 2026, 3, 11},
                      ZoneCase{"KiritimatiNextDay", "<+14>-14", 1773187140000, 2026, 3, 11},
                      ZoneCase{"HonoluluAfternoon", "HST10", 1773187140000, 2026, 3, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationsTest, DeniedSendsNothing) {
    Start(AuthorizationStatus::Denied);
    // A refusal also ends the absence start. It finishes with an empty queue instead of waiting
    // for a grant.
    EXPECT_TRUE(absence->Finished());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(facade->PermissionStatus(), AuthorizationStatus::Denied);
}

TEST_F(NotificationsTest, FocusLossHandsOverBadgedEntriesAndAGainReschedulesEachOnce) {
    Start();
    // Removes the two absence reminders, so the counts and badges below concern the three offers
    // alone.
    Pending().clear();
    const DateTime now = DateTime::Now(clock);
    facade->Send(Key("Push", "Late"), Key("Push", "Ten"), ENotificationGroup::Offers, now.AddMinutes(10));
    facade->Send(Key("Push", "Late"), Key("Push", "One"), ENotificationGroup::Offers, now.AddMinutes(1));
    facade->Send(Key("Push", "Late"), Key("Push", "Soon"), ENotificationGroup::Offers, now.AddSeconds(1));
    facade->Manager()->OnApplicationFocus(false);
    ASSERT_EQ(service.ScheduledNotifications().size(), 2u);  // the one due within 2 s is dropped
    // Handed over from the last (latest) entry: badges by delivery time, 1 for the one due first.
    EXPECT_EQ(service.ScheduledNotifications()[0].Record.Text, "Push.Ten");
    EXPECT_EQ(service.ScheduledNotifications()[0].Record.BadgeNumber, 2);
    EXPECT_EQ(service.ScheduledNotifications()[1].Record.BadgeNumber, 1);
    // The badge numbers exist only on what was handed over. Queued entries stay at 0, so the next
    // focus loss can number them afresh.
    for (const auto& p : Pending()) EXPECT_EQ(p->Notification->BadgeNumber(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.Path / "notifications.bin"));
    // Back in the foreground: everything handed over is cancelled, and the game's reminders come back once.
    facade->Manager()->OnApplicationFocus(true);
    EXPECT_TRUE(service.ScheduledNotifications().empty());
    // Ten and One return. Soon was dropped at the focus loss and is not revived.
    ASSERT_EQ(Pending().size(), 2u);
    // More rounds through the file and the queue. If returning added the saved entries to those
    // still queued, the count would grow with each round.
    facade->Manager()->OnApplicationFocus(false);
    facade->Manager()->OnApplicationFocus(true);
    facade->Manager()->OnApplicationFocus(false);
    EXPECT_EQ(service.ScheduledNotifications().size(), 2u);  // never twice
}

TEST_F(NotificationsTest, ACorruptFileIsKeptAsideReadAsEmptyAndRewritten) {
    // Version 1 followed by two of the four count bytes, so reading breaks off inside the count.
    // The temporary stream closes at the end of the statement, which puts the bytes on disk before
    // Start reads them.
    std::ofstream(folder.Path / "notifications.bin", std::ios::binary) << "\x01\xFF\xFF";
    Start();
    EXPECT_TRUE(std::filesystem::exists(folder.Path / "notifications.bin.broken"));
    EXPECT_EQ(Pending().size(), 2u);  // the absence reminders only
    // Going out and back passes through a newly written file. Two entries again mean that it was
    // readable and nothing was doubled.
    facade->Manager()->OnApplicationFocus(false);
    facade->Manager()->OnApplicationFocus(true);
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(NotificationsTest, ManufactureReminderAndItsDuration) {
    Start();
    Notifications craft(*facade);
    EXPECT_THROW(craft.SendManufacture("Workshop/Planks"), std::logic_error);
    // The duration is given separately and used up by the next send. Sending without one throws,
    // as the line above shows and the repeated send below confirms.
    craft.PrepareManufacture(90);
    const DateTime before = DateTime::Now(clock);
    craft.SendManufacture("Workshop/Planks");
    ASSERT_TRUE(facade->Has(ENotificationGroup::Manufacture));
    // The reminder comes 10 s after the production ends: 90 + 10 = 100.
    EXPECT_EQ(Pending().back()->DeliveryTime, before.AddSeconds(100));
    EXPECT_EQ(Pending().back()->Notification->Title(), "Push.Craft");
    EXPECT_EQ(Pending().back()->Notification->Body(), "Push.Craft.Header");
    try {
        craft.SendManufacture("Workshop/Planks");
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Duration must be greater than zero");
    }
    // Sending again for the same production replaces its queued reminder instead of piling up.
    craft.PrepareManufacture(30);
    craft.SendManufacture("Workshop/Planks");
    Frames(1);
    // Collects the tag of each queued manufacture reminder in queue order. Comparing the whole
    // list also catches a duplicate, which Has would not show.
    const auto manufactures = [this] {
        std::vector<std::string> tags;
        for (const auto& p : Pending())
            if (p->Notification->Group() == "Manufacture") tags.push_back(p->Notification->Data());
        return tags;
    };
    EXPECT_EQ(manufactures(), std::vector<std::string>{"Workshop/Planks"});
    // Another production has its own; removing one production's leaves the other's.
    craft.PrepareManufacture(60);
    craft.SendManufacture("Workshop/Bricks");
    Frames(1);
    EXPECT_EQ(manufactures(), (std::vector<std::string>{"Workshop/Planks", "Workshop/Bricks"}));
    // Group and tag together select the entry, so Bricks stays although it is in the same group.
    facade->RemoveTagged(ENotificationGroup::Manufacture, "Workshop/Planks");
    Frames(1);
    EXPECT_EQ(manufactures(), std::vector<std::string>{"Workshop/Bricks"});
    // RemoveAll of one group leaves the others.
    facade->RemoveAll(ENotificationGroup::Offers);
    // The call before this one had no queued offer to remove and is harmless. After this one the
    // absence reminders from Start are still there.
    facade->RemoveAll(ENotificationGroup::Manufacture);
    Frames(1);
    EXPECT_FALSE(facade->Has(ENotificationGroup::Manufacture));
    EXPECT_TRUE(facade->Has(ENotificationGroup::Absence));
}

TEST_F(NotificationsTest, ManufactureWithoutPermissionSendsNothingButResets) {
    Start(AuthorizationStatus::Denied);
    Notifications craft(*facade);
    craft.PrepareManufacture(90);
    // Without permission this is silently skipped, but it still uses up the 90 s. That is why the
    // second send throws just as if nothing had been prepared.
    craft.SendManufacture("Workshop/Planks");
    EXPECT_FALSE(facade->Has(ENotificationGroup::Manufacture));
    EXPECT_THROW(craft.SendManufacture("Workshop/Planks"), std::logic_error);
}

TEST_F(NotificationsTest, ManagerOperationsBeforeInitializeFail) {
    Platform::GameObject& object = scenes.CreateGameObject("Bare");
    // A component added by hand, without the Initialize call that the facade would normally lead
    // to. Using it must fail with a clear message.
    auto& manager = object.AddComponent<GameNotificationsManager>();
    try {
        manager.CreateNotification();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Must call Initialize() first.");
    }
    EXPECT_THROW(PendingNotification(nullptr, DateTime(), false), std::invalid_argument);
}

}  // namespace
}  // namespace Ecs::Notifications

namespace Ecs::Notifications {
namespace {

// What the session's scheduler was asked, in order.
class FakeScheduler final : public Platform::Notifications::ISessionScheduler {
public:
    // The service takes ownership of the scheduler, so the log lives in the test and is written
    // through a reference. The test can then read it at any time.
    explicit FakeScheduler(std::vector<std::string>& log) : _log(log) {}
    // Logs the delay in seconds and leaves the body text out. True tells the service that the
    // session accepted the reminder.
    bool Hand(const std::string& unit, const std::string& title, const std::string&, std::int64_t seconds) override {
        _log.push_back("hand " + unit + " " + title + " " + std::to_string(seconds));
        return true;
    }
    void Cancel(const std::string& unit) override { _log.push_back("cancel " + unit); }

private:
    std::vector<std::string>& _log;
};

TEST_F(NotificationsTest, QuittingHandsTheQueueToTheSessionAndComingBackTakesItBack) {
    std::vector<std::string> log;
    // Attached before Start, so the scheduler is in place by the time anything is handed over.
    service.AttachSessionScheduler(std::make_unique<FakeScheduler>(log), folder.Path / "handed.txt");
    Start();
    ASSERT_EQ(Pending().size(), 2u);
    facade->Manager()->OnApplicationQuit();
    ASSERT_EQ(log.size(), 2u);
    // rfind with position 0 is a prefix test. The number after the prefix is the notification's
    // id, which this test leaves open.
    EXPECT_EQ(log[0].rfind("hand voxel-village-reminder-", 0), 0u) << log[0];
    EXPECT_EQ(service.Handed().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder.Path / "handed.txt"));
    facade->Manager()->OnApplicationFocus(true);
    // Two hands and two cancels. With nothing left in the session, the record file is removed as
    // well.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].rfind("cancel voxel-village-reminder-", 0), 0u) << log[2];
    EXPECT_TRUE(service.Handed().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path / "handed.txt"));
}

// One run hands a reminder over at its quit; the next quit replaces it; the next start takes it back.
TEST(SessionSchedulerTest, AReminderHandedAtQuitIsReplacedAtTheNextQuitAndCancelledAtTheNextStart) {
    TempFolder folder;
    const std::filesystem::path record = folder.Path / "handed.txt";
    const DateTime now(2026, 3, 1, 12, 0, 0, 0, Platform::DateTimeKind::Local);
    Platform::Notifications::NotificationRecord reminder;
    // The id becomes part of the unit name, so scheduling the same id again addresses the same
    // session timer.
    reminder.Identifier = 7;
    reminder.Title = "The village misses you";
    std::vector<std::string> log;
    {
        DesktopNotificationService first(AuthorizationStatus::Granted, false);
        first.AttachSessionScheduler(std::make_unique<FakeScheduler>(log), record);
        // Delays are counted from the last Update, so the service needs a time before Schedule:
        // two hours later is 7200 s.
        first.Update(now);
        first.Schedule(reminder, now.AddHours(2));
        first.Schedule(reminder, now.AddHours(3));
        // The old timer is cancelled before the new one is handed over, because both use the same
        // unit name.
        EXPECT_EQ(log, (std::vector<std::string>{"hand voxel-village-reminder-7 The village misses you 7200",
                                                 "cancel voxel-village-reminder-7",
                                                 "hand voxel-village-reminder-7 The village misses you 10800"}));
    }
    log.clear();
    DesktopNotificationService next(AuthorizationStatus::Granted, false);
    // Attaching alone is enough: it reads the record left by the first service, cancels what is
    // listed there and deletes the file. No Update is needed for this.
    next.AttachSessionScheduler(std::make_unique<FakeScheduler>(log), record);
    EXPECT_EQ(log, std::vector<std::string>{"cancel voxel-village-reminder-7"});
    EXPECT_FALSE(std::filesystem::exists(record));
    // Due while the game runs: shown here, and the session's copy is taken back first.
    log.clear();
    next.Update(now);
    next.Schedule(reminder, now.AddSeconds(5));
    // The reminder was due after 5 s and the clock now says 6. Cancelling the session's timer
    // keeps the player from seeing it twice.
    next.Update(now.AddSeconds(6));
    EXPECT_EQ(log, (std::vector<std::string>{"hand voxel-village-reminder-7 The village misses you 5",
                                             "cancel voxel-village-reminder-7"}));
    EXPECT_EQ(next.Delivered().size(), 1u);
}

// The texts are arguments of their own: nothing of them reaches a shell.
TEST(SessionSchedulerTest, TheTimerCommandKeepsEachTextOneArgument) {
    using Platform::Notifications::SystemdUserScheduler;
    // The double dash ends the options of notify-send, so a title starting with a dash is read as
    // text. The other special characters stay literal because each text is one list element. The
    // 90 seconds become --on-active=90s.
    EXPECT_EQ(
        SystemdUserScheduler::HandCommand("voxel-village-reminder-3", "-a; rm -rf ~", "$(reboot)", 90),
        (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect", "--unit=voxel-village-reminder-3",
                                  "--on-active=90s", "--timer-property=AccuracySec=1s", "notify-send",
                                  "--app-name=Voxel Village", "--", "-a; rm -rf ~", "$(reboot)"}));
    // systemd-run creates a timer under the given unit name, and stopping that timer prevents the
    // notification from firing.
    EXPECT_EQ(SystemdUserScheduler::CancelCommand("voxel-village-reminder-3"),
              (std::vector<std::string>{"systemctl", "--user", "stop", "voxel-village-reminder-3.timer"}));
}

}  // namespace
}  // namespace Ecs::Notifications
