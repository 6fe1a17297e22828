#pragma once
// Reads little-endian values from a byte array at a moving position; the reader of every stored format.
//
// The reader refers to its source and never copies it: the caller keeps the array alive while reading.
// Every read is bounded by the data size (an end index into the array) and by the array itself; a read
// that does not fit throws NetDataReaderException (a std::out_of_range) with the position unchanged,
// except that GetStringByte and GetBytesWithLength have consumed their count before the data part
// fails. Only GetBytesWithLength and the text getters allocate (their results); a block length is
// checked against the bytes that remain before anything is allocated.
//
// A reader is a small value that refers to its source: a loop that reads many values through a reader
// kept in an object may read through a local copy and assign it back, so that the position stays in a
// register instead of being stored and reloaded around every value.

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Serialization {

// Truncated, oversized or missing input.
class NetDataReaderException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An array of number values that GetArray can fill (a vector, an array, a span).
template <class R>
concept NetDataArrayTarget = std::ranges::contiguous_range<R> && NetDataArrayValue<std::ranges::range_value_t<R>> &&
    !std::is_const_v<std::remove_reference_t<std::ranges::range_reference_t<R>>>;

// A number that GetFields reads: a type with a getter of its own.
template <class T>
concept NetDataFieldValue = NetDataArrayValue<T> || std::is_same_v<T, bool>;

class NetDataReader {
public:
    NetDataReader() = default;
    explicit NetDataReader(std::span<const std::uint8_t> source) { SetSource(source); }

    // Position 0, offset 0, data size = the array length.
    void SetSource(std::span<const std::uint8_t> source) noexcept { SetSource(source, 0); }
    // Position = offset = `offset`, data size = the array length.
    void SetSource(std::span<const std::uint8_t> source, int offset) noexcept {
        SetSource(source, offset, ClampSize(source.size()));
    }
    // Position = offset = `offset`; `maxSize` is the end index of the data, counted from the array start.
    // Inline, like the getters, so that a reader used within one function stays in registers.
    void SetSource(std::span<const std::uint8_t> source, int offset, int maxSize) noexcept {
        _data = source.data();
        _hasSource = true;
        _arraySize = ClampSize(source.size());
        _position = offset;
        _offset = offset;
        _dataSize = maxSize;
        UpdateLimit();
    }

    bool EndOfData() const noexcept { return _position == _dataSize; }
    int AvailableBytes() const noexcept { return static_cast<int>(_dataSize - _position); }
    int Position() const noexcept { return static_cast<int>(_position); }
    // Drops the source; position and data size become 0 (the offset stays).
    void Clear() noexcept;

    std::uint8_t GetByte() { return GetFixed<std::uint8_t>(); }
    // Any byte other than 0 reads as true.
    bool GetBool() { return GetFixed<std::uint8_t>() != 0; }
    std::int16_t GetShort() { return GetFixed<std::int16_t>(); }
    std::uint16_t GetUShort() { return GetFixed<std::uint16_t>(); }
    std::int32_t GetInt() { return GetFixed<std::int32_t>(); }
    std::uint32_t GetUInt() { return GetFixed<std::uint32_t>(); }
    std::int64_t GetLong() { return GetFixed<std::int64_t>(); }
    std::uint64_t GetULong() { return GetFixed<std::uint64_t>(); }
    float GetFloat() { return std::bit_cast<float>(GetFixed<std::uint32_t>()); }
    double GetDouble() { return std::bit_cast<double>(GetFixed<std::uint64_t>()); }

    // Values of the given types one after another, each as its getter reads it, with one bounds check
    // for all of them (the fixed fields of a record): when they do not all fit, throws with nothing read
    // and the position unchanged.
    template <class... Ts>
    requires(sizeof...(Ts) > 0 && (NetDataFieldValue<Ts> && ...)) std::tuple<Ts...> GetFields() {
        constexpr std::size_t bytes = (sizeof(Ts) + ...);
        if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_position)) + bytes > _limit)
            Fail(_hasSource, static_cast<long long>(bytes), "a record", _position, Limit());
        const std::uint8_t* in = _data + _position;
        _position += static_cast<std::int64_t>(bytes);
        return LoadFields<Ts...>(in, std::index_sequence_for<Ts...>());
    }

    // Copies `count` bytes from the position into destination[start...].
    void GetBytes(std::span<std::uint8_t> destination, int start, int count);
    // A signed 32-bit length n, then n bytes.
    std::vector<std::uint8_t> GetBytesWithLength();
    // A count byte, then that many UTF-8 bytes (ill-formed bytes decode to U+FFFD); never null.
    [[gnu::always_inline]] std::string GetStringByte() {
        const std::uint64_t count = GetFixed<std::uint8_t>();
        const std::int64_t start = _position;
        if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(start)) + count > _limit)
            Fail(_hasSource, static_cast<long long>(count), "a text", start, Limit());
        const std::string_view text(reinterpret_cast<const char*>(_data + start), count);
        _position = start + static_cast<std::int64_t>(count);
        if (!Text::Utf8::IsAscii(text)) return SanitizedCopy(text);
        // Plain ASCII (the common stored name or key) is copied without a call; one that a string holds
        // in place, with 16 bytes of the array from its start, in a single 16-byte move.
        if (count < sizeof(InPlaceBytes) && start + static_cast<std::int64_t>(sizeof(InPlaceBytes)) <= _arraySize)
            return InPlaceCopy(text.data(), count);
        return std::string(text);
    }
    // As GetStringByte, into `text`, whose capacity is kept: reading names into the same string again
    // and again allocates only when a name is longer than any before. An ASCII text no longer than
    // what `text` holds (a record read again from the same file) is copied inline, without a call.
    void GetStringByte(std::string& text) {
        const std::uint64_t count = GetFixed<std::uint8_t>();
        if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_position)) + count > _limit)
            Fail(_hasSource, static_cast<long long>(count), "a text", _position, Limit());
        const std::string_view bytes(reinterpret_cast<const char*>(_data + _position), count);
        _position += static_cast<std::int64_t>(count);
        if (!Text::Utf8::IsAscii(bytes)) {
            SanitizeInto(bytes, text);
        } else if (count <= text.size()) {
            FastBitConverter::CopyBytes(text.data(), bytes.data(), count);
            text.erase(count);
        } else {
            text.assign(bytes);
        }
    }

    // Fills `values` with as many values, each read as its getter reads it (the form NetDataWriter's
    // PutArray writes): one bounds check and one copy. When they do not all fit, throws with nothing
    // read and the position unchanged.
    template <class T>
    requires NetDataArrayValue<T>
    void GetArray(std::span<T> values) {
        const std::uint64_t bytes = values.size_bytes();
        if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_position)) + bytes > _limit ||
            bytes > static_cast<std::uint64_t>(INT_MAX))
            Fail(_hasSource, static_cast<long long>(bytes), "an array", _position, Limit());
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
            if (bytes > 0) std::memcpy(values.data(), _data + _position, static_cast<std::size_t>(bytes));
        } else {
            const std::uint8_t* in = _data + _position;
            for (T& value : values) {
                value = LoadField<T>(in);
                in += sizeof(T);
            }
        }
        _position += static_cast<std::int64_t>(bytes);
    }
    template <class R>
    requires NetDataArrayTarget<R>
    void GetArray(R&& values) {
        GetArray(std::span<std::ranges::range_value_t<R>>(std::ranges::data(values), std::ranges::size(values)));
    }

    // UTF-8 bytes up to a zero byte or the data size; the position ends one past where the scan
    // stopped, so past the data size when no zero was found: that is how the localization readers tell
    // a last text that lost its zero byte.
    std::string GetStringUntilZero();

