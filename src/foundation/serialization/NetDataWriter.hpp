#pragma once
// Appends little-endian values to a byte buffer; the writer of every stored format.
//
// Costs: a put is a bounds check and a store. With auto-resize on, a write that does not fit doubles
// the buffer (a new allocation and a copy) until it fits; the buffer never shrinks, so a writer reused
// through Reset allocates nothing once grown. Without auto-resize a write that does not fit throws
// std::out_of_range and writes nothing. Text goes straight into the buffer as UTF-8.

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Serialization {

// Thrown by PutStringByte for a text of 256 UTF-8 bytes or more; carries no message by contract.
class StringTooLongException : public std::runtime_error {
public:
    StringTooLongException() : std::runtime_error("") {}
};

class NetDataSpanWriter;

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

    // The elements one after another, each as its Put writes it, with no count in front: one bounds
    // check and one copy. Grows as the puts one by one would; a writer that cannot grow writes nothing
    // and throws std::out_of_range when the whole array does not fit.
    template <std::ranges::contiguous_range R>
    requires NetDataArrayValue<std::ranges::range_value_t<R>>
    void PutArray(const R& values) {
        using T = std::ranges::range_value_t<R>;
        PutArrayOf<T>(std::ranges::data(values), std::ranges::size(values));
    }

    // Signed 32-bit length, then the bytes.
    void PutBytesWithLength(std::span<const std::uint8_t> data);
    void PutBytesWithLength(std::span<const std::uint8_t> data, int offset, int length);

    // One count byte (0-255) then the UTF-8 bytes; empty writes the single byte 0. A text of 256
    // bytes or more throws StringTooLongException before anything is written. Ill-formed UTF-8 is
    // written with U+FFFD in place of the broken bytes.
    void PutStringByte(std::string_view value) {
        // Short ASCII text that fits (the common stored name or key) goes in without a call.
        const std::size_t n = value.size();
        const int position = _position;
        if (n < 256 && static_cast<long long>(position) + static_cast<long long>(n) + 4 <= _capacity &&
            Text::Utf8::IsAscii(value)) {
            std::uint8_t* out = _data + position;
            out[0] = static_cast<std::uint8_t>(n);
            FastBitConverter::CopyBytes(out + 1, value.data(), n);
            _position = position + static_cast<int>(n) + 1;
            return;
        }
        PutStringByteChecked(value);
    }
    void PutStringByte(const char* value) { PutStringByte(value ? std::string_view(value) : std::string_view()); }

private:
    friend class NetDataSpanWriter;

    // The position is read once into a local: the value's bytes may alias any member, so a put that
    // advanced _position in place would reload it after every store and chain the puts of a loop.
    template <class T>
    void PutFixed(T value) {
        const int position = _position;
        if (static_cast<long long>(position) + static_cast<long long>(sizeof(T)) > _capacity)
            Ensure(sizeof(T), sizeof(T));
        FastBitConverter::StoreUnchecked(_data + position, value);
        _position = position + static_cast<int>(sizeof(T));
    }
    template <class T>
    void PutArrayOf(const T* values, std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        const int position = _position;
        if (bytes > static_cast<std::size_t>(INT_MAX - position) ||
            static_cast<long long>(position) + static_cast<long long>(bytes) > _capacity)
            values = static_cast<const T*>(MakeRoom(values, bytes));
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
            // memmove: the array may be the writer's own bytes.
            if (bytes > 0) std::memmove(_data + position, values, bytes);
        } else {
            std::uint8_t* out = _data + position;
            for (std::size_t i = 0; i < count; ++i, out += sizeof(T)) StoreValue(out, values[i]);
        }
        _position = position + static_cast<int>(bytes);
    }
    template <class T>
    static void StoreValue(std::uint8_t* dst, T value) noexcept {
        if constexpr (std::is_same_v<T, float>)
            FastBitConverter::StoreUnchecked(dst, std::bit_cast<std::uint32_t>(value));
        else if constexpr (std::is_same_v<T, double>)
            FastBitConverter::StoreUnchecked(dst, std::bit_cast<std::uint64_t>(value));
        else
            FastBitConverter::StoreUnchecked(dst, value);
    }
    // Room for `bytes` more bytes (auto-resize) or an exception; returns where `source` is afterwards,
    // which moves when it lies in the writer's own buffer and that buffer grows.
    const void* MakeRoom(const void* source, std::size_t bytes);
    void PutStringByteChecked(std::string_view value);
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

