/*
 * Tests the storage beneath the voxel world: packed light in a voxel, a chunk's limited palette,
 * the mapping between positions and indices, and two maps keyed by int3. PseudoInt3Dictionary
 * finds values by x and z while its keys stay exact, and it reuses freed slots. Because its
 * answers depend on slot order and on earlier lookups, a plain scanning model runs beside it
 * through random operations and must agree. Int3Dictionary is the contrast, with lookups that use
 * all three components.
 */
#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/PseudoInt3Dictionary.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/tools/Int3Dictionary.hpp"

using namespace VoxelsTest;

TEST(Voxel, LightNibblesAreIndependent) {
    Voxel voxel;
    voxel.Skylight(0x1A);
    voxel.Torchlight(7);
    EXPECT_EQ(voxel.Skylight(), 0x0A);
    EXPECT_EQ(voxel.Torchlight(), 7);
    // Luminosity is the brighter of the two lights: 10 against 7 gives 10, and once the skylight
    // falls to 2 the torch's 7 wins.
    EXPECT_EQ(voxel.Luminosity(), 0x0A);
    voxel.Skylight(2);
    EXPECT_EQ(voxel.Torchlight(), 7);
    EXPECT_EQ(voxel.Luminosity(), 7);
    // Torchlight sits in the high four bits and skylight in the low four, so 7 and 2 pack to 0x72.
    // The 0x1A written first was cut to 0x0A, or its upper bit would have spilled into the
    // torchlight.
    EXPECT_EQ(voxel._Luminosity, 0x72);
}

class ChunkTest : public ::testing::Test {
protected:
    // 300 plain blocks, so one chunk can be pushed past its palette limit.
    static std::vector<Block> ManyBlocks() {
        std::vector<Block> blocks;
        for (int i = 0; i < 300; ++i) blocks.push_back(MakeBlock("B" + std::to_string(i), EBlockMesh::Block));
        return blocks;
    }
    // Must stay above chunk: the chunk is built with a pointer to an entry of this palette, so the
    // palette has to be constructed first and outlive it.
    Pallete pallete{MakeDatabase(), ManyBlocks()};
    Chunk chunk{int3{2, 0, 3}, 4096, &pallete.Blocks()[0], 0};
};

TEST_F(ChunkTest, NewChunkIsEmptyAndIndexOfNeverMatchesEntryZero) {
    EXPECT_EQ(chunk.PalleteLength, 1);
    EXPECT_TRUE(chunk.IsEmpty());
    EXPECT_EQ(chunk.Blocks.size(), 4096u);
    // 0 is the answer for "not in the palette", which is why entry 0, the empty one, can never be
    // reported as a match.
    EXPECT_EQ(chunk.IndexOf(1, 0), 0);
    const BlockCache* entry = nullptr;
    EXPECT_TRUE(chunk.TryGet(0, entry));
    // Entries at or beyond PalleteLength are out of reach, and a new chunk has a length of 1.
    EXPECT_FALSE(chunk.TryGet(1, entry));
}

TEST_F(ChunkTest, AddingTheSameVariantTwiceReusesItsIndex) {
    const BlockCache& b = pallete.GetBlock("B5", 0);
    const uint8_t first = chunk.TryAddBlockToPallete(b);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(chunk.TryAddBlockToPallete(b), first);
    EXPECT_EQ(chunk.IndexOf(b.Id.Value, 0), first);
    EXPECT_EQ(chunk.PalleteLength, 2);
}

TEST_F(ChunkTest, PaletteRefusesTheTwoHundredFiftyFifthVariantAndKeepsItsEntries) {
    // Entry 0 is taken, so block i lands at index i + 1. 254 blocks fill indices 1 to 254 and
    // bring the length to 255.
    for (int i = 0; i < 254; ++i) EXPECT_EQ(chunk.AddBlockToPallete(pallete.Blocks()[static_cast<size_t>(i)]), i + 1);
    EXPECT_EQ(chunk.PalleteLength, 255);
    EXPECT_THROW(chunk.AddBlockToPallete(pallete.Blocks()[254]), ChunkPalleteFullError);
    // TryAddBlockToPallete throws as well when the variant is new and the palette is full; its
    // name does not promise a quiet failure.
    EXPECT_THROW(chunk.TryAddBlockToPallete(pallete.Blocks()[299]), ChunkPalleteFullError);
    EXPECT_EQ(chunk.PalleteLength, 255);
    EXPECT_EQ(chunk.GetBlock(254), &pallete.Blocks()[253]);
    EXPECT_EQ(chunk.Pallete[255], nullptr);
    // A variant already present is still found.
    EXPECT_EQ(chunk.TryAddBlockToPallete(pallete.Blocks()[10]), 11);
}

