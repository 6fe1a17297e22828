/*
 * Pins the byte format and buffer behaviour of NetDataWriter, with NetDataReader taking the same
 * bytes back. A table of put, bytes and check rows drives one parameterised test for the single
 * forms, and the tests after it cover growth, limits, fixed buffers, caller-owned arrays,
 * self-copies and moves. Array puts and NetDataSpanWriter are then held to what plain puts give,
 * in bytes and in capacity. A NetDataSpanWriter works on top of a NetDataWriter and hands its
 * position over on Commit or when its scope ends, so the tests look at the writer's length only
 * after one of these.
 */
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/serialization/FastBitConverter.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

using Tolvar::Serialization::FastBitConverter;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;
using Tolvar::Serialization::StringTooLongException;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Data() also covers bytes beyond the written part, so the copy is cut at Length(). Being a copy,
// the result stays valid when the writer grows or resets later.
Bytes Written(const NetDataWriter& writer) {
    const auto data = writer.Data();
    return Bytes(data.begin(), data.begin() + writer.Length());
}

// put and check are plain function pointers, so the lambdas in the table must not capture
// anything. bytes serves both as the expected output and as the reader's input.
struct PrimitiveCase {
    const char* name;
    void (*put)(NetDataWriter&);
    Bytes bytes;
    void (*check)(NetDataReader&);
};

// GoogleTest finds this overload through the argument's namespace and shows the row's name in a
// failure instead of a raw dump of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

