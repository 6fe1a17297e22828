#include "foundation/serialization/NetDataWriter.hpp"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Serialization {

NetDataWriter::NetDataWriter(NetDataWriter&& other) noexcept { *this = std::move(other); }

NetDataWriter& NetDataWriter::operator=(NetDataWriter&& other) noexcept {
    if (this == &other) return *this;
    const bool ownBuffer = other._data == other._own.data();
    _own = std::move(other._own);
    _data = ownBuffer ? _own.data() : other._data;
    _capacity = other._capacity;
    _position = other._position;
    _autoResize = other._autoResize;
    // The moved-from writer is an empty, growing-capable writer again.
    other._own.clear();
    other._data = nullptr;
    other._capacity = 0;
    other._position = 0;
    return *this;
}

NetDataWriter::NetDataWriter(bool autoResize, int initialSize) : _autoResize(autoResize) {
    if (initialSize < 0) throw std::invalid_argument("NetDataWriter: negative initial size");
    _own.assign(static_cast<std::size_t>(initialSize), 0);
    _data = _own.data();
    _capacity = initialSize;
}

void NetDataWriter::SetSource(std::span<std::uint8_t> data) noexcept {
    _data = data.data();
    _capacity = static_cast<int>(data.size());
    _position = 0;
}

void NetDataWriter::Grow(long long needed) {
    if (needed <= _capacity) return;
    if (needed > INT_MAX) throw std::length_error("NetDataWriter: buffer would exceed 2 GiB");
    // Doubling from an empty buffer never reaches the need, so start such a buffer at one byte.
    long long size = _capacity > 0 ? _capacity : 1;
    while (size < needed) size *= 2;
    if (size > INT_MAX) size = INT_MAX;
    std::vector<std::uint8_t> bigger(static_cast<std::size_t>(size), 0);
    if (_capacity > 0) std::memcpy(bigger.data(), _data, static_cast<std::size_t>(_capacity));
    _own = std::move(bigger);
    _data = _own.data();
    _capacity = static_cast<int>(size);
}

void NetDataWriter::Ensure(long long needed, long long fits) {
    if (_autoResize) Grow(static_cast<long long>(_position) + needed);
    if (static_cast<long long>(_position) + fits > _capacity)
        throw std::out_of_range(fmt::format("NetDataWriter: {} bytes do not fit at position {} of a {}-byte buffer",
                                            fits, _position, _capacity));
}

namespace {
void CheckRange(std::span<const std::uint8_t> data, int offset, int length) {
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > data.size())
        throw std::out_of_range(
            fmt::format("NetDataWriter: range {}+{} outside a {}-byte array", offset, length, data.size()));
}
}  // namespace

// Where `src` lies in the writer's own buffer, its offset there (growing moves the buffer); else -1.
std::ptrdiff_t NetDataWriter::OwnOffset(const std::uint8_t* src) const noexcept {
    const auto p = reinterpret_cast<std::uintptr_t>(src);
    const auto begin = reinterpret_cast<std::uintptr_t>(_data);
    if (_data == nullptr || p < begin || p >= begin + static_cast<std::uintptr_t>(_capacity)) return -1;
    return static_cast<std::ptrdiff_t>(p - begin);
}

const void* NetDataWriter::MakeRoom(const void* source, std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(INT_MAX)) throw std::length_error("NetDataWriter: array over 2 GiB");
    const std::ptrdiff_t own = OwnOffset(static_cast<const std::uint8_t*>(source));
    Ensure(static_cast<long long>(bytes), static_cast<long long>(bytes));
    return own >= 0 ? _data + own : source;
}

void NetDataWriter::Put(std::span<const std::uint8_t> data, int offset, int length) {
    CheckRange(data, offset, length);
    const std::ptrdiff_t own = OwnOffset(data.data() + offset);
    Ensure(length, length);
    const std::uint8_t* src = own >= 0 ? _data + own : data.data() + offset;
    if (length > 0) std::memmove(_data + _position, src, static_cast<std::size_t>(length));
    _position += length;
}

void NetDataWriter::PutBytesWithLength(std::span<const std::uint8_t> data) {
    if (data.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("NetDataWriter: byte block over 2 GiB");
    PutBytesWithLength(data, 0, static_cast<int>(data.size()));
}

void NetDataWriter::PutBytesWithLength(std::span<const std::uint8_t> data, int offset, int length) {
    CheckRange(data, offset, length);
    const std::ptrdiff_t own = OwnOffset(data.data() + offset);
    Ensure(static_cast<long long>(length) + 4, static_cast<long long>(length) + 4);
    const std::uint8_t* src = own >= 0 ? _data + own : data.data() + offset;
    // Copy before the length goes in front: the source may be the writer's own bytes there.
    if (length > 0) std::memmove(_data + _position + 4, src, static_cast<std::size_t>(length));
    FastBitConverter::StoreUnchecked(_data + _position, static_cast<std::int32_t>(length));
    _position += length + 4;
}

void NetDataWriter::PutStringByteChecked(std::string_view value) {
    if (value.empty()) {
        Put(static_cast<std::uint8_t>(0));
        return;
    }
    const bool valid = Text::Utf8::IsValid(value);
    const std::size_t n = valid ? value.size() : Text::Utf8::SanitizedSize(value);
    if (n >= 256) throw StringTooLongException();
    // Room for n + 4 bytes, as the growth contract says, although only n + 1 are written.
    Ensure(static_cast<long long>(n) + 4, static_cast<long long>(n) + 1);
    _data[_position] = static_cast<std::uint8_t>(n);
    char* out = reinterpret_cast<char*>(_data + _position + 1);
    if (valid)
        std::memcpy(out, value.data(), n);
    else
        Text::Utf8::SanitizeInto(value, out);
    _position += static_cast<int>(n) + 1;
}

NetDataSpanWriter::Cursor NetDataSpanWriter::MakeRoom(NetDataWriter& writer, std::uint8_t* position,
                                                      std::size_t bytes) {
    writer._position = static_cast<int>(position - writer._data);
    writer.Ensure(static_cast<long long>(bytes), static_cast<long long>(bytes));
    return Reload(writer);
}

NetDataSpanWriter::Cursor NetDataSpanWriter::PutTextThroughWriter(NetDataWriter& writer, std::uint8_t* position,
                                                                  std::string_view value) {
    writer._position = static_cast<int>(position - writer._data);
    writer.PutStringByte(value);
    return Reload(writer);
}

}  // namespace Tolvar::Serialization
