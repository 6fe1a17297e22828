/*
 * Appends values and byte blocks to a buffer that is either the writer's own or one lent through
 * SetSource. The block and string writes keep one order: check the input, reserve room through
 * Ensure, store at _position, then advance it. Because the checks come first, a rejected write
 * leaves the position and the bytes before it untouched. Growing replaces _data, so an address
 * into the buffer must be taken after Ensure.
 */
#include "foundation/Serialization/NetDataWriter.hpp"

#include <bit>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/Serialization/FastBitConverter.hpp"
#include "foundation/Text/Utf8.hpp"

namespace Tolvar::Serialization {

NetDataWriter::NetDataWriter(bool autoResize, int initialSize) : _autoResize(autoResize) {
  if (initialSize < 0) throw std::invalid_argument("NetDataWriter: negative initial size");
  _own.assign(static_cast<std::size_t>(initialSize), 0);
  _data = _own.data();
  _capacity = initialSize;
}

// The span is borrowed and must outlive its use here. Once Grow replaces it, writes go to _own and
// the lent memory no longer changes.
void NetDataWriter::SetSource(std::span<std::uint8_t> data) noexcept {
  _data = data.data();
  _capacity = static_cast<int>(data.size());
  _position = 0;
}

// Doubles until the need is met: a capacity of 64 with 100 needed becomes 128.
void NetDataWriter::Grow(long long needed) {
  if (needed <= _capacity) return;
  if (needed > INT_MAX) throw std::length_error("NetDataWriter: buffer would exceed 2 GiB");
  // Doubling from an empty buffer never reaches the need, so start such a buffer at one byte.
  long long size = _capacity > 0 ? _capacity : 1;
  while (size < needed) size *= 2;
  // Doubling can step past INT_MAX although the need does not, and _capacity is an int.
  if (size > INT_MAX) size = INT_MAX;
  std::vector<std::uint8_t> bigger(static_cast<std::size_t>(size), 0);
  // Copied before _own is replaced, as _data may point into it.
  if (_capacity > 0) std::memcpy(bigger.data(), _data, static_cast<std::size_t>(_capacity));
  _own = std::move(bigger);
  _data = _own.data();
  _capacity = static_cast<int>(size);
}

// The first argument drives growth, the second is the room that must really be there; a writer
// that cannot resize throws only when the second exceeds the space left.
void NetDataWriter::Ensure(long long needed, long long fits) {
  if (_autoResize) Grow(static_cast<long long>(_position) + needed);
  if (static_cast<long long>(_position) + fits > _capacity)
    throw std::out_of_range(fmt::format("NetDataWriter: {} bytes do not fit at position {} of a {}-byte buffer",
                                        fits, _position, _capacity));
}

void NetDataWriter::Put(float value) { PutFixed(std::bit_cast<std::uint32_t>(value)); }
void NetDataWriter::Put(double value) { PutFixed(std::bit_cast<std::uint64_t>(value)); }

namespace {
void CheckRange(std::span<const std::uint8_t> data, int offset, int length) {
  // Widening to size_t first keeps offset + length from overflowing an int.
  if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > data.size())
    throw std::out_of_range(fmt::format("NetDataWriter: range {}+{} outside a {}-byte array", offset, length, data.size()));
}
}  // namespace

void NetDataWriter::Put(std::span<const std::uint8_t> data, int offset, int length) {
  CheckRange(data, offset, length);
  Ensure(length, length);
  if (length > 0) std::memcpy(_data + _position, data.data() + offset, static_cast<std::size_t>(length));
  _position += length;
}

void NetDataWriter::PutBytesWithLength(std::span<const std::uint8_t> data) {
  if (data.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("NetDataWriter: byte block over 2 GiB");
  PutBytesWithLength(data, 0, static_cast<int>(data.size()));
}

void NetDataWriter::PutBytesWithLength(std::span<const std::uint8_t> data, int offset, int length) {
  CheckRange(data, offset, length);
  Ensure(static_cast<long long>(length) + 4, static_cast<long long>(length) + 4);
  FastBitConverter::StoreUnchecked(_data + _position, static_cast<std::int32_t>(length));
  if (length > 0) std::memcpy(_data + _position + 4, data.data() + offset, static_cast<std::size_t>(length));
  _position += length + 4;
}

void NetDataWriter::PutStringByte(std::string_view value) {
  if (value.empty()) {
    Put(static_cast<std::uint8_t>(0));
    return;
  }
  const bool valid = Text::Utf8::IsValid(value);
  const std::size_t n = valid ? value.size() : Text::Utf8::SanitizedSize(value);
  // The length prefix is one byte, so 255 is the longest text; n counts bytes after sanitizing,
  // not characters.
  if (n >= 256) throw StringTooLongException();
  // Room for n + 4 bytes, as the growth contract says, although only n + 1 are written.
  Ensure(static_cast<long long>(n) + 4, static_cast<long long>(n) + 1);
  _data[_position] = static_cast<std::uint8_t>(n);
  char* out = reinterpret_cast<char*>(_data + _position + 1);
  if (valid) std::memcpy(out, value.data(), n);
  else Text::Utf8::SanitizeInto(value, out);
  _position += static_cast<int>(n) + 1;
}

}  // namespace Tolvar::Serialization
