// Every getter, driven over random buffers, offsets and data sizes: a read either succeeds within the
// data or throws the reader's error; nothing reads out of bounds (run under the asan preset).

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/identifier/IdentifierException.hpp"
#include "foundation/serialization/NetDataReader.hpp"

using Tolvar::Identifier::DoubleIdExtensions;
using Tolvar::Identifier::IdentifierException;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataReaderException;

namespace {

// Reads one value with getter `which`; returns how many bytes the read may have consumed at most.
void ReadOne(NetDataReader& reader, int which, std::vector<std::uint8_t>& scratch, std::string& text) {
    // The caller draws numbers from 0 to 18, and 18 falls to default, so a new case also needs a
    // larger modulus there. Most results are dropped, because what counts is whether the call
    // returns or throws.
    switch (which) {
        case 0:
            reader.GetByte();
            break;
        case 1:
            reader.GetBool();
            break;
        case 2:
            reader.GetShort();
            break;
        case 3:
            reader.GetUShort();
            break;
        case 4:
            reader.GetInt();
            break;
        case 5:
            reader.GetUInt();
            break;
        case 6:
            reader.GetLong();
            break;
        case 7:
            reader.GetULong();
            break;
        case 8:
            reader.GetFloat();
            break;
        case 9:
            reader.GetDouble();
            break;
        case 10: {
            // The 4-byte length prefix is part of the available bytes, so a block can hold at most
            // what is left after it. A prefix that claims more has to throw.
            const int before = reader.AvailableBytes();
            const auto block = reader.GetBytesWithLength();
            EXPECT_LE(static_cast<int>(block.size()), before - 4);
            break;
        }
        case 11:
            reader.GetStringByte();
            break;
        case 12:
            reader.GetStringUntilZero();
            break;
        case 13:
            reader.GetBytes(scratch, 0, static_cast<int>(scratch.size() / 2));
            break;
        case 14:
            // The string is shared by all rounds, so this overload often meets the text of an
            // earlier read.
            reader.GetStringByte(text);
            break;
        case 15: {
            std::int32_t values[3];
            reader.GetArray(std::span<std::int32_t>(values));
            break;
        }
        case 16: {
            std::vector<double> values(2);
            reader.GetArray(values);
            break;
        }
        case 17:
            reader.GetFields<std::int32_t, float, std::uint16_t, bool>();
            break;
        default: {
            // This read can also throw IdentifierException, which is why the loop below has a
            // second catch.
            std::uint64_t a = 0, b = 0;
            DoubleIdExtensions::GetId(reader, a, b);
            EXPECT_LE(DoubleIdExtensions::GetLength(a), 8);
            break;
        }
    }
}

TEST(RandomInput, EveryGetterFailsCleanlyOnRandomBytes) {
    // The seed is fixed and the standard defines this generator's sequence, so a failing round can
    // be repeated.
    std::mt19937 random(20261227);
    std::vector<std::uint8_t> scratch(16);
    std::string text;
    int reads = 0, failures = 0;
    for (int round = 0; round < 20000; ++round) {
        // Exact-size heap buffers, so a read one byte past the end is caught by the sanitizer.
        const std::size_t size = random() % 40;
        std::vector<std::uint8_t> data(size);
        for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
        // Lengths near the edges: small, negative and huge block and text counts.
        if (size >= 4 && random() % 4 == 0) data[random() % (size - 3)] = 0xFF;

        NetDataReader reader;
        // Runs from -1 to size, and the next value from -1 to size + 1. For 10 bytes that is -1 to
        // 10 and -1 to 11, so negative, exact and too large arguments all turn up.
        const int offset = static_cast<int>(random() % (size + 2)) - 1;
        const int maxSize = static_cast<int>(random() % (size + 3)) - 1;
        // These calls stand outside the try block, so SetSource must take even a bad range without
        // throwing; the error may only come from a later getter.
        switch (random() % 3) {
            case 0:
                reader.SetSource(data);
                break;
            case 1:
                reader.SetSource(data, offset);
                break;
            default:
                reader.SetSource(data, offset, maxSize);
                break;
        }
        // The same reader goes on after a failure, so a getter that throws must leave it fit for
        // the next call.
        for (int step = 0; step < 8; ++step) {
            const int before = reader.Position();
            try {
                ReadOne(reader, static_cast<int>(random() % 19), scratch, text);
                ++reads;
                // Leaves room for a position one beyond the data; only a larger overshoot fails
                // here.
                EXPECT_LE(reader.Position(), static_cast<int>(size) + 1);
            } catch (const NetDataReaderException&) {
                ++failures;
                // A failed read may have moved forward, for instance past a prefix, but must not
                // move back. Nothing is claimed about the position after an IdentifierException.
                EXPECT_GE(reader.Position(), before);
            } catch (const IdentifierException&) {
                ++failures;
            }
        }
    }
    // Each of the 160000 steps counts as a read or a failure. Requiring over 1000 of both keeps
    // the test from passing when nearly all inputs end the same way.
    EXPECT_GT(reads, 1000);
    EXPECT_GT(failures, 1000);
}

}  // namespace
