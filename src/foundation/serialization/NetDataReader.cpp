#include "foundation/serialization/NetDataReader.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include <fmt/format.h>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Serialization {
void NetDataReader::Clear() noexcept {
    _data = nullptr;
    _hasSource = false;
    _arraySize = 0;
    _position = 0;
    _dataSize = 0;
    _limit = 0;
}

void NetDataReader::Need(long long count, const char* what) const {
    const long long end = _position + count;
    if (!_hasSource || count < 0 || _position < 0 || end > Limit()) Fail(_hasSource, count, what, _position, Limit());
}

void NetDataReader::Fail(bool hasSource, long long count, const char* what, long long position, int limit) {
    if (!hasSource) throw NetDataReaderException(fmt::format("NetDataReader: no source to read {} from", what));
    throw NetDataReaderException(fmt::format("NetDataReader: {} needs {} bytes at position {}, but the data ends at {}",
                                             what, count, position, limit));
}

void NetDataReader::GetBytes(std::span<std::uint8_t> destination, int start, int count) {
    if (start < 0 || count < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > destination.size())
        throw std::out_of_range(fmt::format("NetDataReader: {} bytes at {} do not fit a {}-byte destination", count,
                                            start, destination.size()));
    Need(count, "a byte range");
    if (count > 0) std::memcpy(destination.data() + start, _data + _position, static_cast<std::size_t>(count));
    _position += count;
}

std::vector<std::uint8_t> NetDataReader::GetBytesWithLength() {
    const std::int32_t length = GetFixed<std::int32_t>();
    if (length < 0) throw NetDataReaderException(fmt::format("NetDataReader: negative byte block length {}", length));
    Need(length, "a byte block");
    std::vector<std::uint8_t> result(_data + _position, _data + _position + length);
    _position += length;
    return result;
}

std::string NetDataReader::SanitizedCopy(std::string_view bytes) { return Text::Utf8::Sanitize(bytes); }

void NetDataReader::SanitizeInto(std::string_view bytes, std::string& text) {
    if (Text::Utf8::IsValid(bytes)) {
        text.assign(bytes);
        return;
    }
    // The sanitized form is built aside: `bytes` may be this very string's characters.
    std::string sanitized(Text::Utf8::SanitizedSize(bytes), '\0');
    Text::Utf8::SanitizeInto(bytes, sanitized.data());
    text.assign(sanitized);
}

std::string NetDataReader::GetStringUntilZero() {
    Need(0, "a text");
    const int limit = Limit();
    std::int64_t end = _position;
    while (end < limit && _data[end] != 0) ++end;
    const std::string_view bytes(reinterpret_cast<const char*>(_data + _position),
                                 static_cast<std::size_t>(end - _position));
    std::string text = Text::Utf8::Sanitize(bytes);
    _position = end + 1;
    return text;
}

}  // namespace Tolvar::Serialization
