// The block cipher: random arrays come back after encrypting and decrypting, only the blocks asked for
// change, the byte key is the word key read little-endian, and bad lengths or ranges change nothing.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/SimpleEncryption.hpp"
#include "platform/core/Errors.hpp"

namespace PersistenceTest {
namespace {

using Tolvar::DataService::SimpleEncryption;
using Bytes = std::vector<std::uint8_t>;

// Runs the cipher in place on byte arrays and compares the result with an untouched copy. One
// parameterized suite encrypts and decrypts random data at several offsets, and another feeds in
// bad lengths, starts and key positions. Plain tests between them tie the byte-key form to the
// word-key form and check that blocks are independent. Random data comes from fixed seeds, so a
// failing case can be run again.
Bytes RandomBytes(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

// Start and Length count bytes. Length has to be a multiple of 16, while Start may be any offset,
// such as 5.
struct RoundTrip {
    const char* Name;
    std::size_t Size;
    int Start;
    int Length;
};

class SimpleEncryptionRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SimpleEncryptionRoundTrip, DecryptingGivesBackTheBytesAndOnlyTheBlocksChange) {
    const RoundTrip& c = GetParam();
    // Each case gets its own fixed seed: Offset, for example, uses 53 * 31 + 5 = 1648.
    std::mt19937 random(static_cast<std::uint32_t>(c.Size * 31 + c.Start));
    for (int trial = 0; trial < 20; ++trial) {
        const Bytes plain = RandomBytes(random, c.Size);
        // The cipher uses four key words from startKey on. With startKey running from 0 to 2, the
        // last window is words 2 to 5, so six words are just enough.
        std::vector<std::uint32_t> key(6);
        for (auto& word : key) word = static_cast<std::uint32_t>(random());
        const int startKey = trial % 3;
        Bytes data = plain;
        SimpleEncryption::EncryptArray(data, c.Start, c.Length, key, startKey);
        // For Offset the end is 5 + 32 = 37, so bytes 0 to 4 and 37 to 52 must stay as they were.
        const auto end = static_cast<std::size_t>(c.Start + c.Length);
        for (std::size_t i = 0; i < c.Size; ++i) {
            if (i < static_cast<std::size_t>(c.Start) || i >= end) {
                ASSERT_EQ(data[i], plain[i]) << "byte " << i;
            }
        }
        // Blocks are counted from Start and not from the array's beginning: with Start 5 they
        // begin at 5 and 21.
        for (std::size_t block = static_cast<std::size_t>(c.Start); block < end; block += 16)
            EXPECT_NE(Bytes(data.begin() + block, data.begin() + block + 16),
                      Bytes(plain.begin() + block, plain.begin() + block + 16));

        Bytes wrong = data;
        std::vector<std::uint32_t> other = key;
        // The flipped bit lies in the first word the cipher reads. A change to a word before
        // startKey would have no effect on the result.
        other[static_cast<std::size_t>(startKey)] ^= 1u;
        SimpleEncryption::DecryptArray(wrong, c.Start, c.Length, other, startKey);
        EXPECT_NE(wrong, plain) << "another key does not decrypt";

        SimpleEncryption::DecryptArray(data, c.Start, c.Length, key, startKey);
        ASSERT_EQ(data, plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, SimpleEncryptionRoundTrip,
                         ::testing::Values(RoundTrip{"OneBlock", 16, 0, 16}, RoundTrip{"Offset", 53, 5, 32},
                                           RoundTrip{"Tail", 80, 48, 32}, RoundTrip{"Many", 4096, 0, 4096}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SimpleEncryptionTest, TheByteKeyIsTheWordKeyReadLittleEndian) {
    std::mt19937 random(7);
    const Bytes plain = RandomBytes(random, 48);
    // The outer bytes 0xAA and 0xBB lie outside the key. Reading from 0 instead of 1 would make
    // the first word 0x030201AA and not 0x04030201.
    const Bytes keyBytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                         0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0xBB};
    const std::vector<std::uint32_t> keyWords{0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du};
    Bytes byBytes = plain, byWords = plain;
    // The start of a byte key counts bytes, while that of a word key counts words.
    SimpleEncryption::EncryptArray(byBytes, 0, 48, keyBytes, 1);
    SimpleEncryption::EncryptArray(byWords, 0, 48, keyWords, 0);
    EXPECT_EQ(byBytes, byWords);
}

TEST(SimpleEncryptionTest, EqualBlocksEncryptAlikeAndTheSubstitutionsUndoEachOther) {
    Bytes data(32, 0x5A);
    const std::vector<std::uint32_t> key{1, 2, 3, 4};
    SimpleEncryption::EncryptArray(data, 0, 32, key, 0);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 16), Bytes(data.begin() + 16, data.end()))
        << "each block on its own, with no chaining";
    for (std::uint32_t word : {0u, 0x01020304u, 0xFFFFFFFFu, 0xDEADBEEFu})
        EXPECT_EQ(SimpleEncryption::SubstituteInverse(SimpleEncryption::Substitute(word)), word);
}

// LengthError picks the exception expected: true for LengthException, false for
// IndexOutOfRangeException. StartKey is in words.
struct BadCall {
    const char* Name;
    int Start;
    int Length;
    int StartKey;
    bool LengthError;
};

class SimpleEncryptionBadCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(SimpleEncryptionBadCall, FailsAndChangesNothing) {
    const BadCall& c = GetParam();
    const Bytes plain(64, 0x11);
    const std::vector<std::uint32_t> key{9, 8, 7, 6};
    const Bytes keyBytes(16, 3);
    for (int form = 0; form < 3; ++form) {
        Bytes data = plain;
        try {
            if (form == 0) SimpleEncryption::EncryptArray(data, c.Start, c.Length, key, c.StartKey);
            if (form == 1) SimpleEncryption::DecryptArray(data, c.Start, c.Length, key, c.StartKey);
            // A byte key has four bytes to a word, hence the factor: StartKey 1 becomes 4, and 4 +
            // 16 = 20 runs past the 16 key bytes.
            if (form == 2) SimpleEncryption::EncryptArray(data, c.Start, c.Length, keyBytes, c.StartKey * 4);
            // ADD_FAILURE lets the test go on, so the data check and the remaining forms still
            // run.
            ADD_FAILURE() << "form " << form << " did not fail";
        } catch (const SimpleEncryption::LengthException& e) {
            EXPECT_TRUE(c.LengthError) << e.what();
            EXPECT_STREQ(e.what(), "Should be larger than 0 and round by 16");
        } catch (const Platform::IndexOutOfRangeException& e) {
            EXPECT_FALSE(c.LengthError) << e.what();
        }
        EXPECT_EQ(data, plain) << "form " << form;
    }
}

// The range cases use valid lengths, so the range alone can fail: PastTheEnd asks for 32 + 48 = 80
// of 64 bytes. Negative uses -16, a multiple of 16, so its sign is what counts.
INSTANTIATE_TEST_SUITE_P(Calls, SimpleEncryptionBadCall,
                         ::testing::Values(BadCall{"Zero", 0, 0, 0, true}, BadCall{"Negative", 0, -16, 0, true},
                                           BadCall{"Short", 0, 15, 0, true}, BadCall{"NotRound", 0, 17, 0, true},
                                           BadCall{"PastTheEnd", 32, 48, 0, false},
                                           BadCall{"NegativeStart", -16, 16, 0, false},
                                           BadCall{"KeyPastTheEnd", 0, 16, 1, false},
                                           BadCall{"NegativeKey", 0, 16, -1, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace PersistenceTest