TEST_F(ChunkTest, ReleaseHidesEntriesAndClearsVoxels) {
    chunk.AddBlockToPallete(pallete.Blocks()[0]);
    chunk.Blocks[5].Id = 1;
    chunk.UpOffset = 4;
    EXPECT_FALSE(chunk.IsEmpty());
    // Release sets the position to zero, empties the voxels and cuts the palette to its first
    // entry, but UpOffset keeps its value, so a reused chunk carries the old height until someone
    // sets it.
    chunk.Release();
    const BlockCache* entry = nullptr;
    EXPECT_FALSE(chunk.TryGet(1, entry));
    EXPECT_EQ(chunk.Pallete[1], &pallete.Blocks()[0]);  // kept, unreachable
    EXPECT_EQ(chunk.Position, (int3{0, 0, 0}));
    EXPECT_EQ(chunk.UpOffset, 4);
    EXPECT_TRUE(chunk.IsEmpty());
    chunk.AddBlockToPallete(pallete.Blocks()[1]);
    // Unlike Release, ClearPallete also wipes the pointers behind the first entry.
    chunk.ClearPallete();
    EXPECT_EQ(chunk.PalleteLength, 1);
    EXPECT_EQ(chunk.Pallete[1], nullptr);
}

TEST(VoxelIndexCalculator, IndexAndPositionRoundTrip) {
    VoxelIndexCalculator index(int3{16, 16, 16});
    // One step in z moves the index by 1, in y by 16 and in x by 16 * 16 = 256, so (1, 2, 3) gives
    // 256 + 32 + 3 = 291.
    EXPECT_EQ(index.GetIndexFromPosition(1, 2, 3), 3 + 256 + 32);
    EXPECT_EQ(index.GetIndexFromPosition(int3{15, 15, 15}), 4095);
    EXPECT_EQ(index.GetPositionFromIndex(4095), (int4{15, 15, 15, 4095}));
    EXPECT_EQ(index.ToString(), "VIC[16,16,16]");
    // Three different sizes, 3 * 5 * 7 = 105 cells, so a stride taken from the wrong axis breaks
    // the round trip; with equal sizes it would go unnoticed.
    VoxelIndexCalculator odd(int3{3, 5, 7});
    EXPECT_EQ(odd.Volume, 105);
    for (int i = 0; i < odd.Volume; ++i) {
        const int4 p = odd.GetPositionFromIndex(i);
        EXPECT_EQ(odd.GetIndexFromPosition(p.x, p.y, p.z), i);
    }
    EXPECT_THROW(VoxelIndexCalculator(int3{0, 16, 16}), ArgumentOutOfRangeError);
    EXPECT_THROW(VoxelIndexCalculator(int3{16, 256, 16}), ArgumentOutOfRangeError);
}

TEST(PseudoInt3Dictionary, LookupByColumnButKeysAreExact) {
    PseudoInt3Dictionary<int> map(128);
    map.Set(int3{3, 0, 5}, 42);
    // Reading ignores y and finds the value stored at y = 0, whereas ContainsKey on the next line
    // wants the exact key.
    EXPECT_EQ((map[int3{3, 7, 5}]), 42);
    EXPECT_FALSE(map.ContainsKey(int3{3, 7, 5}));
    EXPECT_TRUE(map.ContainsKey(int3{3, 0, 5}));
    int value = -1;
    EXPECT_FALSE(map.TryGetValue(int3{4, 0, 5}, value));
    // A failed lookup overwrites the caller's value with the default instead of leaving the -1.
    EXPECT_EQ(value, 0);
    try {
        (void)map[int3{9, 1, 9}];
        FAIL();
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Not found index with 'int3(9, 1, 9)'!");
    }
}

TEST(PseudoInt3Dictionary, EmptyCacheMatchesNothing) {
    PseudoInt3Dictionary<int> map(128);
    int value = 0;
    EXPECT_FALSE(map.TryGetValue(int3{-1, 0, -1}, value));
    map.Set(int3{-1, 0, -1}, 1);
    EXPECT_TRUE(map.TryGetValue(int3{-1, 0, -1}, value));
    // The successful lookup just before may have been remembered, so removal has to forget it too;
    // otherwise the next lookup would still find the column. Clear is tried the same way below.
    map.Remove(int3{-1, 0, -1});
    EXPECT_FALSE(map.TryGetValue(int3{-1, 0, -1}, value));
    map.Set(int3{-1, 0, -1}, 1);
    EXPECT_TRUE(map.TryGetValue(int3{-1, 0, -1}, value));
    map.Clear();
    EXPECT_FALSE(map.TryGetValue(int3{-1, 0, -1}, value));
    EXPECT_FALSE(map.TryGetValue(int3{-1000, 0, -1000}, value));
}

