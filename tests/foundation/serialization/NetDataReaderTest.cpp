/*
 * Feeds the reader small byte arrays laid out by hand and checks the values, the position after
 * each read and the failures. The reader moves a position through a source that is bounded by a
 * data size, counted from the start of the array, and numbers have their low byte first. A read
 * that does not fit throws NetDataReaderException. It leaves the position where it was, except
 * that a length already read in front of a text or block stays consumed. Loops over many lengths
 * cover the copies of short texts.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/serialization/NetDataReader.hpp"

using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataReaderException;
using Bytes = std::vector<std::uint8_t>;

namespace {

TEST(NetDataReader, BoolReadsAnyNonZeroByteAsTrue) {
    const Bytes data{2, 0, 255};
    NetDataReader reader(data);
    EXPECT_TRUE(reader.GetBool());
    EXPECT_FALSE(reader.GetBool());
    EXPECT_TRUE(reader.GetBool());
}

TEST(NetDataReader, ZeroTerminatedTextsStopAtZeroOrTheDataSize) {
    const Bytes data{'a', 'b', 0, 'c', 'd'};
    NetDataReader reader(data);
    EXPECT_EQ(reader.GetStringUntilZero(), "ab");
    EXPECT_EQ(reader.Position(), 3);
    EXPECT_EQ(reader.GetStringUntilZero(), "cd");
    // The position moves past a terminator even where the data ended without one: 3 + 2 + 1 = 6 in
    // an array of 5. EndOfData is therefore false and the available count -1, although nothing is
    // left to read.
    EXPECT_EQ(reader.Position(), 6);
    EXPECT_FALSE(reader.EndOfData());
    EXPECT_EQ(reader.AvailableBytes(), -1);
    EXPECT_THROW(reader.GetByte(), NetDataReaderException);
}

TEST(NetDataReader, OffsetAndMaxSizeCountFromTheArrayStart) {
    const Bytes data{9, 9, 1, 2, 3, 9, 9};
    NetDataReader reader;
    // The third argument is an end position, not a length: from 2 to 5 leaves three bytes.
    reader.SetSource(data, 2, 5);
    EXPECT_EQ(reader.AvailableBytes(), 3);
    EXPECT_EQ(reader.GetByte(), 1);
    // The bytes 2 and 3 are read low byte first, which gives 0x0302.
    EXPECT_EQ(reader.GetUShort(), 0x0302);
    EXPECT_TRUE(reader.EndOfData());
    EXPECT_THROW(reader.GetByte(), NetDataReaderException) << "reads stop at the data size, not the array end";
    EXPECT_EQ(reader.Position(), 5);
}

TEST(NetDataReader, OffsetAloneReadsToTheArrayEnd) {
    const Bytes data{9, 1, 2};
    NetDataReader reader;
    reader.SetSource(data, 1);
    EXPECT_EQ(reader.GetUShort(), 0x0201);
    EXPECT_TRUE(reader.EndOfData());
}

TEST(NetDataReader, ZeroScanStopsAtTheDataSize) {
    const Bytes data{'x', 'y', 'z', 0};
    NetDataReader reader;
    // The data size of 2 hides both z and the zero after it, so the scan ends at the size, and the
    // position again counts one more for the terminator.
    reader.SetSource(data, 0, 2);
    EXPECT_EQ(reader.GetStringUntilZero(), "xy");
    EXPECT_EQ(reader.Position(), 3);
}

TEST(NetDataReader, BytesWithLengthAdvancesPastLengthAndData) {
    // A length in four bytes, low byte first, then three bytes of data: 4 + 3 = 7, and 42 stays
    // unread.
    const Bytes data{3, 0, 0, 0, 'a', 'b', 'c', 42};
    NetDataReader reader(data);
    EXPECT_EQ(reader.GetBytesWithLength(), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(reader.Position(), 7);
}

TEST(NetDataReader, ShortTextOfZeroCountIsEmptyAndAdvancesOne) {
    const Bytes data{0, 7};
    NetDataReader reader(data);
    EXPECT_EQ(reader.GetStringByte(), "");
    EXPECT_EQ(reader.Position(), 1);
}

TEST(NetDataReader, IllFormedUtf8DecodesToReplacementCharacters) {
    // The first byte counts the encoded bytes. 0xC3 needs a continuation byte and b is not one, so
    // 0xC3 alone is replaced and b is kept; 0xFF is not valid anywhere in UTF-8. Each replacement
    // takes three bytes, so four bytes of input become eight.
    const Bytes data{4, 'a', 0xC3, 'b', 0xFF};
    NetDataReader reader(data);
    // The literal is split because b is also a hex digit and would otherwise be taken into the
    // escape before it.
    EXPECT_EQ(reader.GetStringByte(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// One read that has to fail. Each function returns an int so that reads of different types fit one
// pointer type; the value itself is not looked at.
struct TruncatedCase {
    const char* name;
    Bytes data;
    int (*read)(NetDataReader&);
    int positionAfter;  // where the failed read leaves the reader
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TruncatedCase& c, std::ostream* os) { *os << c.name; }

// Numbers and raw bytes are checked before anything is consumed and leave the position at 0. A
// text has already taken its count byte (1), and a block its four length bytes (4). The huge
// length is 2147483647, which would overflow an int when added to the position, and the negative
// one is -2.
const TruncatedCase kTruncated[] = {
    {"int over three bytes", {1, 2, 3}, [](NetDataReader& r) { return r.GetInt(); }, 0},
    {"double over seven bytes", Bytes(7, 0), [](NetDataReader& r) { return static_cast<int>(r.GetDouble()); }, 0},
    {"text longer than the data",
     {5, 'a', 'b'},
     [](NetDataReader& r) { return static_cast<int>(r.GetStringByte().size()); },
     1},
    {"block longer than the data",
     {9, 0, 0, 0, 1},
     [](NetDataReader& r) { return static_cast<int>(r.GetBytesWithLength().size()); },
     4},
    {"block of huge length",
     {0xFF, 0xFF, 0xFF, 0x7F},
     [](NetDataReader& r) { return static_cast<int>(r.GetBytesWithLength().size()); },
     4},
    {"block of negative length",
     {0xFE, 0xFF, 0xFF, 0xFF},
     [](NetDataReader& r) { return static_cast<int>(r.GetBytesWithLength().size()); },
     4},
    {"raw bytes beyond the data",
     {1, 2},
     [](NetDataReader& r) {
         // The target has room for eight bytes, so the failure comes from the source, which holds
         // two of the three wanted.
         Bytes out(8, 0);
         r.GetBytes(out, 0, 3);
         return 0;
     },
     0},
};

class TruncatedTest : public testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedTest, FailsWithAClearErrorInsteadOfReadingOn) {
    const TruncatedCase& c = GetParam();
    NetDataReader reader(c.data);
    EXPECT_THROW(c.read(reader), NetDataReaderException);
    EXPECT_EQ(reader.Position(), c.positionAfter);
}

INSTANTIATE_TEST_SUITE_P(Inputs, TruncatedTest, testing::ValuesIn(kTruncated), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest accepts letters, digits and underscores in a parameter name, so the spaces are
    // replaced. The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(NetDataReader, WithoutASourceEveryReadFails) {
    NetDataReader reader;
    EXPECT_TRUE(reader.EndOfData());
    EXPECT_THROW(reader.GetByte(), NetDataReaderException);
    EXPECT_THROW(reader.GetStringUntilZero(), NetDataReaderException);
    const Bytes data{1};
    reader.SetSource(data);
    // Clear drops the source, after which the reader behaves as if none had been set.
    reader.Clear();
    EXPECT_TRUE(reader.EndOfData());
    EXPECT_THROW(reader.GetByte(), NetDataReaderException);
}

// The one-comparison bound of every number and text read must hold at the edges of offset and data size.
TEST(NetDataReader, ReadsStayInsideTheDataSizeAndRefuseANegativePosition) {
    const Bytes data{3, 'a', 'b', 'c', 1, 0, 0, 0};
    NetDataReader reader;
    reader.SetSource(data, 0, 3);  // the text runs one byte past the data size
    EXPECT_THROW(reader.GetStringByte(), NetDataReaderException);
    // The array has four bytes from here on, but the data size ends after three, so the int is
    // refused. With the size 8 below it fits exactly.
    reader.SetSource(data, 4, 7);
    EXPECT_THROW(reader.GetInt(), NetDataReaderException);
    EXPECT_EQ(reader.Position(), 4);
    reader.SetSource(data, 4, 8);
    EXPECT_EQ(reader.GetInt(), 1);
    EXPECT_TRUE(reader.EndOfData());
    // A check that only compares the end of a read with the data size would let a negative offset
    // through, and INT32_MIN is the value where subtracting could wrap around.
    for (const int offset : {-1, -4, INT32_MIN}) {
        reader.SetSource(data, offset);
        EXPECT_THROW(reader.GetByte(), NetDataReaderException) << offset;
        EXPECT_THROW(reader.GetStringByte(), NetDataReaderException) << offset;
        EXPECT_EQ(reader.Position(), offset);
    }
    // A negative data size leaves nothing to read, even from position 0.
    reader.SetSource(data, 0, -5);
    EXPECT_THROW(reader.GetByte(), NetDataReaderException);
}

TEST(NetDataReader, EmptyArrayIsASourceWithNothingInIt) {
    const Bytes data;
    NetDataReader reader(data);
    EXPECT_TRUE(reader.EndOfData());
    EXPECT_THROW(reader.GetByte(), NetDataReaderException);
}

}  // namespace

namespace {

// Every length through the inline copy and past it, into strings longer, as long and shorter than the
// text: the result is the text alone.
TEST(NetDataReader, ShortTextIntoAStringReplacesItsContent) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
        // Filling the array with n sets the count in the first byte; the text then overwrites the
        // rest.
        Bytes data(n + 1, static_cast<std::uint8_t>(n));
        std::copy(text.begin(), text.end(), data.begin() + 1);
        // The target starts empty, as long as the text, one longer, or much longer, and its old z
        // characters would show up as leftovers.
        for (const std::size_t before : {std::size_t{0}, n, n + 1, std::size_t{100}}) {
            std::string into(before, 'z');
            NetDataReader reader(data);
            reader.GetStringByte(into);
            EXPECT_EQ(into, text) << n << " into " << before;
            EXPECT_TRUE(reader.EndOfData());
        }
    }
}

TEST(NetDataReader, ShortTextIntoAStringKeepsItsBuffer) {
    const Bytes data{3, 'a', 'b', 'c', 2, 'd', 'e'};
    // Long enough to live on the heap, so the unchanged pointer below shows that the buffer was
    // reused and not just that the text fits inside the string object.
    std::string into(100, 'z');
    const char* buffer = into.data();
    NetDataReader reader(data);
    reader.GetStringByte(into);
    reader.GetStringByte(into);
    EXPECT_EQ(into, "de");
    EXPECT_EQ(into.data(), buffer) << "no new allocation";
    EXPECT_GE(into.capacity(), 100u);
}

TEST(NetDataReader, ShortTextIntoAStringDecodesIllFormedBytes) {
    const Bytes data{4, 'a', 0xC3, 'b', 0xFF};
    std::string into = "old";
    NetDataReader reader(data);
    // This form has to decode just as the returning one does; a plain copy of the bytes would
    // leave 0xC3 and 0xFF in the string.
    reader.GetStringByte(into);
    EXPECT_EQ(into,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(NetDataReader, TruncatedInputFailsTheStringAndArrayReadsCleanly) {
    const Bytes text{5, 'a', 'b'};
    std::string into = "kept";
    NetDataReader reader(text);
    EXPECT_THROW(reader.GetStringByte(into), NetDataReaderException);
    EXPECT_EQ(into, "kept");
    EXPECT_EQ(reader.Position(), 1) << "the count is consumed, as by the returning read";

    const Bytes numbers{1, 0, 2, 0, 3};
    // Three values need six bytes and five are there. The whole array is checked first, so the two
    // that would fit are not written either.
    std::vector<std::int16_t> out{9, 9, 9};
    reader.SetSource(numbers);
    EXPECT_THROW(reader.GetArray(out), NetDataReaderException);
    EXPECT_EQ(reader.Position(), 0);
    EXPECT_EQ(out, (std::vector<std::int16_t>{9, 9, 9})) << "nothing is read";
    // Starting at 1 leaves exactly four bytes, read as the pairs 0, 2 and 0, 3. The offset is odd,
    // so the read cannot count on aligned data.
    reader.SetSource(numbers, 1, 5);
    std::vector<std::int16_t> two(2);
    reader.GetArray(two);
    EXPECT_EQ(two, (std::vector<std::int16_t>{0x0200, 0x0300}));
    EXPECT_TRUE(reader.EndOfData());

    NetDataReader none;
    std::vector<double> one(1);
    EXPECT_THROW(none.GetArray(one), NetDataReaderException);
}

}  // namespace

namespace {

// Every length through the one-move copy and past it, each text followed by non-zero bytes or ending
// the array, and ending at the data size with array bytes after it: the result is the text alone.
TEST(NetDataReader, ShortTextIsTheTextAloneWhateverFollowsIt) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
        // With nothing after the text it ends the array, and a copy of fixed size would read
        // outside it. With bytes after it, such a copy could carry some X characters into the
        // string.
        for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}}) {
            Bytes data(1 + n + after, 'X');
            data[0] = static_cast<std::uint8_t>(n);
            std::copy(text.begin(), text.end(), data.begin() + 1);
            NetDataReader reader;
            reader.SetSource(data, 0, static_cast<int>(1 + n));
            const std::string read = reader.GetStringByte();
            EXPECT_EQ(read, text) << n << " followed by " << after;
            // Checks the terminator itself, since comparing the strings looks at the counted
            // characters and would miss an X left in its place.
            EXPECT_EQ(read.c_str()[n], '\0') << n << " followed by " << after;
            EXPECT_TRUE(reader.EndOfData());
            // Assigns over a longer heap string as well, where old characters could remain behind
            // the new end.
            std::string assigned = "an older and longer name than most";
            reader.SetSource(data, 0, static_cast<int>(1 + n));
            assigned = reader.GetStringByte();
            EXPECT_EQ(assigned, text) << n << " followed by " << after;
        }
    }
}

TEST(NetDataReader, FieldsReadAsTheirGettersReadThem) {
    // The fields follow each other without padding: four bytes for -2, four for 1.5, two for
    // 0x1234, then the flags 2 and 0. That makes 12 and leaves the 7 for the next read.
    const Bytes data{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x34, 0x12, 2, 0, 7};
    NetDataReader reader(data);
    const auto [id, value, level, flag, unset] = reader.GetFields<std::int32_t, float, std::uint16_t, bool, bool>();
    EXPECT_EQ(id, -2);
    EXPECT_EQ(value, 1.5f);
    EXPECT_EQ(level, 0x1234);
    EXPECT_TRUE(flag) << "any byte other than 0 is true";
    EXPECT_FALSE(unset);
    EXPECT_EQ(reader.Position(), 12);
    const auto [last] = reader.GetFields<std::uint8_t>();
    EXPECT_EQ(last, 7);
    EXPECT_TRUE(reader.EndOfData());

    NetDataReader one(data);
    NetDataReader each(data);
    const auto [a, b, c] = one.GetFields<std::int16_t, double, std::uint16_t>();
    EXPECT_EQ(a, each.GetShort());
    // Compared as bits because these bytes are not chosen to be a meaningful double, and a NaN
    // would not equal itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(b), std::bit_cast<std::uint64_t>(each.GetDouble()));
    EXPECT_EQ(c, each.GetUShort());
    EXPECT_EQ(one.Position(), each.Position());
}

// One check for all the fields: a record one byte short reads nothing, where reads one by one would
// have read its first fields.
TEST(NetDataReader, FieldsThatDoNotAllFitReadNothing) {
    const Bytes data{1, 0, 0, 0, 2, 0, 3};
    NetDataReader reader;
    // The record needs 4 + 2 + 1 = 7 bytes, so a data size of 6 is one short although the array
    // holds all seven.
    reader.SetSource(data, 0, 6);
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((reader.GetFields<std::int32_t, std::int16_t, std::uint8_t>()), NetDataReaderException)
        << "stops at the data size, not the array end";
    EXPECT_EQ(reader.Position(), 0);
    // The same shortage from the other end: starting at 1 leaves six bytes, and the position stays
    // at 1.
    reader.SetSource(data, 1);
    EXPECT_THROW((reader.GetFields<std::int32_t, std::int16_t, std::uint8_t>()), NetDataReaderException);
    EXPECT_EQ(reader.Position(), 1);
    reader.SetSource(data, -1);
    EXPECT_THROW((reader.GetFields<std::uint8_t, std::uint8_t>()), NetDataReaderException);
    EXPECT_EQ(reader.Position(), -1);
    NetDataReader none;
    EXPECT_THROW((none.GetFields<std::uint8_t>()), NetDataReaderException);
    // With the whole array as the source the same record fits exactly and gives 1, 2 and 3.
    reader.SetSource(data);
    const auto [first, second, third] = reader.GetFields<std::int32_t, std::int16_t, std::uint8_t>();
    EXPECT_EQ(first + second + third, 6);
    EXPECT_TRUE(reader.EndOfData());
}

}  // namespace