// Expected bytes are spelled out low byte first, so they do not depend on the host. For example,
// -2 as a short is 0xFFFE and gives FE FF, and 1.0f is 0x3F800000 and gives 00 00 80 3F. Text
// carries a one-byte count of UTF-8 bytes, not characters: "hé" has two characters but counts 3.
// Null text is written like empty text, as a lone zero count.
const PrimitiveCase kPrimitives[] = {
    {"byte",
     [](NetDataWriter& w) { w.Put(std::uint8_t{0xAB}); },
     {0xAB},
     [](NetDataReader& r) { EXPECT_EQ(r.GetByte(), 0xAB); }},
    {"true", [](NetDataWriter& w) { w.Put(true); }, {1}, [](NetDataReader& r) { EXPECT_TRUE(r.GetBool()); }},
    {"false", [](NetDataWriter& w) { w.Put(false); }, {0}, [](NetDataReader& r) { EXPECT_FALSE(r.GetBool()); }},
    {"short",
     [](NetDataWriter& w) { w.Put(std::int16_t{-2}); },
     {0xFE, 0xFF},
     [](NetDataReader& r) { EXPECT_EQ(r.GetShort(), -2); }},
    {"ushort",
     [](NetDataWriter& w) { w.Put(std::uint16_t{0x1234}); },
     {0x34, 0x12},
     [](NetDataReader& r) { EXPECT_EQ(r.GetUShort(), 0x1234); }},
    {"int",
     [](NetDataWriter& w) { w.Put(std::int32_t{-2}); },
     {0xFE, 0xFF, 0xFF, 0xFF},
     [](NetDataReader& r) { EXPECT_EQ(r.GetInt(), -2); }},
    {"uint",
     [](NetDataWriter& w) { w.Put(std::uint32_t{0x12345678}); },
     {0x78, 0x56, 0x34, 0x12},
     [](NetDataReader& r) { EXPECT_EQ(r.GetUInt(), 0x12345678u); }},
    {"long",
     [](NetDataWriter& w) { w.Put(std::int64_t{-2}); },
     {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     [](NetDataReader& r) { EXPECT_EQ(r.GetLong(), -2); }},
    {"ulong",
     [](NetDataWriter& w) { w.Put(std::uint64_t{0x0102030405060708}); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
     [](NetDataReader& r) { EXPECT_EQ(r.GetULong(), 0x0102030405060708u); }},
    {"float",
     [](NetDataWriter& w) { w.Put(1.0f); },
     {0x00, 0x00, 0x80, 0x3F},
     [](NetDataReader& r) { EXPECT_EQ(r.GetFloat(), 1.0f); }},
    {"double",
     [](NetDataWriter& w) { w.Put(1.0); },
     {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
     [](NetDataReader& r) { EXPECT_EQ(r.GetDouble(), 1.0); }},
    {"bytes with length",
     [](NetDataWriter& w) {
         // The length goes first as a 4-byte little-endian integer, so 3 becomes 3, 0, 0, 0 before
         // the payload.
         w.PutBytesWithLength(Bytes{7, 8, 9});
     },
     {3, 0, 0, 0, 7, 8, 9},
     [](NetDataReader& r) {
         EXPECT_EQ(r.GetBytesWithLength(), (Bytes{7, 8, 9}));
     }},
    {"raw bytes",
     [](NetDataWriter& w) {
         // Offset 1 and count 2 pick 2 and 3 out of the four bytes. No length is written, so
         // whoever reads this must already know the count.
         w.Put(Bytes{1, 2, 3, 4}, 1, 2);
     },
     {2, 3},
     [](NetDataReader& r) {
         // The offset applies to the destination here: the two bytes land at indexes 1 and 2, and
         // the zeros around them must survive.
         Bytes out(4, 0);
         r.GetBytes(out, 1, 2);
         EXPECT_EQ(out, (Bytes{0, 2, 3, 0}));
     }},
    {"short text",
     [](NetDataWriter& w) { w.PutStringByte("hé"); },
     {3, 'h', 0xC3, 0xA9},
     [](NetDataReader& r) { EXPECT_EQ(r.GetStringByte(), "hé"); }},
    {"empty text",
     [](NetDataWriter& w) { w.PutStringByte(""); },
     {0},
     [](NetDataReader& r) { EXPECT_EQ(r.GetStringByte(), ""); }},
    {"null text",
     [](NetDataWriter& w) { w.PutStringByte(static_cast<const char*>(nullptr)); },
     {0},
     [](NetDataReader& r) { EXPECT_EQ(r.GetStringByte(), ""); }},
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, WritesLittleEndianAndReadsBack) {
    const PrimitiveCase& c = GetParam();
    NetDataWriter writer;
    c.put(writer);
    EXPECT_EQ(Written(writer), c.bytes);
    // Reading from the table's bytes rather than the writer's output keeps the two halves apart,
    // so a writer and a reader that are wrong in the same way cannot cancel out.
    NetDataReader reader(c.bytes);
    c.check(reader);
    // Proves that the getter consumed exactly what the put produced, with nothing left over.
    EXPECT_TRUE(reader.EndOfData());
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "bytes with
// length" becomes "bytes_with_length". Row names must still be unique after this replacement.
INSTANTIATE_TEST_SUITE_P(Forms, PrimitiveTest, testing::ValuesIn(kPrimitives), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Capacity starts at 64 and doubles until the need fits: 60 + 8 = 68 needs 128, 300 goes through
// 128 and 256 to 512, and 65 already needs 128.
TEST(NetDataWriter, GrowsByDoublingUntilTheNeedFits) {
    NetDataWriter writer;
    EXPECT_EQ(writer.Capacity(), 64);
    writer.Put(Bytes(60, 1), 0, 60);
    writer.Put(std::int32_t{5});
    EXPECT_EQ(writer.Capacity(), 64) << "a 4-byte value fits in the last 4 bytes";
    // Reset rewinds the length but keeps the buffer, so the next part again starts with 60 of 64
    // bytes used.
    writer.Reset();
    writer.Put(Bytes(60, 1), 0, 60);
    writer.Put(std::int64_t{5});
    EXPECT_EQ(writer.Capacity(), 128);

    NetDataWriter big;
    big.Put(Bytes(300, 2), 0, 300);
    EXPECT_EQ(big.Capacity(), 512);
    NetDataWriter one;
    one.Put(Bytes(65, 2), 0, 65);
    EXPECT_EQ(one.Capacity(), 128);
}

// The room asked for is 60 + 2 + 4 = 66, which passes 64 and doubles the buffer, although the 63
// bytes really used would have fitted.
TEST(NetDataWriter, ShortTextReservesFourExtraBytes) {
    NetDataWriter writer;
    writer.Put(Bytes(60, 1), 0, 60);
    writer.PutStringByte("ab");
    EXPECT_EQ(writer.Capacity(), 128) << "3 bytes are added, but room for n + 4 is made";
    EXPECT_EQ(writer.Length(), 63);
}

// Every text length through the short inline copy and past it: the bytes after the count are exactly
// the text, and the byte after it is untouched.
TEST(NetDataWriter, TextsOfEveryShortLengthKeepTheirBytes) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        // Cycling through the alphabet makes neighbouring bytes differ, so a shifted or repeated
        // byte shows up in the comparison.
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
        NetDataWriter writer;
        writer.PutStringByte(text);
        writer.Put(std::uint8_t{0xEE});
        // One count byte, n text bytes and the 0xEE marker: n = 40 gives 42.
        ASSERT_EQ(writer.Length(), static_cast<int>(n) + 2) << n;
        const auto data = writer.Data();
        EXPECT_EQ(data[0], n);
        EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(n)), text) << n;
        EXPECT_EQ(data[n + 1], 0xEE) << n;
        NetDataReader reader(data.first(static_cast<std::size_t>(writer.Length())));
        EXPECT_EQ(reader.GetStringByte(), text) << n;
    }
}

// Doubling 0 stays at 0, so growth needs some other step here. Only the lower bound of 4 is
// pinned, not the exact capacity.
TEST(NetDataWriter, ZeroCapacityBufferStillReachesTheNeed) {
    NetDataWriter writer(true, 0);
    writer.Put(std::int32_t{7});
    EXPECT_GE(writer.Capacity(), 4);
    EXPECT_EQ(Written(writer), (Bytes{7, 0, 0, 0}));
}

// The count is a single byte, so 255 is the longest text. "é" takes two bytes, so 128 of them make
// 256 bytes and fail, although they are only 128 characters.
TEST(NetDataWriter, TextLimitCountsUtf8Bytes) {
    NetDataWriter writer;
    writer.PutStringByte(std::string(255, 'a'));
    EXPECT_EQ(writer.Length(), 256);
    EXPECT_EQ(writer.Data()[0], 255);

    writer.Reset();
    std::string twoByte;
    for (int i = 0; i < 128; ++i) twoByte += "é";
    EXPECT_THROW(writer.PutStringByte(twoByte), StringTooLongException);
    EXPECT_THROW(writer.PutStringByte(std::string(256, 'a')), StringTooLongException);
    EXPECT_EQ(writer.Length(), 0) << "nothing is written";
    // The throw itself is asserted above; this block looks at the message through the
    // std::exception base.
    try {
        writer.PutStringByte(std::string(256, 'a'));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "");
    }
}

