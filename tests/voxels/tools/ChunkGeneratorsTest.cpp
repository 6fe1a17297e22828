// The procedural chunk generators: column heights from seeded noise, the same chunks for the same seed,
// the noise type's change rebuilding the noise, the box and single-block generators, noise layers.
#include <gtest/gtest.h>

#include "../VoxelTestSupport.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "voxels/tools/ChunkGenerators.hpp"

using namespace VoxelsTest;

namespace {

// Noise of one value everywhere.
struct Flat final : INoiseLayer {
    float Value;
    explicit Flat(float value) : Value(value) {}
    float GetNoise(float, float) const override { return Value; }
};

// Returns one more than the highest filled y, or 0 for an empty column. Gaps do not count against
// it: cells at y = 0 and y = 4 give 5. A position in a chunk that was not generated also gives 0.
int ColumnHeight(VoxelWorld& world, int x, int z) {
    int height = 0;
    for (int y = 0; y < 16; ++y) {
        uint8_t id = 0, variant = 0;
        if (world.TryGetVoxelBlock({x, y, z}, id, variant)) height = y + 1;
    }
    return height;
}

}  // namespace

TEST(ChunkGeneratorTest, TheSameSeedFillsTheSameChunksAndColumnsAreWholeBlocksUpToFifteen) {
    Platform::SceneManager scenes;
    // The fields are set before Refresh() so that the noise is built from them. The return type is
    // spelled out because a lambda would otherwise deduce a value and try to copy the component.
    auto make = [&](int up) -> ChunkGeneratorBehaviour& {
        auto& generator = scenes.CreateGameObject("Generator").AddComponent<ChunkGeneratorBehaviour>();
        generator._up = up;
        generator._frequency = 0.05f;
        generator._width = generator._height = 16;
        generator.Refresh();
        return generator;
    };
    // Two generators write into two separate worlds, so equal columns can only come from equal
    // noise and not from shared chunks.
    TestWorld first, second;
    ChunkGeneratorBehaviour& a = make(20);
    ChunkGeneratorBehaviour& b = make(20);
    // The second chunk has a negative x and covers x from -16 to -1 and z from 32 to 47. The loops
    // below also visit chunks that were not generated; those columns are 0 in both worlds.
    for (const int3 chunk : {int3{0, 0, 0}, int3{-1, 0, 2}}) {
        a.Generate(first.World, *first.Queue, chunk);
        b.Generate(second.World, *second.Queue, chunk);
    }
    int tallest = 0, columns = 0;
    for (int x = -16; x < 16; ++x)
        for (int z = 0; z < 48; ++z) {
            EXPECT_EQ(ColumnHeight(first.World, x, z), ColumnHeight(second.World, x, z)) << x << ", " << z;
            tallest = std::max(tallest, ColumnHeight(first.World, x, z));
            columns += ColumnHeight(first.World, x, z) > 0;
        }
    EXPECT_LE(tallest, 15);
    // Guards the comparison above, which two empty worlds would pass as well.
    EXPECT_GT(columns, 0);
    // A column's height is the noise there, clamped to 0..1, times the scale, rounded up.
    for (const auto& [x, z] : {std::pair{3, 4}, std::pair{-7, 40}}) {
        // The noise is sampled at world positions, not at positions within the chunk, so one
        // column is taken from each generated chunk, one of them at a negative x.
        const float noise = a.Noise()->GetNoise(static_cast<float>(x), static_cast<float>(z));
        // Noise 0.33 gives 6.6 and so 7 blocks; 0.9 gives 18, which is cut to 15; anything below
        // zero gives an empty column.
        const int expected =
            static_cast<int>(std::ceil(std::clamp(std::clamp(noise, 0.0f, 1.0f) * 20.0f, 0.0f, 15.0f)));
        EXPECT_EQ(ColumnHeight(first.World, x, z), expected) << x << ", " << z;
    }
}

TEST(ChunkGeneratorTest, ChangingTheNoiseTypeRebuildsTheNoiseBeforeTheNextChunk) {
    Platform::SceneManager scenes;
    auto& generator = scenes.CreateGameObject("Generator").AddComponent<ChunkGeneratorBehaviour>();
    generator._width = generator._height = 8;
    TestWorld world;
    // Refresh() was not called here: the first Generate builds the noise itself, with the default
    // type and seed checked below.
    generator.Generate(world.World, *world.Queue, {0, 0, 0});
    ASSERT_NE(generator.Noise(), nullptr);
    EXPECT_EQ(generator.Noise()->Type(), Platform::Spatial::NoiseType::Perlin);
    EXPECT_EQ(generator.Noise()->Seed(), 1337);
    // Only the field changes. The next Generate has to notice that the type differs from that of
    // the noise it holds.
    generator.Type = Platform::Spatial::NoiseType::Billow;
    generator.Generate(world.World, *world.Queue, {1, 0, 0});
    EXPECT_EQ(generator.Noise()->Type(), Platform::Spatial::NoiseType::Billow);
    ASSERT_NE(generator.Preview(), nullptr);
    EXPECT_EQ(generator.Preview()->Texture()->Width(), 256);
    // One sample for each cell of the 8 x 8 grid; the preview texture keeps its own size of 256.
    EXPECT_EQ(generator.NoiseData().size(), 64u);
}

