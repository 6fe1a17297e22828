/*
 * Turns pending notifications into a little-endian byte format and back, checking the input as it
 * goes. Write and Read must keep the same field order, and each Put helper has its counterpart in
 * Cursor. A record holds an optional id, title, body, data, badge number and delivery ticks.
 * Malformed bytes end in NotificationsFileError, while Serialize and Deserialize only add the file
 * access around the conversion.
 */
#include "app/notifications/GameNotification.hpp"

#include <cstring>

#include "app/notifications/GameNotificationsManager.hpp"
#include "platform/files/FileIo.hpp"

namespace Ecs::Notifications {

PendingNotification::PendingNotification(std::shared_ptr<GameNotification> notification, DateTime deliveryTime,
                                         bool scheduled)
    : Scheduled(scheduled), Notification(std::move(notification)), DeliveryTime(deliveryTime) {
    // Tests the member, since the parameter of the same name has already been moved from.
    if (!Notification) throw std::invalid_argument("Value cannot be null. (Parameter 'notification')");
}

namespace {

// Shifts the unsigned value, lowest byte first: 258 becomes 02 01 00 00 and -2 becomes FE FF FF
// FF.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void PutI64(std::vector<std::uint8_t>& out, std::int64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
}
// The length in bytes comes first, seven bits at a time from the low end, with the top bit set
// while more follow: 300 is written as AC 02. The loop tests at its end so that an empty text
// still writes its single 0 byte.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    std::uint64_t n = text.size();
    do {
        std::uint8_t byte = n & 0x7F;
        n >>= 7;
        if (n != 0) byte |= 0x80;
        out.push_back(byte);
    } while (n != 0);
    out.insert(out.end(), text.begin(), text.end());
}

// Borrows the bytes, which must outlive it. `at` never passes the end, because each read calls
// Need first; that keeps the subtraction in Need from wrapping.
struct Cursor {
    const std::vector<std::uint8_t>& bytes;
    size_t at = 0;
    void Need(size_t n, const char* what) const {
        if (n > bytes.size() - at)
            throw NotificationsFileError("notifications.bin: truncated at byte " + std::to_string(at) + " (" + what + ")");
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes[at++];
    }
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t v = 0;
        // Widened before the shift, because a byte promoted to int could reach the sign bit when
        // moved by 24.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at++]} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::int64_t I64(const char* what) {
        Need(8, what);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes[at++]} << (8 * i);
        return static_cast<std::int64_t>(v);
    }
    std::string Text(const char* what) {
        std::uint64_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 are allowed, so a length takes at most five bytes and a
            // sixth is refused before it is read.
            if (shift > 28) throw NotificationsFileError(std::string("notifications.bin: the length of the ") + what + " is malformed");
            const std::uint8_t b = U8(what);
            n |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        // The limit is applied before the string is allocated.
        if (n > DefaultSerializer::MaxTextBytes)
            throw NotificationsFileError(std::string("notifications.bin: the ") + what + " is " + std::to_string(n) +
                                         " bytes, more than any notification holds");
        Need(static_cast<size_t>(n), what);
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        return text;
    }
};

}  // namespace

std::vector<std::uint8_t> DefaultSerializer::Write(const std::vector<std::shared_ptr<PendingNotification>>& list) {
    std::vector<std::uint8_t> out;
    out.push_back(Version);
    PutI32(out, static_cast<std::int32_t>(list.size()));
    for (const auto& p : list) {
        const GameNotification& n = *p->Notification;
        // A presence byte tells "no id" from an id of 0; the four id bytes follow only when it is
        // 1.
        out.push_back(n.Id() ? 1 : 0);
        if (n.Id()) PutI32(out, *n.Id());
        PutText(out, n.Title());
        PutText(out, n.Body());
        PutText(out, n.Data());
        PutI32(out, n.BadgeNumber());
        PutI64(out, p->DeliveryTime.Ticks());
    }
    return out;
}

std::vector<std::shared_ptr<PendingNotification>> DefaultSerializer::Read(const std::vector<std::uint8_t>& bytes,
                                                                          GameNotificationsPlatform& platform) {
    Cursor c{bytes};
    const std::uint8_t version = c.U8("version");
    if (version > Version)
        throw NotificationsFileError("notifications.bin: version " + std::to_string(version) + " is newer than " +
                                     std::to_string(Version));
    const std::int32_t count = c.I32("count");
    // Tested ahead of reserve, where a negative count would turn into a huge size_t.
    if (count < 0 || count > MaxRecords)
        throw NotificationsFileError("notifications.bin: the record count " + std::to_string(count) + " is out of range");
    std::vector<std::shared_ptr<PendingNotification>> list;
    list.reserve(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto n = platform.CreateNotification();
        if (c.U8("has id") != 0) n->Id() = c.I32("id");
        n->Title() = c.Text("title");
        n->Body() = c.Text("body");
        // Version 0 records have no data field, so reading one there would shift all fields after
        // it.
        if (version != 0) n->Data() = c.Text("data");
        n->BadgeNumber() = c.I32("badge");
        const std::int64_t ticks = c.I64("delivery");
        if (ticks < 0 || ticks > DateTime::MaxTicks)
            throw NotificationsFileError("notifications.bin: record " + std::to_string(i) + " has an impossible date");
        // The file stores ticks without a kind, so each time comes back as local, and each entry
        // starts as not scheduled.
        list.push_back(std::make_shared<PendingNotification>(n, DateTime(ticks, Platform::DateTimeKind::Local), false));
    }
    // Leftover bytes reject the whole file, even though all counted records were read.
    if (c.at != bytes.size())
        throw NotificationsFileError("notifications.bin: " + std::to_string(bytes.size() - c.at) +
                                     " bytes follow the last record");
    return list;
}

void DefaultSerializer::Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) {
    const auto bytes = Write(notifications);
    Platform::Files::EnsureDirectory(_filename.parent_path());
    Platform::Files::WriteFileAtomic(_filename, bytes);
}

std::optional<std::vector<std::shared_ptr<PendingNotification>>> DefaultSerializer::Deserialize(
    GameNotificationsPlatform& platform) {
    auto bytes = Platform::Files::TryReadWholeFile(_filename, 8u * 1024u * 1024u);
    // Differs from an empty list, which is what a file with a count of 0 gives.
    if (!bytes) return std::nullopt;
    return Read(*bytes, platform);
}

}  // namespace Ecs::Notifications