TEST(PseudoInt3Dictionary, HolesAreRefilledAndLastIndexShrinks) {
    PseudoInt3Dictionary<int> map(8);
    for (int i = 0; i < 4; ++i) map.Set(int3{i, 0, 0}, i + 10);
    map.Remove(int3{1, 0, 0});
    map.Remove(int3{2, 0, 0});
    // Slots 1 and 2 are now holes, but slot 3 is still used, so the end stays at 4.
    EXPECT_EQ(map.LastIndex(), 4);
    map.Remove(int3{3, 0, 0});
    EXPECT_EQ(map.LastIndex(), 1);  // past both holes below the removed top slot
    map.Set(int3{7, 0, 0}, 70);
    map.Set(int3{8, 0, 0}, 80);
    // Key 7 had taken slot 1 and key 8 slot 2. Removing 7 opens slot 1 again for key 9, which is
    // why the iteration, going by slot, gives 0, 9, 8 and not the order of insertion.
    map.Remove(int3{7, 0, 0});
    map.Set(int3{9, 0, 0}, 90);  // takes the hole in slot 1, not the end
    std::vector<std::pair<int, int>> seen;
    for (auto [key, value] : map) seen.push_back({key.x, value});
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 10}, {9, 90}, {8, 80}}));
    auto e = map.GetEnumerator();
    int steps = 0;
    while (e.MoveNext()) ++steps;
    EXPECT_EQ(steps, 3);
    e.Reset();
    // The enumerator starts before the first entry, also after Reset, so MoveNext has to come
    // before Current.
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current().first.x, 0);
}

TEST(PseudoInt3Dictionary, FullMapUpdatesExistingKeysAndRefusesNewOnes) {
    PseudoInt3Dictionary<int> map(128);
    for (int i = 0; i < 128; ++i) map.Set(int3{i, 0, -i}, i);
    // Overwriting a key needs no free slot, so it has to work on a full map; just a new key is
    // refused.
    map.Set(int3{5, 0, -5}, 500);
    EXPECT_EQ((map[int3{5, 0, -5}]), 500);
    EXPECT_THROW(map.Set(int3{200, 0, 0}, 1), IndexOutOfRangeError);
    EXPECT_FALSE(map.ContainsKey(int3{200, 0, 0}));
    // This key marks empty slots, so storing it would make a used slot look free.
    EXPECT_THROW(map.Set(PseudoInt3Dictionary<int>::FreeKey, 1), ArgumentOutOfRangeError);
}

namespace {

// The chunk map as a plain scan over its slots: what the column index must answer in every case.
struct ScanMap {
    static constexpr int3 Free = PseudoInt3Dictionary<int>::FreeKey;
    // Values takes its size from Keys, which works because Keys is declared first.
    explicit ScanMap(int capacity) : Keys(static_cast<size_t>(capacity), Free), Values(Keys.size()) {}

    // Goes from the highest slot down, so among keys sharing a column the one in the highest slot
    // wins, whatever its y. The slot found is remembered and answers later lookups of that column,
    // even after Set has put another key of the column higher up. The value is read afresh from
    // the slot, so an overwritten value is seen.
    bool TryGetValue(int3 c, int& value) {
        if (Cache && Cache->x == c.x && Cache->z == c.z) {
            value = Values[static_cast<size_t>(Cache->y)];
            return true;
        }
        for (int slot = Last - 1; slot >= 0; --slot) {
            const int3 key = Keys[static_cast<size_t>(slot)];
            if (key.x == c.x && key.z == c.z && key != Free) {
                Cache = int3{c.x, slot, c.z};
                value = Values[static_cast<size_t>(slot)];
                return true;
            }
        }
        value = 0;
        return false;
    }
    bool ContainsKey(int3 c) const {
        for (int slot = 0; slot < Last; ++slot)
            if (Keys[static_cast<size_t>(slot)] == c && c != Free) return true;
        return false;
    }
    // Looks at one slot past Last, where a new key goes if there is no hole. It must not stop at
    // the first hole: with a, hole, b stored, setting b has to reach slot 2, or b would be stored
    // twice. Returns false when the key is new and no slot is free.
    bool Set(int3 c, int value) {
        int firstFree = -1;
        for (int slot = 0; slot <= Last && slot < static_cast<int>(Keys.size()); ++slot) {
            if (Keys[static_cast<size_t>(slot)] == c) {
                Values[static_cast<size_t>(slot)] = value;
                return true;
            }
            if (Keys[static_cast<size_t>(slot)] == Free && firstFree < 0) firstFree = slot;
        }
        if (firstFree < 0) return false;
        Keys[static_cast<size_t>(firstFree)] = c;
        Values[static_cast<size_t>(firstFree)] = value;
        Last = std::max(Last, firstFree + 1);
        return true;
    }
    // Forgets the remembered column even when the key is not found. A key in the middle leaves a
    // hole and Last stays; removing the top one moves Last down past any holes below it.
    void Remove(int3 c) {
        Cache.reset();
        for (int slot = 0; slot < Last; ++slot) {
            if (Keys[static_cast<size_t>(slot)] != c) continue;
            Keys[static_cast<size_t>(slot)] = Free;
            Values[static_cast<size_t>(slot)] = 0;
            if (slot + 1 == Last)
                while (Last > 0 && Keys[static_cast<size_t>(Last - 1)] == Free) --Last;
            return;
        }
    }
    std::vector<int3> Keys;
    std::vector<int> Values;
    int Last = 0;
    // Holds x, slot, z: the middle component is the index of the slot and not a height.
    std::optional<int3> Cache;
};

}  // namespace

