#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/identifier/IconId.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/identifier/TestWords.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

using namespace Tolvar::Identifier;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {

class DoubleIdTest : public testing::Test {
protected:
    TestWords::Database database;
    IconIdFactory factory{database};

    static Bytes Put(const IconId& id) {
        NetDataWriter writer;
        DoubleIdExtensions::PutId(writer, id);
        return Bytes(writer.Data().begin(), writer.Data().begin() + writer.Length());
    }
    static IconId Get(const Bytes& bytes) {
        NetDataReader reader(bytes);
        IconId id;
        DoubleIdExtensions::GetId(reader, id);
        EXPECT_TRUE(reader.EndOfData());
        return id;
    }
};

TEST_F(DoubleIdTest, TwoWordsPackIntoTheLayoutAndTheBinaryForm) {
    const IconId id = IconId::Create("Manufacture", "House");
    EXPECT_EQ(id.A, 2u | (3u << 8) | (700u << 16));
    EXPECT_EQ(id.B, 0u);
    EXPECT_EQ(Put(id), (Bytes{0x02, 0x03, 0xBC, 0x02}));
    EXPECT_EQ(id.ToString(), "Manufacture.House");
    EXPECT_EQ(Get(Put(id)), id);
}

TEST_F(DoubleIdTest, EmptyIdIsTwoZeroBytesAndPrintsEmpty) {
    const IconId empty{};
    EXPECT_EQ(Put(empty), (Bytes{0, 0}));
    EXPECT_EQ(empty.ToString(), "[Empty]");
    EXPECT_EQ(Get(Bytes{0, 0}), empty);
}

TEST_F(DoubleIdTest, EightPartsTakeSixteenBytesWithPartsFourToSevenFromB) {
    const std::vector<std::string> words{"A", "B", "C", "House", "Item", "w10", "w500", "w799"};
    const IconId id = factory.Create(words);
    EXPECT_EQ(id.B, 4u | (10ull << 16) | (500ull << 32) | (799ull << 48));
    const Bytes bytes = Put(id);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[8], 4) << "part 4, the first from B";
    EXPECT_EQ(bytes[14], 799 & 0xFF);
    EXPECT_EQ(bytes[15], 799 >> 8);
    EXPECT_EQ(Get(bytes), id);
    EXPECT_EQ(id.ToString(), "A.B.C.House.Item.w10.w500.w799");
}

TEST_F(DoubleIdTest, BinarySizeGrowsTwoBytesPerPart) {
    for (int n = 1; n <= 8; ++n) {
        const std::vector<std::string> words(static_cast<std::size_t>(n), "B");
        EXPECT_EQ(Put(factory.Create(words, n)).size(), static_cast<std::size_t>(n == 1 ? 2 : 2 + 2 * (n - 1)));
    }
}

TEST_F(DoubleIdTest, StoredIdsOutsideTheLayoutAreRejected) {
    for (const Bytes& bytes : {Bytes{9, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, Bytes{2, 1, 0x00, 0x80},
                               Bytes{0, 5}, Bytes{3, 1, 0}}) {
        NetDataReader reader(bytes);
        std::uint64_t a = 0, b = 0;
        EXPECT_ANY_THROW(DoubleIdExtensions::GetId(reader, a, b));
    }
    // Only the low four bits of the count byte are kept.
    EXPECT_EQ(Get(Bytes{0x12, 3, 0xBC, 0x02}), IconId::Create("Manufacture", "House"));
}

TEST_F(DoubleIdTest, PrefixTest) {
    const IconId abc = IconId::Create("A", "B", "C");
    const IconId ab = IconId::Create("A", "B");
    EXPECT_TRUE(abc.Contains(ab));
    EXPECT_FALSE(ab.Contains(abc));
    EXPECT_FALSE(ab.Contains(IconId::Create("A", "C")));
    EXPECT_TRUE(abc.Contains(abc));

    const IconId six = factory.Create("A", "B", "C", "House", "Item", "w9");
    EXPECT_TRUE(six.Contains(factory.Create("A", "B", "C", "House", "Item")));
    EXPECT_FALSE(six.Contains(factory.Create("A", "B", "C", "House", "w8")));
    EXPECT_TRUE(six.Contains(IconId{})) << "an id without parts is a prefix of every id";
}

TEST_F(DoubleIdTest, FourPartFormCarriesTwoNumbers) {
    const IconId id = factory.Create("A", "House", 7, 255);
    EXPECT_EQ(DoubleIdExtensions::GetLength(id), 4);
    std::array<int, 8> parts{};
    ASSERT_EQ(DoubleIdExtensions::ToArray(parts, id), 4);
    EXPECT_EQ(parts[1], 700);
    EXPECT_EQ(parts[2], 7);
    EXPECT_EQ(parts[3], 255);
}

TEST_F(DoubleIdTest, AppendingAWordAddsALastPart) {
    const IconId id = factory.Create(IconId::Create("A"), "Fresh");
    EXPECT_EQ(id.ToString(), "A.Fresh");
    EXPECT_EQ(factory.List().back(), "Fresh");
    EXPECT_EQ(factory.Create(id.A, id.B, "B").ToString(), "A.Fresh.B");
    EXPECT_THROW(factory.Create(IconId{}, "B"), std::out_of_range);
    const std::vector<std::string> eight(8, "B");
    EXPECT_THROW(factory.Create(factory.Create(eight), "B"), std::out_of_range);
}

TEST_F(DoubleIdTest, BuildingFailuresCarryTheFixedMessages) {
    const std::vector<std::string> nine(9, "A");
    const std::vector<std::string> three(3, "A");
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const IdentifierException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { factory.Create(nine); }), "Array exceeds size 9 of Tolvar.Identifier.IconId 8!");
    EXPECT_EQ(message([&] { factory.Create(three, 9); }), "Array exceeds size 3 of Tolvar.Identifier.IconId 8!");
    EXPECT_EQ(message([&] { factory.Create(three, -1); }), "Array exceeds size 3 of Tolvar.Identifier.IconId 8!");
    EXPECT_EQ(message([&] { factory.Create(three, 0); }), "Array are empty!");
    EXPECT_EQ(message([&] { factory.Shrink(IconId::Create("A", "B"), 0); }), "Array are empty!");
    EXPECT_EQ(message([&] { IconIdFactory second; }),
              "Only one example of ADIFactory of type Tolvar.Identifier.IconIdFactory can exists!");
}