// 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, encoded as EF BF BD. Three input bytes
// become five, and the count is taken after the replacement.
TEST(NetDataWriter, IllFormedTextIsWrittenWithReplacementCharacters) {
    NetDataWriter writer;
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb"
    // would be read as one escape.
    writer.PutStringByte(
        std::string("a\xFF"
                    "b"));
    EXPECT_EQ(Written(writer), (Bytes{5, 'a', 0xEF, 0xBF, 0xBD, 'b'}));
}

// With false as the first argument the buffer may not grow. A put that does not fit throws and
// leaves length and capacity as they were.
TEST(NetDataWriter, FixedBufferFailsWhenFullAndLeavesItsPosition) {
    NetDataWriter writer(false, 4);
    writer.Put(std::uint32_t{1});
    EXPECT_THROW(writer.Put(std::uint8_t{1}), std::out_of_range);
    EXPECT_THROW(writer.PutStringByte("a"), std::out_of_range);
    EXPECT_EQ(writer.Length(), 4);
    EXPECT_EQ(writer.Capacity(), 4);
}

// Reset only moves the position back to 0. Index 99 lies beyond the new length but still within
// the buffer, and its old value is still there.
TEST(NetDataWriter, ResetKeepsCapacityAndOldBytes) {
    NetDataWriter writer;
    writer.Put(Bytes(100, 9), 0, 100);
    const int capacity = writer.Capacity();
    writer.Reset();
    EXPECT_EQ(writer.Length(), 0);
    EXPECT_EQ(writer.Capacity(), capacity);
    EXPECT_EQ(writer.Data()[99], 9);
}

