/*
 * Encrypts and decrypts whole 16-byte blocks in place. The array methods check length and ranges,
 * copy the key into four words and let Blocks load each block as words, run EncryptBlock or
 * DecryptBlock on it and write it back. The substitution tables are built and checked at compile
 * time. DecryptBlock undoes the steps of EncryptBlock in the opposite order, so a change to one
 * needs the mirrored change in the other.
 */
#include "persistence/SimpleEncryption.hpp"

#include <array>
#include <bit>
#include <string>

#include "platform/core/Errors.hpp"

namespace Tolvar::DataService {

namespace {

using Table = std::array<std::uint8_t, 256>;

// A fixed shuffle of the 256 byte values: any permutation works, and one made by a seeded shuffle
// keeps 256 literal numbers out of the source. Encrypted bytes depend on it: it must never change.
constexpr Table MakeSubstitution() {
    Table table{};
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // The start state must not be 0, a value xorshift would never leave.
    std::uint32_t state = 0x2545F491u;
    // Shuffles from the top down: slot i swaps with a slot j from 0 to i, and slot 0 has nothing
    // left to swap with. Swapping only reorders the values, so the table stays a permutation.
    for (int i = 255; i > 0; --i) {
        // xorshift32: unsigned, so every step wraps.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t swap = table[static_cast<std::size_t>(i)];
        table[static_cast<std::size_t>(i)] = table[j];
        table[j] = swap;
    }
    return table;
}

// Needs a permutation: if table[3] is 200, inverse[200] becomes 3, and a repeated value would
// overwrite one slot and leave another at 0.
constexpr Table Invert(const Table& table) {
    Table inverse{};
    for (int i = 0; i < 256; ++i) inverse[table[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
    return inverse;
}

constexpr Table SubstitutionBox = MakeSubstitution();
constexpr Table InverseSubstitutionBox = Invert(SubstitutionBox);

constexpr bool IsPermutation(const Table& table) {
    std::array<bool, 256> seen{};
    for (std::uint8_t value : table) {
        if (seen[value]) return false;
        seen[value] = true;
    }
    return true;
}
// 256 entries without a repeat cover every byte value, so Invert fills every slot; a table with a
// repeat stops the build.
static_assert(IsPermutation(SubstitutionBox));

std::uint32_t Through(const Table& table, std::uint32_t word) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= static_cast<std::uint32_t>(table[(word >> shift) & 0xFFu]) << shift;
    return result;
}

// Lowest byte first whatever the machine's own order: 01 02 03 04 reads as 0x04030201. The caller
// must have checked that four bytes lie from `at` on.
std::uint32_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void WriteWord(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t word) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

void CheckLength(int length) {
    if (length <= 0 || length % SimpleEncryption::BlockSize != 0) throw SimpleEncryption::LengthException();
}

// [start, start + count) inside an array of `size` elements.
void CheckRange(const char* what, std::size_t size, int start, int count) {
    // The second test keeps size - start from wrapping: with size 32, start 40 stops there, while
    // start 16 with count 32 fails the third, as 32 > 16.
    if (start < 0 || static_cast<std::size_t>(start) > size || static_cast<std::size_t>(count) > size - start)
        throw Platform::IndexOutOfRangeException(std::string(what) + ": " + std::to_string(count) + " from " +
                                                 std::to_string(start) + " lie outside " + std::to_string(size));
}

template <class Step>
void Blocks(std::span<std::uint8_t> data, int start, int length, const std::uint32_t (&key)[4], Step step) {
    // Each block is worked on alone, with no chaining, so any run of whole blocks can be decrypted
    // without its neighbours.
    for (int offset = start; offset < start + length; offset += SimpleEncryption::BlockSize) {
        const auto at = static_cast<std::size_t>(offset);
        std::uint32_t block[4];
        for (std::size_t w = 0; w < 4; ++w) block[w] = ReadWord(data, at + 4 * w);
        step(block, key);
        for (std::size_t w = 0; w < 4; ++w) WriteWord(data, at + 4 * w, block[w]);
    }
}

}  // namespace

std::uint32_t SimpleEncryption::Substitute(std::uint32_t word) { return Through(SubstitutionBox, word); }
std::uint32_t SimpleEncryption::SubstituteInverse(std::uint32_t word) { return Through(InverseSubstitutionBox, word); }

void SimpleEncryption::EncryptBlock(std::uint32_t (&w)[4], const std::uint32_t (&key)[4]) {
    for (std::uint32_t r = 0; r < RoundCount; ++r) {
        // Each key word serves two rounds, key[0] in 0 and 4; the round number in the xor makes
        // those two differ.
        w[0] = Substitute(w[0]) ^ r ^ key[r % 4];
        w[1] += std::rotl(w[0], 21);
        w[2] += std::rotl(w[1], 21);
        w[3] += std::rotl(w[2], 21);
        const std::uint32_t last = w[3];
        w[3] = w[2];
        w[2] = w[1];
        w[1] = w[0];
        w[0] = last;
    }
    for (std::size_t i = 0; i < 4; ++i) w[i] = Substitute(w[i]) ^ key[i];
}

void SimpleEncryption::DecryptBlock(std::uint32_t (&w)[4], const std::uint32_t (&key)[4]) {
    for (std::size_t i = 0; i < 4; ++i) w[i] = SubstituteInverse(w[i] ^ key[i]);
    // The test comes before the decrement, so r runs from 7 down to 0 and the loop ends without
    // using a wrapped value.
    for (std::uint32_t r = RoundCount; r-- > 0;) {
        const std::uint32_t first = w[0];
        w[0] = w[1];
        w[1] = w[2];
        w[2] = w[3];
        w[3] = first;
        // The words are shifted back first, then w[3] is undone before w[2] and w[2] before w[1]:
        // each subtraction needs its neighbour as the additions left it.
        w[3] -= std::rotl(w[2], 21);
        w[2] -= std::rotl(w[1], 21);
        w[1] -= std::rotl(w[0], 21);
        w[0] = SubstituteInverse(w[0] ^ r ^ key[r % 4]);
    }
}

void SimpleEncryption::EncryptArray(std::span<std::uint8_t> data, int start, int length,
                                    std::span<const std::uint8_t> key, int startKey) {
    // The data range is checked by the overload below, before any byte is written. A key of 20
    // bytes allows startKey 0 to 4.
    CheckLength(length);
    CheckRange("key bytes", key.size(), startKey, 16);
    const auto at = static_cast<std::size_t>(startKey);
    const std::uint32_t words[4] = {ReadWord(key, at), ReadWord(key, at + 4), ReadWord(key, at + 8),
                                    ReadWord(key, at + 12)};
    EncryptArray(data, start, length, std::span<const std::uint32_t>(words), 0);
}

void SimpleEncryption::EncryptArray(std::span<std::uint8_t> data, int start, int length,
                                    std::span<const std::uint32_t> key, int startKey) {
    CheckLength(length);
    CheckRange("data", data.size(), start, length);
    CheckRange("key words", key.size(), startKey, 4);
    const auto k = static_cast<std::size_t>(startKey);
    const std::uint32_t words[4] = {key[k], key[k + 1], key[k + 2], key[k + 3]};
    Blocks(data, start, length, words, &SimpleEncryption::EncryptBlock);
}

// Takes key words only: for data encrypted with a byte key, build the words little-endian as
// ReadWord does.
void SimpleEncryption::DecryptArray(std::span<std::uint8_t> data, int start, int length,
                                    std::span<const std::uint32_t> key, int startKey) {
    CheckLength(length);
    CheckRange("data", data.size(), start, length);
    CheckRange("key words", key.size(), startKey, 4);
    const auto k = static_cast<std::size_t>(startKey);
    const std::uint32_t words[4] = {key[k], key[k + 1], key[k + 2], key[k + 3]};
    Blocks(data, start, length, words, &SimpleEncryption::DecryptBlock);
}

}  // namespace Tolvar::DataService
