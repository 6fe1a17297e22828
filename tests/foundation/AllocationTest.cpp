// Hot paths allocate nothing once warm: text building, writer reuse, reads, pooled lists.
// Counts every operator new of the process; skipped under AddressSanitizer, which owns operator new.

#include <gtest/gtest.h>

#include "foundation/database/APooledList.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "foundation/text/StringFast.hpp"
#include "support/CountingAllocator.hpp"

namespace {

TEST(WarmAllocations, WarmAppendsAndCharArraysAllocateNothing) {
#if !VV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
    Tolvar::Text::StringFast builder(64);
    // The measured frames repeat the warm-up frames exactly, so no text length turns up for the
    // first time while counting. Clear comes first because the builder is shared by all calls.
    const auto frame = [&](int i) {
        builder.Clear();
        builder.Append("Gold: ").Append(i % 1000).A(' ').Append(i * 0.37f, 2).A(' ').Price(i * 1234.5);
        int length = 0;
        return builder.ToCharArrayAndClear(length).size();
    };
    // Four rounds fill all four cached arrays of every length.
    for (int round = 0; round < Tolvar::Text::StringFast::CacheDepth; ++round)
        for (int i = 0; i < 2000; ++i) frame(i);
    // The counter covers the whole process, so only the difference from this point matters. Taken
    // any earlier, it would include the growth of the builder and its arrays.
    const long before = TestSupport::Allocations.load();
    std::size_t total = 0;
    for (int i = 0; i < 2000; ++i) total += frame(i);
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
    // Without this, a builder that returned only empty arrays would pass too.
    EXPECT_GT(total, 0u);
#endif
}

TEST(WarmAllocations, ReusedWriterAndReaderAllocateNothing) {
#if !VV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
    Tolvar::Serialization::NetDataWriter writer;
    Tolvar::Serialization::NetDataReader reader;
    // Both passes write the same amount after Reset, so the space grown in the first pass is
    // enough for the second.
    const auto save = [&] {
        writer.Reset();
        for (int i = 0; i < 100; ++i) {
            writer.Put(i);
            writer.Put(i * 0.5f);
            writer.PutStringByte("Resource.Wood");
        }
        reader.SetSource(writer.Data(), 0, writer.Length());
        long sum = 0;
        for (int i = 0; i < 100; ++i) {
            // Reads must follow the order of the writes: int, float, one count byte, then the 13
            // characters of "Resource.Wood".
            sum += reader.GetInt();
            sum += static_cast<long>(reader.GetFloat());
            sum += reader.GetByte();  // the text's count
            reader.GetBytes(std::span<std::uint8_t>(), 0, 0);
            for (int k = 0; k < 13; ++k) sum += reader.GetByte();
        }
        return sum;
    };
    save();
    const long before = TestSupport::Allocations.load();
    // The measured pass runs inside the assertion, between the two counter reads. Its ints alone
    // add 0 + 1 + ... + 99 = 4950, so the sum has to be positive.
    EXPECT_GT(save(), 0);
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
#endif
}

TEST(WarmAllocations, PooledListsAllocateNothingOnceThePoolHoldsEnough) {
#if !VV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
    using Pool = Tolvar::Database::APooledList<int>;
    const auto query = [] {
        Pool& a = Pool::Spawn();
        Pool& b = Pool::Spawn();
        // One list grows to 50 items and the other holds one. If the pool hands them out in
        // swapped order next time, the small one grows then, so a single warm-up round might not
        // be enough.
        for (int i = 0; i < 50; ++i) a.List().push_back(i);
        b.List().push_back(1);
        a.Dispose();
        b.Dispose();
    };
    for (int i = 0; i < 3; ++i) query();  // two lists, each grown once
    const long before = TestSupport::Allocations.load();
    for (int i = 0; i < 100; ++i) query();
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
#endif
}

}  // namespace
