/*
 * Pins down the binary format in which pending notifications are saved, and what its reader
 * refuses. Entry builds the input, DefaultSerializer::Write turns a list into bytes, and Read
 * rebuilds the notifications through a platform object. One test compares the exact bytes, so any
 * change of layout shows up there. The others check round trips, the older version without data
 * text, damaged input and the limits of the delivery time. Input that can't be read in full has to
 * end in NotificationsFileError, never in a partial list.
 */
#include <gtest/gtest.h>

#include "app/notifications/GameNotificationsManager.hpp"

namespace Ecs::Notifications {
namespace {

// An absent id is passed as nullopt, which the format keeps apart from an id of 0. The true given
// to the entry has no place in the byte layout, so it doesn't survive a save.
std::shared_ptr<PendingNotification> Entry(std::optional<int> id, std::string title, std::string body,
                                           std::string data, int badge, std::int64_t ticks) {
    auto n = std::make_shared<GameNotification>();
    n->Id() = id;
    n->Title() = std::move(title);
    n->Body() = std::move(body);
    n->Data() = std::move(data);
    n->BadgeNumber() = badge;
    return std::make_shared<PendingNotification>(n, DateTime(ticks, Platform::DateTimeKind::Local), true);
}

class NotificationsFile : public ::testing::Test {
protected:
    Platform::Notifications::DesktopNotificationService service{Platform::Notifications::AuthorizationStatus::Granted, false};
    GameNotificationsPlatform platform{service, {}};
};

TEST_F(NotificationsFile, ByteForByte) {
    // Numbers are stored lowest byte first, so these ticks appear as 8 down to 1. Text lengths
    // count UTF-8 bytes: B and the accented letter make 3. Lengths use seven bits per byte, with
    // the high bit meaning more follows: 200 is 72 + 128, hence 0xC8, 0x01.
    const auto bytes = DefaultSerializer::Write({Entry(5, "A", "B\xC3\xA9", "", 2, 0x0102030405060708),
                                                 Entry(std::nullopt, "", std::string(200, 'x'), "d", 0, 1)});
    std::vector<std::uint8_t> expected{1, 2, 0, 0, 0,                         // version, count
                                       1, 5, 0, 0, 0,                         // has id, id
                                       1, 'A', 3, 'B', 0xC3, 0xA9, 0,         // title, body, data
                                       2, 0, 0, 0,                            // badge
                                       8, 7, 6, 5, 4, 3, 2, 1,                // delivery ticks
                                       0,                                     // no id
                                       0, 0xC8, 0x01};                        // empty title, body of 200
    expected.insert(expected.end(), 200, 'x');
    expected.insert(expected.end(), {1, 'd', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

TEST_F(NotificationsFile, RoundTripsAndReadsVersionZeroWithoutData) {
    // A negative id, a missing id, empty texts and zero ticks are all valid values and must come
    // back unchanged.
    const std::vector<std::shared_ptr<PendingNotification>> list{Entry(-7, "Title", "Body", "Data", 3, 123456789),
                                                                 Entry(std::nullopt, "", "", "", 0, 0)};
    const auto read = DefaultSerializer::Read(DefaultSerializer::Write(list), platform);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Notification->Id(), -7);
    EXPECT_EQ(read[0]->Notification->Title(), "Title");
    EXPECT_EQ(read[0]->Notification->Data(), "Data");
    EXPECT_EQ(read[0]->Notification->BadgeNumber(), 3);
    EXPECT_EQ(read[0]->DeliveryTime.Ticks(), 123456789);
    EXPECT_FALSE(read[0]->Scheduled);
    EXPECT_EQ(read[0]->Notification->Group(), "");  // the group is not stored
    EXPECT_FALSE(read[1]->Notification->Id());
    // Version 0 has no data text.
    std::vector<std::uint8_t> v0{0, 1, 0, 0, 0, 0, 1, 'T', 1, 'B', 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The 9 right after the body is the badge. A reader expecting data text here would take it for
    // a length and lose its place.
    const auto old = DefaultSerializer::Read(v0, platform);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0]->Notification->Body(), "B");
    EXPECT_EQ(old[0]->Notification->BadgeNumber(), 9);
}

TEST_F(NotificationsFile, EveryTruncationAndDamageFailsCleanly) {
    const auto bytes = DefaultSerializer::Write({Entry(5, "Title", "Body", "Data", 2, 99), Entry(6, "T", "B", "", 0, 5)});
    // Runs from an empty file up to one byte short of the whole. The count at the front promises
    // two entries, so no shorter prefix is complete.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(DefaultSerializer::Read(part, platform), NotificationsFileError) << cut;
    }
    struct Damage {
        size_t at;
        std::uint8_t value;
    };
    // The count fills offsets 1 to 4, lowest byte first. 0x40 at offset 2 turns 2 into 16386
    // entries, in a file of 60 bytes. At offset 10, 0xFF reads on into the T and gives a length of
    // 127 + 84 * 128 = 10879.
    for (const Damage d : {Damage{0, 2},          // a newer version
                           Damage{4, 0x80},       // a negative count
                           Damage{2, 0x40},       // a huge count
                           Damage{10, 0xFF}}) {   // a title length past the end
        auto broken = bytes;
        broken[d.at] = d.value;
        EXPECT_THROW(DefaultSerializer::Read(broken, platform), NotificationsFileError) << d.at;
    }
    // Both entries are intact here; the byte left over after them is reason enough to refuse the
    // file.
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(DefaultSerializer::Read(longer, platform), NotificationsFileError);
    // One entry without an id, whose title length is five groups of seven one bits. That makes 35
    // bits, more than a 32-bit length can hold.
    std::vector<std::uint8_t> overlong{1, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_THROW(DefaultSerializer::Read(overlong, platform), NotificationsFileError);
}

// The reader takes every delivery time the writer can write, to the last tick of 9999-12-31, and no other.
TEST_F(NotificationsFile, DeliveryTimesFromTheFirstToTheLastTickOfTheCalendar) {
    // The last whole second plus one second less a tick. One tick more would be the start of year
    // 10000.
    const std::int64_t last = DateTime(9999, 12, 31, 23, 59, 59).Ticks() + DateTime::TicksPerSecond - 1;
    struct Case {
        std::int64_t ticks;
        bool readable;
    };
    for (const Case c : {Case{0, true}, Case{last, true}, Case{DateTime(9999, 12, 31, 23, 59, 59).Ticks() + 1, true},
                         Case{last + 1, false}, Case{-1, false}}) {
        // The writer stores out-of-range ticks without complaint, so the limit is enforced on
        // reading.
        const auto bytes = DefaultSerializer::Write({Entry(1, "T", "B", "", 0, c.ticks)});
        if (!c.readable) {
            EXPECT_THROW(DefaultSerializer::Read(bytes, platform), NotificationsFileError) << c.ticks;
            continue;
        }
        const auto read = DefaultSerializer::Read(bytes, platform);
        ASSERT_EQ(read.size(), 1u) << c.ticks;
        EXPECT_EQ(read[0]->DeliveryTime.Ticks(), c.ticks);
    }
}

}  // namespace
}  // namespace Ecs::Notifications
