#pragma once
// The layout shared by every identifier kind: two 64-bit words A and B holding up to 8 word numbers.
//
//   A: bits 0-3 part count (0-8), bits 4-7 zero, bits 8-15 part 0, then parts 1-3 in 16-bit fields.
//   B: parts 4-7 in its four 16-bit fields.
// The prefix test is two masked compares; text needs the kind's word list. Binary form: count byte,
// part-0 byte, then one u16 per further part (the empty id takes 2 bytes, 8 parts take 16).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tolvar::Serialization {
class NetDataWriter;
class NetDataReader;
}  // namespace Tolvar::Serialization

namespace Tolvar::Identifier {

template <class T>
class ADoubleIdFactory;

struct DoubleIdExtensions {
    static constexpr int MaxParts = 8;
    static constexpr int MaxWordLength = 64;  // UTF-16 code units
    static constexpr int MaxFirstWord = 255;
    static constexpr int MaxWord = 32767;

    // Parts 0..0, 0..1, 0..2, 0..3 of A, then parts 4..4 ... 4..7 of B.
    static constexpr std::array<std::uint64_t, 8> Masks = {
        0x000000000000FF00ull, 0x00000000FFFFFF00ull, 0x0000FFFFFFFFFF00ull, 0xFFFFFFFFFFFFFF00ull,
        0x000000000000FFFFull, 0x00000000FFFFFFFFull, 0x0000FFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull};

    static std::uint8_t GetLength(std::uint64_t a) noexcept { return static_cast<std::uint8_t>(a & 15u); }
    // Sets the low byte of `a` to value & 15 (bits 4-7 cleared).
    static void SetLength(std::uint64_t& a, std::uint8_t value) noexcept { a = (a & ~0xFFull) | (value & 15u); }

    // Word number of part `index` (0-7).
    static int GetPart(std::uint64_t a, std::uint64_t b, int index) noexcept;
    // Writes `number` into part `index` (0-7), leaving the count alone; the number must fit the part.
    static void SetPart(std::uint64_t& a, std::uint64_t& b, int index, int number) noexcept;

    // Part numbers into array[0..count); returns the count. The array must hold the count.
    static int ToArray(std::span<int> array, std::uint64_t a, std::uint64_t b);
    // Prefix test: `self` begins with every part of `other`. An `other` without parts is a prefix of all.
    static bool Contains(std::uint64_t selfA, std::uint64_t selfB, std::uint64_t otherA, std::uint64_t otherB) noexcept;
    // "[Empty]" for no parts, else the words joined by '.'; a number outside the list: std::out_of_range.
    static std::string ToString(std::uint64_t a, std::uint64_t b, const std::vector<std::string>& list);
    // The words into result[0..length); result must hold the count.
    static void GetStrings(std::uint64_t a, std::uint64_t b, const std::vector<std::string>& list,
                           std::span<std::string> result, int& length);
    // Linear first-match lookup of `word` in `db`, appending it when missing and `addIfNotExists`;
    // -1 when missing and not added.
    static int GetString(std::vector<std::string>& db, std::string_view word, bool addIfNotExists);

    static void PutId(Serialization::NetDataWriter& writer, std::uint64_t a, std::uint64_t b);
    // Rejects stored ids of more than 8 parts or with a word number above 32,767 (IdentifierException).
    static void GetId(Serialization::NetDataReader& reader, std::uint64_t& a, std::uint64_t& b);

    // Generic forms for every kind (T has fields A and B; text goes through the kind's factory).
    template <class T>
    static std::uint8_t GetLength(const T& value) noexcept {
        return GetLength(value.A);
    }
    template <class T>
    static int ToArray(std::span<int> array, const T& value) {
        return ToArray(array, value.A, value.B);
    }
    template <class T>
    static bool Contains(const T& self, const T& other) noexcept {
        return Contains(self.A, self.B, other.A, other.B);
    }
    template <class T>
    static std::string ToString(const T& self) {
        return ToString(self.A, self.B, ADoubleIdFactory<T>::Require().List());
    }
    template <class T>
    static void GetStrings(const T& self, std::span<std::string> result, int& length) {
        GetStrings(self.A, self.B, ADoubleIdFactory<T>::Require().List(), result, length);
    }
    template <class T>
    static void PutId(Serialization::NetDataWriter& writer, const T& value) {
        PutId(writer, value.A, value.B);
    }
    template <class T>
    static void GetId(Serialization::NetDataReader& reader, T& value) {
        std::uint64_t a = 0, b = 0;
        GetId(reader, a, b);
        value = T{a, b};
    }
};

}  // namespace Tolvar::Identifier