// Random operations on a crowded grid: several keys share a column (different y), columns collide in the
// index, removals hit the column's top slot and middle slots; every answer must equal the plain scan.
TEST(PseudoInt3Dictionary, ColumnIndexAnswersAsTheSlotScan) {
    // The generator draws from 7 * 3 * 7 = 147 keys, more than any of these capacities. At 1 and 8
    // the map is soon full, so refusals are exercised too.
    for (const int capacity : {1, 8, 128}) {
        PseudoInt3Dictionary<int> map(capacity);
        ScanMap scan(capacity);
        // Seeded by the capacity, so a failing step number can be reached again by running the
        // test once more.
        std::mt19937 random(static_cast<unsigned>(capacity));
        auto coordinate = [&] {
            return int3{static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 3),
                        static_cast<int>(random() % 7) - 3};
        };
        for (int step = 0; step < 20000; ++step) {
            const int3 c = coordinate();
            // Of ten draws, four set, two remove and three look up. The last clears, but just on
            // multiples of 997, which are 21 of the 20000 steps, so the map has time to fill up
            // between clears.
            const unsigned op = random() % 10;
            if (op < 4) {
                // The model goes first because its answer decides whether the map must accept the
                // key or throw.
                const bool stored = scan.Set(c, step);
                if (stored)
                    map.Set(c, step);
                else
                    EXPECT_THROW(map.Set(c, step), IndexOutOfRangeError);
            } else if (op < 6) {
                map.Remove(c);
                scan.Remove(c);
            } else if (op < 9) {
                int expected = -1, actual = -1;
                ASSERT_EQ(map.TryGetValue(c, actual), scan.TryGetValue(c, expected)) << "step " << step;
                ASSERT_EQ(actual, expected) << "step " << step;
            } else if (step % 997 == 0) {
                map.Clear();
                scan = ScanMap(capacity);
            }
            ASSERT_EQ(map.ContainsKey(c), scan.ContainsKey(c)) << "step " << step;
            ASSERT_EQ(map.LastIndex(), scan.Last) << "step " << step;
        }
        std::vector<std::pair<int3, int>> seen;
        for (auto [key, value] : map) seen.push_back({key, value});
        std::vector<std::pair<int3, int>> expected;
        // Collected in slot order, so the comparison also checks the order in which the map
        // iterates.
        for (size_t slot = 0; slot < scan.Keys.size(); ++slot)
            if (scan.Keys[slot] != ScanMap::Free) expected.push_back({scan.Keys[slot], scan.Values[slot]});
        EXPECT_EQ(seen, expected);
    }
}

TEST(Int3Dictionary, KeysCompareOnAllThreeComponents) {
    Int3Dictionary<std::string> map(4);
    map.Set(int3{-1, 5, -1}, "a");
    map.Set(int3{1, 2, 3}, "b");
    // Differs from the key before it in y alone. Both must be kept and found separately, unlike in
    // PseudoInt3Dictionary, where a lookup would treat them as one column.
    map.Set(int3{1, 4, 3}, "c");
    EXPECT_EQ((map[int3{-1, 5, -1}]), "a");
    std::string value;
    EXPECT_TRUE(map.TryGetValue(int3{1, 2, 3}, value));
    EXPECT_EQ(value, "b");
    EXPECT_EQ((map[int3{1, 4, 3}]), "c");
    map.Set(int3{1, 2, 3}, "d");
    EXPECT_EQ(map.Count(), 3u);
    map.Remove(int3{1, 2, 3});
    EXPECT_FALSE(map.TryGetValue(int3{1, 2, 3}, value));
    // The miss resets the output to an empty string, so the "b" read earlier does not linger.
    EXPECT_EQ(value, "");
    EXPECT_THROW((map[int3{1, 2, 3}]), KeyNotFoundError);
    map.Clear();
    EXPECT_FALSE(map.ContainsKey(int3{-1, 5, -1}));
}
