/*
 * Packs up to eight word numbers into two integers and turns them back into numbers, text or
 * bytes. GetPart and SetPart hold the bit positions, and the array, text and binary functions go
 * through them, so a layout change must also reach the masks used by Contains. Word numbers are
 * indexes into the caller's list, which is why GetString appends at the end and leaves earlier
 * numbers valid.
 */
#include "foundation/identifier/DoubleIdExtensions.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/identifier/IdentifierException.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Tolvar::Identifier {

int DoubleIdExtensions::GetPart(std::uint64_t a, std::uint64_t b, int index) noexcept {
    if (index == 0) return static_cast<int>((a >> 8) & 0xFFu);
    // Part 1 starts at bit 16 because the count byte and part 0 fill the low 16 bits; part 5 is
    // read from B at shift 16.
    if (index < 4) return static_cast<int>((a >> (16 * index)) & 0xFFFFu);
    return static_cast<int>((b >> (16 * (index - 4))) & 0xFFFFu);
}

void DoubleIdExtensions::SetPart(std::uint64_t& a, std::uint64_t& b, int index, int number) noexcept {
    const auto n = static_cast<std::uint64_t>(number);
    if (index == 0) {
        // Clears the old field before writing. Only 8 bits fit here, so 256 would be stored as 0.
        a = (a & ~0xFF00ull) | ((n & 0xFFu) << 8);
    } else if (index < 4) {
        const int shift = 16 * index;
        a = (a & ~(0xFFFFull << shift)) | ((n & 0xFFFFu) << shift);
    } else {
        const int shift = 16 * (index - 4);
        b = (b & ~(0xFFFFull << shift)) | ((n & 0xFFFFu) << shift);
    }
}

int DoubleIdExtensions::ToArray(std::span<int> array, std::uint64_t a, std::uint64_t b) {
    const int count = GetLength(a);
    // Checked before the loop, so a short array is left untouched.
    if (static_cast<std::size_t>(count) > array.size())
        throw std::out_of_range(fmt::format("ToArray: {} parts do not fit an array of {}", count, array.size()));
    for (int i = 0; i < count; ++i) array[static_cast<std::size_t>(i)] = GetPart(a, b, i);
    return count;
}

bool DoubleIdExtensions::Contains(std::uint64_t selfA, std::uint64_t selfB, std::uint64_t otherA,
                                  std::uint64_t otherB) noexcept {
    const int k = GetLength(otherA);
    if (k > GetLength(selfA)) return false;
    if (k == 0) return true;
    // Picks the mask for A. With k = 6, first is 3, so parts 0-3 are compared in A, then Masks[5]
    // compares parts 4 and 5 in B. The masks leave out the count byte, so ids of different lengths
    // can match.
    const int first = k - 1 < 3 ? k - 1 : 3;
    if (((selfA ^ otherA) & Masks[static_cast<std::size_t>(first)]) != 0) return false;
    if (k >= 5 && ((selfB ^ otherB) & Masks[static_cast<std::size_t>(k - 1)]) != 0) return false;
    return true;
}

namespace {
const std::string& Word(const std::vector<std::string>& list, int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= list.size())
        throw std::out_of_range(
            fmt::format("Identifier word number {} is outside a word list of {}", number, list.size()));
    return list[static_cast<std::size_t>(number)];
}
}  // namespace

std::string DoubleIdExtensions::ToString(std::uint64_t a, std::uint64_t b, const std::vector<std::string>& list) {
    const int count = GetLength(a);
    if (count == 0) return "[Empty]";
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '.';
        text += Word(list, GetPart(a, b, i));
    }
    return text;
}

void DoubleIdExtensions::GetStrings(std::uint64_t a, std::uint64_t b, const std::vector<std::string>& list,
                                    std::span<std::string> result, int& length) {
    const int count = GetLength(a);
    if (static_cast<std::size_t>(count) > result.size())
        throw std::out_of_range(fmt::format("GetStrings: {} parts do not fit an array of {}", count, result.size()));
    // Word can throw midway; entries already written then stay replaced and length keeps its old
    // value.
    for (int i = 0; i < count; ++i) result[static_cast<std::size_t>(i)] = Word(list, GetPart(a, b, i));
    length = count;
}

int DoubleIdExtensions::GetString(std::vector<std::string>& db, std::string_view word, bool addIfNotExists) {
    for (std::size_t i = 0; i < db.size(); ++i)
        if (db[i] == word) return static_cast<int>(i);
    if (!addIfNotExists) return -1;
    // A list of 32767 words still takes one more, numbered 32767; at 32768 words the append is
    // refused.
    if (db.size() > static_cast<std::size_t>(MaxWord))
        throw std::out_of_range(
            fmt::format("Word '{}' does not fit: a word list holds at most {} words", word, MaxWord + 1));
    db.emplace_back(word);
    return static_cast<int>(db.size() - 1);
}

void DoubleIdExtensions::PutId(Serialization::NetDataWriter& writer, std::uint64_t a, std::uint64_t b) {
    const int count = GetLength(a);
    writer.Put(static_cast<std::uint8_t>(count));
    // Written even when the count is 0, because GetId reads this byte unconditionally. Three parts
    // take 1 + 1 + 2 * 2 = 6 bytes.
    writer.Put(static_cast<std::uint8_t>(GetPart(a, b, 0)));
    for (int i = 1; i < count; ++i) writer.Put(static_cast<std::uint16_t>(GetPart(a, b, i)));
}

void DoubleIdExtensions::GetId(Serialization::NetDataReader& reader, std::uint64_t& a, std::uint64_t& b) {
    // Decoded into locals so that a throw leaves the caller's a and b unchanged. Starting from
    // zero keeps unused parts zero, which matters because id equality compares both whole words.
    std::uint64_t ra = 0, rb = 0;
    const int count = reader.GetByte() & 15;
    if (count > MaxParts)
        throw IdentifierException(fmt::format("Stored identifier has {} parts; at most 8 are allowed", count));
    SetLength(ra, static_cast<std::uint8_t>(count));
    const int first = reader.GetByte();
    // An empty id with a leftover first part would not equal the all-zero id, so it is rejected.
    if (count == 0 && first != 0) throw IdentifierException("Stored empty identifier has a non-zero first part");
    SetPart(ra, rb, 0, first);
    for (int i = 1; i < count; ++i) {
        const int number = reader.GetUShort();
        if (number > MaxWord)
            throw IdentifierException(
                fmt::format("Stored identifier part {} has word number {}; at most {} is allowed", i, number, MaxWord));
        SetPart(ra, rb, i, number);
    }
    a = ra;
    b = rb;
}

}  // namespace Tolvar::Identifier