// The writer uses the given array as its buffer, so the array must stay alive while the writer
// works in it. The second put needs 2 + 4 = 6 bytes, doubles 4 to 8 and moves to a buffer of the
// writer's own; from then on the array no longer changes.
TEST(NetDataWriter, SetSourceWritesIntoTheCallersArrayUntilItGrows) {
    Bytes target(4, 0);
    NetDataWriter writer;
    writer.SetSource(target);
    writer.Put(std::uint16_t{0x0201});
    EXPECT_EQ(target, (Bytes{1, 2, 0, 0}));
    writer.Put(std::uint32_t{0xFFFFFFFF});
    EXPECT_EQ(writer.Capacity(), 8);
    EXPECT_EQ(target, (Bytes{1, 2, 0, 0})) << "the grown buffer is the writer's own copy";
    EXPECT_EQ(Written(writer), (Bytes{1, 2, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// 2 + 3 ends one past the four bytes, -1 starts before them, and 5 is one too many. For
// PutBytesWithLength the range check must come before the length prefix is written, or Length()
// would be 4 afterwards.
TEST(NetDataWriter, RangeArgumentsOutsideTheArrayFail) {
    NetDataWriter writer;
    const Bytes data(4, 1);
    EXPECT_THROW(writer.Put(data, 2, 3), std::out_of_range);
    EXPECT_THROW(writer.Put(data, -1, 1), std::out_of_range);
    EXPECT_THROW(writer.PutBytesWithLength(data, 0, 5), std::out_of_range);
    EXPECT_EQ(writer.Length(), 0);
}

TEST(FastBitConverter, StoresLittleEndianAtAnIndex) {
    Bytes bytes(6, 0);
    FastBitConverter::GetBytes(bytes, 1, std::uint16_t{0xBBAA});
    // This store overlaps the previous one on purpose: 0xBB at index 2 is overwritten by 0x11,
    // while 0xAA at index 1 stays.
    FastBitConverter::GetBytes(bytes, 2, std::uint32_t{0x44332211});
    EXPECT_EQ(bytes, (Bytes{0, 0xAA, 0x11, 0x22, 0x33, 0x44}));
    // Two bytes at index 5 would need indexes 5 and 6, but the array ends at 5.
    EXPECT_THROW(FastBitConverter::GetBytes(bytes, 5, std::uint16_t{1}), std::out_of_range);
    EXPECT_THROW(FastBitConverter::GetBytes(bytes, -1, std::uint32_t{1}), std::out_of_range);
}

}  // namespace

namespace {

// The source span points into the writer's own buffer. 40 + 40 passes 64 and forces a new buffer,
// so the old one must stay alive until its bytes have been copied.
TEST(NetDataWriter, CopiesItsOwnBytesEvenWhenThatGrowsTheBuffer) {
    NetDataWriter writer;
    writer.Put(Bytes(40, 1), 0, 40);
    writer.Put(writer.Data(), 0, 40);
    EXPECT_EQ(writer.Capacity(), 128);
    EXPECT_EQ(Written(writer), Bytes(80, 1));
    // Grows again while reading from itself: 80 + 4 + 80 = 164 passes 128.
    writer.PutBytesWithLength(writer.Data(), 0, 80);
    EXPECT_EQ(writer.Length(), 164);
    NetDataReader reader(writer.Data());
    // The first 80 bytes carry no length, so they are read past by count to reach the prefix.
    Bytes skip(80);
    reader.GetBytes(skip, 0, 80);
    EXPECT_EQ(reader.GetBytesWithLength(), Bytes(80, 1));
}

// A moved-from writer is promised to be empty and usable again, which is more than the language
// asks of a move.
TEST(NetDataWriter, MovesKeepTheOutputAndLeaveAnEmptyWriter) {
    NetDataWriter writer;
    writer.Put(std::uint32_t{7});
    NetDataWriter moved(std::move(writer));
    EXPECT_EQ(Written(moved), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(writer.Length(), 0);  // NOLINT: checking the moved-from state
    // This put must go to a buffer separate from the one that was moved out, or the check on moved
    // below would see its first byte change.
    writer.Put(std::uint8_t{1});
    EXPECT_EQ(Written(writer), (Bytes{1}));
    EXPECT_EQ(Written(moved), (Bytes{7, 0, 0, 0}));
}

}  // namespace

namespace {

using Tolvar::Serialization::NetDataSpanWriter;

// Comparing capacity as well as bytes means that an array put must end at the same size as
// separate puts. Values are compared with ==, so a NaN would fail the last check, and the sign of
// -0.0f is held only by the byte comparison.
template <class T>
void ExpectArrayIsOnePutPerElement(const std::vector<T>& values) {
    NetDataWriter each;
    for (const T value : values) each.Put(value);
    NetDataWriter array;
    array.PutArray(values);
    EXPECT_EQ(Written(array), Written(each));
    EXPECT_EQ(array.Capacity(), each.Capacity());

    const Bytes bytes = Written(array);
    NetDataReader reader(bytes);
    // No element count is written, so the destination must be sized beforehand; GetArray fills
    // exactly that many elements.
    std::vector<T> back(values.size());
    reader.GetArray(back);
    EXPECT_TRUE(reader.EndOfData());
    EXPECT_EQ(back, values);
}

TEST(NetDataWriter, ArrayPutWritesTheBytesOfOnePutPerElement) {
    ExpectArrayIsOnePutPerElement<std::uint8_t>({0, 1, 0xFF});
    ExpectArrayIsOnePutPerElement<std::int16_t>({-2, 0x1234, INT16_MIN});
    ExpectArrayIsOnePutPerElement<std::uint16_t>({0xFFFF, 1});
    ExpectArrayIsOnePutPerElement<std::int32_t>({-2, 0x12345678, INT32_MIN, INT32_MAX});
    ExpectArrayIsOnePutPerElement<std::uint32_t>({0xDEADBEEF});
    ExpectArrayIsOnePutPerElement<std::int64_t>({-2, INT64_MIN});
    ExpectArrayIsOnePutPerElement<std::uint64_t>({0x0102030405060708});
    ExpectArrayIsOnePutPerElement<float>({1.0f, -0.0f, std::numeric_limits<float>::infinity()});
    ExpectArrayIsOnePutPerElement<double>({1.0, -1e300});
    // 100 ints grow a 64-byte writer to 512, as 100 puts do.
    std::vector<std::int32_t> many(100);
    for (int i = 0; i < 100; ++i) many[static_cast<std::size_t>(i)] = i * 7919;
    ExpectArrayIsOnePutPerElement(many);
    // An empty array must write nothing, not even a count, and must not grow the buffer.
    ExpectArrayIsOnePutPerElement(std::vector<std::int32_t>{});
}

// Two of eight bytes are used. Four shorts would end at 10, so none of them is written; three end
// at exactly 8 and fit.
TEST(NetDataWriter, ArrayPutThatDoesNotFitAFixedBufferWritesNothing) {
    NetDataWriter writer(false, 8);
    writer.Put(std::uint16_t{1});
    EXPECT_THROW(writer.PutArray(std::vector<std::int16_t>{1, 2, 3, 4}), std::out_of_range);
    EXPECT_EQ(writer.Length(), 2);
    writer.PutArray(std::vector<std::int16_t>{3, 4, 5});
    EXPECT_EQ(Written(writer), (Bytes{1, 0, 3, 0, 4, 0, 5, 0}));
}

// The array put has the same aliasing case as the plain one: the span refers to the buffer that
// growing replaces.
TEST(NetDataWriter, ArrayPutOfItsOwnBytesSurvivesGrowing) {
    NetDataWriter writer;
    writer.Put(Bytes(40, 3), 0, 40);
    writer.PutArray(writer.Data().first(40));
    EXPECT_EQ(writer.Capacity(), 128);
    EXPECT_EQ(Written(writer), Bytes(80, 3));
}

// A run of mixed values, through whichever writer `out` is: both must give the same bytes.
template <class Out>
void PutMixed(Out& out) {
    // Text lengths run from 0 to 29, and well-formed, ill-formed and null texts alternate with
    // numbers, so values start at many different alignments. One run writes 1599 bytes.
    for (int i = 0; i < 30; ++i) {
        out.Put(static_cast<std::int32_t>(i * 1000003));
        out.Put(i * 0.25f);
        out.Put(static_cast<std::uint16_t>(i));
        out.Put(i % 3 == 0);
        out.Put(static_cast<std::uint8_t>(i));
        out.Put(static_cast<std::int64_t>(-i));
        out.Put(i * 1.5);
        out.PutStringByte(std::string(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26)));
        out.PutStringByte(i % 5 == 0 ? "h\xC3\xA9" : "a\xFF");
        out.PutStringByte(static_cast<const char*>(nullptr));
        out.PutArray(std::vector<std::int16_t>{static_cast<std::int16_t>(i), -1});
    }
}

TEST(NetDataSpanWriter, WritesAndGrowsExactlyAsTheWriter) {
    // 0 and 1 grow from almost nothing, 64 grows through several doublings, and 4096 holds the
    // whole run without growing.
    for (const int initial : {0, 1, 64, 4096}) {
        NetDataWriter direct(true, initial);
        PutMixed(direct);
        NetDataWriter spanned(true, initial);
        // Leaves a stale byte behind a length of 0. The span writer must start at that length and
        // overwrite the byte.
        spanned.Put(std::uint8_t{0xAA});
        spanned.Reset();
        {
            NetDataSpanWriter out(spanned);
            PutMixed(out);
            EXPECT_EQ(out.Length(), direct.Length()) << initial;
        }
        EXPECT_EQ(Written(spanned), Written(direct)) << initial;
        EXPECT_EQ(spanned.Capacity(), direct.Capacity()) << initial;
        spanned.Put(std::uint8_t{7});
        EXPECT_EQ(spanned.Length(), direct.Length() + 1) << "the writer goes on where the span writer stopped";
    }
}

// Four of six bytes are taken, so each failing put below needs more than the two left. The last
// put fits exactly, which shows that no failure moved the position. For the 256-byte text the
// length error wins over the missing room.
TEST(NetDataSpanWriter, FailedPutKeepsTheEarlierOnesAndWritesNothing) {
    NetDataWriter writer(false, 6);
    {
        NetDataSpanWriter out(writer);
        out.Put(std::uint32_t{0x04030201});
        EXPECT_THROW(out.Put(std::uint32_t{5}), std::out_of_range);
        EXPECT_THROW(out.PutStringByte("abcd"), std::out_of_range);
        EXPECT_THROW(out.PutStringByte(std::string(256, 'a')), StringTooLongException);
        EXPECT_THROW(out.PutArray(std::vector<std::int16_t>{1, 2}), std::out_of_range);
        out.Put(std::uint16_t{0x0605});
    }
    EXPECT_EQ(Written(writer), (Bytes{1, 2, 3, 4, 5, 6}));
    // The exception leaves the inner scope, so the span writer's destructor runs during unwinding
    // and must hand back an unchanged length of 6.
    EXPECT_THROW(
        {
            NetDataSpanWriter out(writer);
            out.Put(std::uint8_t{1});
        },
        std::out_of_range);
    EXPECT_EQ(writer.Length(), 6);
}

TEST(NetDataSpanWriter, WritesIntoTheCallersArrayUntilItGrows) {
    Bytes target(4, 0);
    NetDataWriter writer;
    writer.SetSource(target);
    {
        NetDataSpanWriter out(writer);
        out.Put(std::uint16_t{0x0201});
        // Makes the position visible in the writer while the span writer stays open and can go on
        // writing.
        out.Commit();
        EXPECT_EQ(writer.Length(), 2);
        out.Put(std::uint32_t{0xFFFFFFFF});
    }
    EXPECT_EQ(target, (Bytes{1, 2, 0, 0}));
    EXPECT_EQ(Written(writer), (Bytes{1, 2, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