// Puts through a writer with the write position held here, in a local of the caller, until Commit or
// the end of the scope. The writer's own puts must store their position after every value (each byte
// store may alias the writer); a loop over a span writer keeps the position in a register and stores
// only the values. Bytes, growth and errors are exactly those of the writer's puts: a put that fails
// writes nothing and leaves the earlier ones committed. While a span writer is open, write only through
// it; the writer's Length is brought up to date by Commit.
class NetDataSpanWriter {
public:
    explicit NetDataSpanWriter(NetDataWriter& writer) noexcept
        : _writer(writer), _cursor(writer._data + writer._position), _end(writer._data + writer._capacity) {}
    ~NetDataSpanWriter() { Commit(); }
    NetDataSpanWriter(const NetDataSpanWriter&) = delete;
    NetDataSpanWriter& operator=(const NetDataSpanWriter&) = delete;

    // Brings the writer's position up to the bytes put so far.
    void Commit() noexcept { _writer._position = static_cast<int>(_cursor - _writer._data); }
    // The writer's Length once committed.
    int Length() const noexcept { return static_cast<int>(_cursor - _writer._data); }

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

    // As NetDataWriter::PutStringByte.
    void PutStringByte(std::string_view value) {
        const std::size_t n = value.size();
        std::uint8_t* p = _cursor;
        if (n < 256 && static_cast<std::size_t>(_end - p) >= n + 4 && Text::Utf8::IsAscii(value)) {
            *p = static_cast<std::uint8_t>(n);
            FastBitConverter::CopyBytes(p + 1, value.data(), n);
            _cursor = p + n + 1;
            return;
        }
        const Cursor next = PutTextThroughWriter(_writer, p, value);
        _cursor = next.position;
        _end = next.end;
    }
    void PutStringByte(const char* value) { PutStringByte(value ? std::string_view(value) : std::string_view()); }

    // As NetDataWriter::PutArray.
    template <std::ranges::contiguous_range R>
    requires NetDataArrayValue<std::ranges::range_value_t<R>>
    void PutArray(const R& values) {
        using T = std::ranges::range_value_t<R>;
        Commit();
        _writer.PutArrayOf<T>(std::ranges::data(values), std::ranges::size(values));
        const Cursor next = Reload(_writer);
        _cursor = next.position;
        _end = next.end;
    }

private:
    struct Cursor {
        std::uint8_t* position;
        std::uint8_t* end;
    };

    template <class T>
    void PutFixed(T value) {
        std::uint8_t* p = _cursor;
        if (static_cast<std::size_t>(_end - p) < sizeof(T)) {
            const Cursor next = MakeRoom(_writer, p, sizeof(T));
            p = next.position;
            _end = next.end;
        }
        FastBitConverter::StoreUnchecked(p, value);
        _cursor = p + sizeof(T);
    }
    static Cursor Reload(const NetDataWriter& writer) noexcept {
        return {writer._data + writer._position, writer._data + writer._capacity};
    }
    // The slow paths take and give the cursor by value, never this object, so that the compiler sees
    // no other way to its fields and keeps them in registers.
    [[gnu::cold]] static Cursor MakeRoom(NetDataWriter& writer, std::uint8_t* position, std::size_t bytes);
    static Cursor PutTextThroughWriter(NetDataWriter& writer, std::uint8_t* position, std::string_view value);

    NetDataWriter& _writer;
    std::uint8_t* _cursor;
    std::uint8_t* _end;
};

}  // namespace Tolvar::Serialization