private:
    // A string's in-place characters and terminator, stored with one move: a caller that assigns the
    // result to its own string copies the characters with two overlapping 8-byte loads, and those stall
    // until the bytes reach the cache unless a single store wrote them both.
    using InPlaceBytes = unsigned char __attribute__((vector_size(16)));
    // The first `count` (< 16) of the 16 bytes at `data`.
    static std::string InPlaceCopy(const char* data, std::size_t count) {
        InPlaceBytes bytes;
        std::memcpy(&bytes, data, sizeof(bytes));
        // What follows the text is kept out of the terminator's place, which must hold zero.
        bytes &= InPlaceBytes{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0};
        std::string text(sizeof(bytes) - 1, '\0');
        std::memcpy(text.data(), &bytes, sizeof(bytes));
        text.resize(count);
        return text;
    }

    // One comparison per number: a negative position wraps to a huge unsigned one and fails it, and
    // without a source the limit is 0.
    template <class T>
    T GetFixed() {
        if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_position)) + sizeof(T) > _limit)
            Fail(_hasSource, sizeof(T), "a number", _position, Limit());
        const T value = FastBitConverter::LoadUnchecked<T>(_data + _position);
        _position += static_cast<std::int64_t>(sizeof(T));
        return value;
    }
    // One value as its getter reads it; `in` holds sizeof(T) bytes.
    template <class T>
    static T LoadField(const std::uint8_t* in) noexcept {
        if constexpr (std::is_same_v<T, bool>)
            return in[0] != 0;
        else if constexpr (std::is_same_v<T, float>)
            return std::bit_cast<float>(FastBitConverter::LoadUnchecked<std::uint32_t>(in));
        else if constexpr (std::is_same_v<T, double>)
            return std::bit_cast<double>(FastBitConverter::LoadUnchecked<std::uint64_t>(in));
        else
            return FastBitConverter::LoadUnchecked<T>(in);
    }
    // Where field `index` starts: the sum of the sizes before it.
    template <class... Ts>
    static constexpr std::size_t FieldOffset(std::size_t index) noexcept {
        constexpr std::size_t sizes[] = {sizeof(Ts)...};
        std::size_t offset = 0;
        for (std::size_t i = 0; i < index; ++i) offset += sizes[i];
        return offset;
    }
    template <class... Ts, std::size_t... I>
    static std::tuple<Ts...> LoadFields(const std::uint8_t* in, std::index_sequence<I...>) noexcept {
        return std::tuple<Ts...>(LoadField<Ts>(in + FieldOffset<Ts...>(I))...);
    }
    static void SanitizeInto(std::string_view bytes, std::string& text);
    static std::string SanitizedCopy(std::string_view bytes);
    // Throws unless `count` bytes can be read at the position.
    void Need(long long count, const char* what) const;
    // Throws the error for `count` bytes that cannot be read; out of line, never returning and given
    // values rather than the reader, so that loops of reads keep the reader's fields in registers.
    [[noreturn, gnu::cold]] static void Fail(bool hasSource, long long count, const char* what, long long position,
                                             int limit);
    static int ClampSize(std::size_t size) noexcept {
        return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    }
    int Limit() const noexcept { return _dataSize < _arraySize ? _dataSize : _arraySize; }
    void UpdateLimit() noexcept {
        const int limit = Limit();
        _limit = _hasSource && limit > 0 ? static_cast<std::uint64_t>(limit) : 0;
    }

    const std::uint8_t* _data = nullptr;
    // Always within the int range; held wider so that the caller's int stores, which may alias any
    // int, do not force a reload of the position after every value read in a loop.
    std::int64_t _position = 0;
    int _dataSize = 0;
    int _offset = 0;
    int _arraySize = 0;
    bool _hasSource = false;
    std::uint64_t _limit = 0;  // Limit() when it is positive and there is a source, else 0
};

}  // namespace Tolvar::Serialization