TEST_F(DoubleIdTest, WordNumbersOutsideThePartFieldsAreRejected) {
    EXPECT_THROW(IconId::Create("House"), std::out_of_range) << "part 0 holds numbers below 256";
    EXPECT_NO_THROW(IconId::Create("A", "House"));
    EXPECT_THROW(IconId::Create("w256", "A"), std::out_of_range);
    EXPECT_NO_THROW(IconId::Create("w255", "A"));
}

TEST(DoubleIdWordList, HoldsAtMost32768Words) {
    std::vector<std::string> words;
    for (int i = 0; i < 32768; ++i) words.push_back("w" + std::to_string(i));
    struct Many final : IIdDatabase {
        std::vector<std::string> words;
        const std::vector<std::string>& IdParts() const override { return words; }
    } database;
    database.words = words;
    IconIdFactory factory(database);
    EXPECT_EQ(factory.Create("w0", "w32767").ToString(), "w0.w32767");
    EXPECT_THROW(factory.Add("one too many"), std::out_of_range);
}

TEST_F(DoubleIdTest, ShrinkKeepsTheFirstParts) {
    const IconId id = IconId::Create("A", "B", "C");
    EXPECT_EQ(factory.Shrink(id, 2), IconId::Create("A", "B"));
    EXPECT_EQ(factory.Shrink(id, 3), id);
}

TEST_F(DoubleIdTest, CreateFromNumbersGoesThroughTheWords) {
    const std::array<int, 3> numbers{0, 700, 2};
    EXPECT_EQ(factory.Create(numbers, 2).ToString(), "A.House");
    const std::vector<std::string> other{"Fresh", "A"};
    const std::array<int, 2> otherNumbers{1, 0};
    const IconId id = factory.Create(otherNumbers, 2, other);
    EXPECT_EQ(id.ToString(), "A.Fresh");
    const std::array<int, 1> outside{5000};
    EXPECT_THROW(factory.Create(outside, 1), std::out_of_range);
}

TEST_F(DoubleIdTest, TextOfAWordOutsideTheListFails) {
    IconId id{};
    DoubleIdExtensions::SetLength(id.A, 2);
    DoubleIdExtensions::SetPart(id.A, id.B, 1, 30000);
    EXPECT_THROW(id.ToString(), std::out_of_range);
}

TEST_F(DoubleIdTest, AddFindsTheFirstEqualWordOrAppends) {
    EXPECT_EQ(factory.Add("House"), 700);
    const auto size = factory.List().size();
    EXPECT_EQ(factory.Add("house"), static_cast<std::int16_t>(size)) << "comparison is case-sensitive";
    EXPECT_EQ(factory.Add("house"), static_cast<std::int16_t>(size));
    EXPECT_EQ(factory.UnsafeGet(700), "House");
    EXPECT_THROW(factory.UnsafeGet(-1), std::out_of_range);
}

TEST_F(DoubleIdTest, EqualityAndHashUseBothWords) {
    const IconId a = IconId::Create("A", "B", "C", "Item", "House");
    IconId b = a;
    EXPECT_EQ(a, b);
    b.B ^= 1;
    EXPECT_NE(a, b);
    std::unordered_set<IconId> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(DoubleIdTest, GetStringsListsTheWords) {
    std::array<std::string, 8> words;
    int length = 0;
    DoubleIdExtensions::GetStrings(IconId::Create("Manufacture", "House"), words, length);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(words[0], "Manufacture");
    EXPECT_EQ(words[1], "House");
}

TEST_F(DoubleIdTest, FactoryCopiesTheDatabaseListAndClearsItsInstanceWhenGone) {
    EXPECT_EQ(factory.List().size(), database.IdParts().size());
    EXPECT_EQ(factory.ListStartSize(), 800);
    EXPECT_EQ(IconIdFactory::Instance(), &factory);
    {
        TestWords::Database other;
        ItemIdFactory items(other);
        EXPECT_EQ(ItemIdFactory::Instance(), &items);
    }
    EXPECT_EQ(ItemIdFactory::Instance(), nullptr);
    EXPECT_THROW(ItemId::Create("A"), std::logic_error);
}

TEST_F(DoubleIdTest, VirtualCreateAndDeconstructCopyTheWords) {
    const IconId id = factory.Create(5u, 6u);
    std::uint64_t a = 0, b = 0;
    factory.Deconstruct(id, a, b);
    EXPECT_EQ(a, 5u);
    EXPECT_EQ(b, 6u);
}

}  // namespace
