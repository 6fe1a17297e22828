#pragma once
// Appends little-endian values to a byte buffer; the writer of every stored format.
//
// Costs: a put is a bounds check and a store. With auto-resize on, a write that does not fit doubles
// the buffer (a new allocation and a copy) until it fits; the buffer never shrinks, so a writer reused
// through Reset allocates nothing once grown. Without auto-resize a write that does not fit throws
// std::out_of_range and writes nothing. Text goes straight into the buffer as UTF-8.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Serialization {

// Thrown by PutStringByte for a text of 256 UTF-8 bytes or more; carries no message by contract.
class StringTooLongException : public std::runtime_error {
public:
    StringTooLongException() : std::runtime_error("") {}
};

class NetDataWriter {
public:
    static constexpr int InitialSize = 64;

    NetDataWriter() : NetDataWriter(true, InitialSize) {}
    explicit NetDataWriter(bool autoResize) : NetDataWriter(autoResize, InitialSize) {}
    NetDataWriter(bool autoResize, int initialSize);

    NetDataWriter(const NetDataWriter&) = delete;
    NetDataWriter& operator=(const NetDataWriter&) = delete;
    NetDataWriter(NetDataWriter&& other) noexcept;
    NetDataWriter& operator=(NetDataWriter&& other) noexcept;

    // The current buffer length; block writers cut their output on it, so growth is part of the contract.
    int Capacity() const noexcept { return _capacity; }
    // The buffer itself (Capacity bytes), not a copy; its first Length bytes are the output.
    std::span<const std::uint8_t> Data() const noexcept { return {_data, static_cast<std::size_t>(_capacity)}; }
    int Length() const noexcept { return _position; }

    // Position 0; the buffer keeps its size and old bytes.
    void Reset() noexcept { _position = 0; }
    // Writes into the caller's array (no copy) until a write needs more room; then into an own copy.
    // The caller keeps `data` alive while the writer uses it.
    void SetSource(std::span<std::uint8_t> data) noexcept;

    void Put(std::uint8_t value) { PutFixed(value); }
    void Put(bool value) { PutFixed(static_cast<std::uint8_t>(value ? 1 : 0)); }
    void Put(std::int16_t value) { PutFixed(value); }
    void Put(std::uint16_t value) { PutFixed(value); }
    void Put(std::int32_t value) { PutFixed(value); }
    void Put(std::uint32_t value) { PutFixed(value); }
    void Put(std::int64_t value) { PutFixed(value); }
    void Put(std::uint64_t value) { PutFixed(value); }
    void Put(float value) { PutFixed(std::bit_cast<std::uint32_t>(value)); }
    void Put(double value) { PutFixed(std::bit_cast<std::uint64_t>(value)); }
    // Raw bytes, no length.
    void Put(std::span<const std::uint8_t> data, int offset, int length);

    // Signed 32-bit length, then the bytes.
    void PutBytesWithLength(std::span<const std::uint8_t> data);
    void PutBytesWithLength(std::span<const std::uint8_t> data, int offset, int length);

    // One count byte (0-255) then the UTF-8 bytes; empty writes the single byte 0. A text of 256
    // bytes or more throws StringTooLongException before anything is written. Ill-formed UTF-8 is
    // written with U+FFFD in place of the broken bytes.
    void PutStringByte(std::string_view value) {
        // Short ASCII text that fits (the common stored name or key) goes in without a call.
        const std::size_t n = value.size();
        if (n < 256 && static_cast<long long>(_position) + static_cast<long long>(n) + 4 <= _capacity &&
            Text::Utf8::AsciiPrefix(value) == n) {
            _data[_position] = static_cast<std::uint8_t>(n);
            CopyText(_data + _position + 1, value.data(), n);
            _position += static_cast<int>(n) + 1;
            return;
        }
        PutStringByteChecked(value);
    }
    void PutStringByte(const char* value) { PutStringByte(value ? std::string_view(value) : std::string_view()); }

private:
    template <class T>
    void PutFixed(T value) {
        if (static_cast<long long>(_position) + static_cast<long long>(sizeof(T)) > _capacity)
            Ensure(sizeof(T), sizeof(T));
        FastBitConverter::StoreUnchecked(_data + _position, value);
        _position += static_cast<int>(sizeof(T));
    }
    void PutStringByteChecked(std::string_view value);
    // memcpy for any length, with names and keys up to 16 bytes copied inline by two overlapping moves.
    static void CopyText(std::uint8_t* dst, const char* src, std::size_t n) noexcept {
        if (n >= 8 && n <= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, src, 8);
            std::memcpy(&tail, src + n - 8, 8);
            std::memcpy(dst, &head, 8);
            std::memcpy(dst + n - 8, &tail, 8);
        } else if (n > 0) {
            std::memcpy(dst, src, n);
        }
    }
    // Makes room for `needed` bytes from the position (auto-resize), or throws when they do not fit.
    void Ensure(long long needed, long long fits);
    void Grow(long long needed);
    std::ptrdiff_t OwnOffset(const std::uint8_t* src) const noexcept;

    std::uint8_t* _data = nullptr;
    int _position = 0;
    bool _autoResize = true;
    int _capacity = 0;
    std::vector<std::uint8_t> _own;
};

}  // namespace Tolvar::Serialization