TEST(ChunkGeneratorTest, TheBoxGeneratorWritesItsCellsAsRawVoxelsAndNothingElse) {
    TestWorld world;
    Chunk& chunk = *world.World.CreateChunkAt({0, 0, 0});
    // A marker outside the box with an id other than 2, so the count below skips it and any stray
    // write would show.
    chunk.Blocks[5] = Voxel{9, 1, 2, 3};
    Platform::SceneManager scenes;
    auto& box = scenes.CreateGameObject("Box").AddComponent<BoxBlockChunkGenerator>();
    box._blockId = 2;
    box._start = {1, 2, 3};
    box._size = {2, 1, 3};
    box.Generate(world.World, chunk, {0, 0, 0});
    int written = 0;
    for (const Voxel& voxel : chunk.Blocks) written += voxel.Id == 2;
    EXPECT_EQ(written, 6);
    // The far corner of the box, start + size - 1: (1 + 2 - 1, 2 + 1 - 1, 3 + 3 - 1) = (2, 2, 5).
    const Voxel& corner = chunk.Blocks[static_cast<size_t>(world.World.Index().GetIndexFromPosition(2, 2, 5))];
    EXPECT_EQ(corner, (Voxel{2, 0, 0, 15})) << "skylight 15, every other byte 0";
    EXPECT_EQ(chunk.Blocks[5], (Voxel{9, 1, 2, 3}));
    // With a size of 2 the box now reaches x = 16, one past the last cell. The cell at x = 15 is
    // inside the chunk yet must stay empty, so the range has to be checked before anything is
    // written.
    box._start = {15, 0, 0};
    EXPECT_THROW(box.Generate(world.World, chunk, {0, 0, 0}), IndexOutOfRangeError) << "a box leaving the chunk";
    EXPECT_EQ(chunk.Blocks[static_cast<size_t>(world.World.Index().GetIndexFromPosition(15, 0, 0))], Voxel{});
}

TEST(ChunkGeneratorTest, TheSingleBlockGeneratorAddsThePaletteEntryItNeeds) {
    TestWorld world;
    Chunk& chunk = *world.World.CreateChunkAt({0, 0, 0});
    Platform::SceneManager scenes;
    auto& single = scenes.CreateGameObject("Single").AddComponent<SingleBlockChunkGenerator>();
    single._blockId = 2;
    single._index = 17;
    single.Generate(world.World, chunk, {0, 0, 0});
    // Id 2 was not an entry of this chunk, so it was taken as a block of the world's palette and
    // added. Chunk entries start at 1 here.
    EXPECT_EQ(chunk.Blocks[17].Id, 1) << "the glass became the chunk's first entry";
    EXPECT_EQ(chunk.GetBlock(1)->Name, "Glass.Block");
    single._index = 18;
    // Depends on the call before it: entry 1 now exists, so cell 18 refers to the same glass entry
    // as cell 17.
    single._blockId = 1;
    single.Generate(world.World, chunk, {0, 0, 0});
    EXPECT_EQ(chunk.Blocks[18].Id, 1) << "entry 1 exists, so the id is used as it is";
}

TEST(NoiseLayerTest, TheCompoundWeighsItsLayersThroughItsCurveAndPreviewsShowGrey) {
    Flat half(0.5f), quarter(0.25f);
    CompoundNoiseLayer compound;
    compound.SetLayers({&half, &quarter}, {0.5f, 2.0f}, Platform::Tweening::AnimationCurve::Linear(0, 0, 2, 1));
    // Weighted sum 0.5 * 0.5 + 0.25 * 2 = 0.75; the curve runs from (0, 0) to (2, 1) and halves it
    // to 0.375.
    EXPECT_FLOAT_EQ(compound.GetNoise(3, 4), (0.25f + 0.5f) / 2.0f);
    CompoundNoiseLayer short_;
    // Two layers with a single weight are accepted here; the mismatch only surfaces when the noise
    // is read.
    short_.SetLayers({&half, &quarter}, {1.0f}, {});
    EXPECT_THROW(short_.GetNoise(0, 0), IndexOutOfRangeError);

    NoisePreview preview(4);
    preview.Refresh(Flat(1.5f));
    EXPECT_EQ(preview.Texture()->GetPixel(3, 2), (Platform::Color{1.5f, 1.5f, 1.5f, 1.0f})) << "a layer is not clamped";
    // The first index is x and the second y, so the value at [x, y] sits at x * 2 + y: 0.25 is [0,
    // 1] and 2 is [1, 0]. Unlike a layer, a grid is clamped to 0..1, so -1 becomes 0. Pixels
    // outside the grid are overwritten with black, leaving nothing of the previous refresh.
    preview.Refresh({-1.0f, 0.25f, 2.0f, 0.5f}, 2, 2);
    EXPECT_EQ(preview.Texture()->GetPixel(0, 1).r, 0.25f) << "grid [0, 1]";
    EXPECT_EQ(preview.Texture()->GetPixel(1, 0).r, 1.0f) << "grid [1, 0], clamped";
    EXPECT_EQ(preview.Texture()->GetPixel(0, 0).r, 0.0f);
    EXPECT_EQ(preview.Texture()->GetPixel(3, 3), (Platform::Color{0, 0, 0, 1})) << "beyond the grid";

    NoiseLayer perlin;
    perlin.Offset = {0.5f, 0.5f};
    perlin.Scale = 2.0f;
    // The position is divided by the scale before the offset is added: 1 / 2 + 0.5 = 1 and 3 / 2 +
    // 0.5 = 2.
    EXPECT_FLOAT_EQ(perlin.GetNoise(1.0f, 3.0f), Platform::Spatial::PerlinNoise(1.0f, 2.0f));
}
