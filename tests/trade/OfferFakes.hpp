/*
 * Gives the offer tests a world they control completely: time stands still until a test moves it,
 * and notifications end up in a list instead of on a device. A test sets the clock, lets the code
 * under test read it through ITime, and then looks at what was left pending. The catalogue helper
 * supplies the chain of offers the code walks along. All state sits in public fields, so tests can
 * change or clear it between steps.
 */
#pragma once
// A clock the test sets, a notification service that records what it is asked, and a catalogue of
// bundle offers made in place.

#include <memory>
#include <string>
#include <vector>

#include "app/game/ITime.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "trade/TradeDatabase.hpp"

namespace TradeTests {

class SetTime final : public Tolvar::ITime {
public:
    // Seconds since the Unix epoch, in UTC. Tests add to it directly to let time pass.
    double Now = 1'780'000'000.0;
    float SinceLoad = 100.0f;
    int DayBeginsAt = 6;

    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return SinceLoad; }
    float RealtimeSinceLoad() const override { return SinceLoad; }
    double Timestamp() const override { return Now; }
    // The method shares its name with the type, which is why the type is written with its
    // namespace throughout this class.
    Platform::DateTime DateTime() const override {
        return Platform::DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(Now * 1000.0));
    }
    Platform::DateTime GetDayStart(int offset = 0) const override {
        const Platform::DateTime local = DateTime().ToLocalTime();
        // Before the hour at which the day begins, the previous day still counts. With 6 as that
        // hour, 03:00 on 10 July gives 9 July 06:00, and 07:00 gives 10 July 06:00.
        const int days = local.Hour() < DayBeginsAt ? offset - 1 : offset;
        return local.Date().AddDays(days).AddHours(DayBeginsAt);
    }
    // Now at the local time given.
    void SetLocal(int year, int month, int day, int hour, int minute = 0) {
        // The time is read in the machine's own time zone and stored as UTC, so expectations in
        // local time hold wherever the tests run.
        const Platform::DateTime local(year, month, day, hour, minute, 0, 0, Platform::DateTimeKind::Local);
        Now = static_cast<double>(local.ToUniversalTime().ToUnixMilliseconds()) / 1000.0;
    }
};

// Keeps title, group and time of each request; body, repeat interval and tag are dropped.
class RecordedNotifications final : public Ecs::Notifications::IGameNotifications {
public:
    using EGroup = Ecs::Notifications::ENotificationGroup;
    struct Sent {
        Tolvar::Localization::LocalizationId Title;
        EGroup Group;
        Platform::DateTime Time;
    };
    std::vector<Sent> Pending;
    int Removals = 0;

    void Send(const Tolvar::Localization::LocalizationId& title, const Tolvar::Localization::LocalizationId&,
              EGroup group, Platform::DateTime time) override {
        Pending.push_back({title, group, time});
    }
    void SendRepeat(const Tolvar::Localization::LocalizationId& title, const Tolvar::Localization::LocalizationId& body,
                    EGroup group, Platform::DateTime time, std::int64_t) override {
        Send(title, body, group, time);
    }
    void SendOrReplace(const Tolvar::Localization::LocalizationId& title,
                       const Tolvar::Localization::LocalizationId& body, EGroup group, Platform::DateTime time,
                       const std::string&) override {
        // Appends without replacing, so a second request under the same tag shows up as a second
        // entry.
        Send(title, body, group, time);
    }
    bool Has(EGroup group) const override {
        for (const auto& sent : Pending)
            if (sent.Group == group) return true;
        return false;
    }
    void RemoveAll(EGroup group) override {
        // Counts the calls, including those that find nothing to remove.
        ++Removals;
        std::erase_if(Pending, [group](const Sent& sent) { return sent.Group == group; });
    }
    // The tag is ignored and the whole group goes, since entries do not record their tags.
    void RemoveTagged(EGroup group, const std::string&) override { RemoveAll(group); }
    Platform::Notifications::AuthorizationStatus PermissionStatus() const override {
        return Platform::Notifications::AuthorizationStatus::Granted;
    }
};

// A chain of bundle offers: (id, duration, next) each.
struct BundleShape {
    const char* Id;
    float Duration;
    const char* Next;
};

// Offers are stored in the order given, and the tests expect a new game to start with the first.
// Durations are in seconds. The function is inline so that several test sources can include this
// header without defining it twice.
inline std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> BundleCatalogue(const std::vector<BundleShape>& shapes) {
    auto db = std::make_shared<Tolvar::Trade::TradeDatabaseAsset>();
    for (const auto& shape : shapes) {
        auto offer = std::make_shared<Tolvar::Trade::BundleOffer>();
        offer->Id = Tolvar::Trade::OfferId(shape.Id);
        offer->Duration = shape.Duration;
        offer->Next = Tolvar::Trade::OfferId(shape.Next);
        db->BundleOffers.push_back(offer);
    }
    return db;
}

}  // namespace TradeTests
