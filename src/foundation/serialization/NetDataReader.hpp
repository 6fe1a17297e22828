#pragma once
// Reads little-endian values from a byte array at a moving position; the reader of every stored format.
//
// The reader refers to its source and never copies it: the caller keeps the array alive while reading.
// Every read is bounded by the data size (an end index into the array) and by the array itself; a read
// that does not fit throws NetDataReaderException (a std::out_of_range) with the position unchanged,
// except that GetStringByte and GetBytesWithLength have consumed their count before the data part
// fails. Only GetBytesWithLength and the text getters allocate (their results); a block length is
// checked against the bytes that remain before anything is allocated.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/serialization/FastBitConverter.hpp"

namespace Tolvar::Serialization {

// Truncated, oversized or missing input.
class NetDataReaderException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class NetDataReader {
public:
    NetDataReader() = default;
    explicit NetDataReader(std::span<const std::uint8_t> source) { SetSource(source); }

    // Position 0, offset 0, data size = the array length.
    void SetSource(std::span<const std::uint8_t> source) noexcept;
    // Position = offset = `offset`, data size = the array length.
    void SetSource(std::span<const std::uint8_t> source, int offset) noexcept;
    // Position = offset = `offset`; `maxSize` is the end index of the data, counted from the array start.
    void SetSource(std::span<const std::uint8_t> source, int offset, int maxSize) noexcept;

    bool EndOfData() const noexcept { return _position == _dataSize; }
    int AvailableBytes() const noexcept { return _dataSize - _position; }
    int Position() const noexcept { return _position; }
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
    float GetFloat();
    double GetDouble();

    // Copies `count` bytes from the position into destination[start...].
    void GetBytes(std::span<std::uint8_t> destination, int start, int count);
    // A signed 32-bit length n, then n bytes.
    std::vector<std::uint8_t> GetBytesWithLength();
    // A count byte, then that many UTF-8 bytes (ill-formed bytes decode to U+FFFD); never null.
    std::string GetStringByte();
    // UTF-8 bytes up to a zero byte or the data size; the position ends one past where the scan
    // stopped (past the data size when no zero was found).
    std::string GetStringUntilZero();

private:
    template <class T>
    T GetFixed() {
        if (!_hasSource || _position < 0 ||
            static_cast<long long>(_position) + static_cast<long long>(sizeof(T)) > Limit())
            Need(sizeof(T), "a number");
        const T value = FastBitConverter::LoadUnchecked<T>(_data + _position);
        _position += static_cast<int>(sizeof(T));
        return value;
    }
    // Throws unless `count` bytes can be read at the position.
    void Need(long long count, const char* what) const;
    int Limit() const noexcept { return _dataSize < _arraySize ? _dataSize : _arraySize; }

    const std::uint8_t* _data = nullptr;
    int _position = 0;
    int _dataSize = 0;
    int _offset = 0;
    int _arraySize = 0;
    bool _hasSource = false;
};

}  // namespace Tolvar::Serialization
