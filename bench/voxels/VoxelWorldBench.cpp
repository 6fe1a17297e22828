// Hot paths of the voxel world: model file reading and writing, voxel reads and writes by world cell
// (each beside a plain hash map of flat chunk arrays).
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "platform/files/FileIo.hpp"
#include "support/SideBySide.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"

using namespace Voxels;

namespace {

// Times saving, loading, reading and writing a world of 64 chunks, and sets the cell reads and
// writes beside a hash map of flat arrays. Most benchmarks use one BenchWorld and one
// ReferenceWorld, each built on first use and kept until the program ends. The write benchmarks
// change these shared worlds, so what a later benchmark finds there depends on which ones ran
// before it. SameWrites and WriteRandomRatio build fresh worlds instead, and so neither depend on
// the shared ones nor disturb them.
class ShapeStub : public MeshVoxelPrefab {
public:
    const std::string& Name() const override { return _name; }
    MeshPrefab CreateTriangles(const std::vector<float2>&, float) override { return {}; }
    MeshPrefab CreateTrianglesWithDefaultTexture(float) override { return {}; }

private:
    std::string _name = "Stairs";
};

Block Plain(const char* id, int16_t tile) {
    Block block;
    block.Id = id;
    block.Mesh = EBlockMesh::Block;
    block.Textures = std::vector<int16_t>(6, tile);
    return block;
}

struct BenchWorld {
    BenchWorld() {
        auto database = std::make_shared<BlocksDatabase>();
        database->Meshes.push_back(std::make_shared<ShapeStub>());
        Block stairs = Plain("Stairs.Block", 8);
        stairs.Mesh = EBlockMesh::Mesh;
        // The same name that ShapeStub reports.
        stairs.Prefab = "Stairs";
        stairs.Transparency = 0xF0;
        std::vector<Block> blocks{Plain("Stone.Block", 3), Plain("Dirt.Block", 2), Plain("Grassy.Block", 1),
                                  Plain("Planks.Block", 8), stairs};
        World = std::make_unique<VoxelWorld>(database, int3{16, 16, 16}, std::make_shared<Pallete>(database, blocks),
                                             std::make_shared<VoxelRenderingQueue>());
        // 8 x 8 chunks of layered ground with scattered planks and turned stairs above it.
        std::mt19937 random(1);
        // The generator's seed is fixed, so every BenchWorld gets the same blocks and the same
        // Cells.
        for (int cx = 0; cx < 8; ++cx) {
            for (int cz = 0; cz < 8; ++cz) {
                World->CreateChunkAt(int3{cx, 0, cz});
                for (int x = 0; x < 16; ++x) {
                    for (int z = 0; z < 16; ++z) {
                        const int3 base{cx * 16 + x, 0, cz * 16 + z};
                        World->SetVoxel(base, "Stone.Block", 0);
                        World->SetVoxel(base + int3{0, 1, 0}, "Dirt.Block", 0);
                        World->SetVoxel(base + int3{0, 2, 0}, "Dirt.Block", 0);
                        World->SetVoxel(base + int3{0, 3, 0}, "Grassy.Block", 0);
                        // Drawn for every column, whether or not planks are placed. Adding or
                        // removing a draw here shifts all later ones, the Cells list included.
                        if (random() % 7 == 0) World->SetVoxel(base + int3{0, 4, 0}, "Planks.Block", 0);
                        if (random() % 11 == 0)
                            World->SetVoxel(base + int3{0, 5, 0}, "Stairs.Block", static_cast<uint8_t>(random() % 4));
                    }
                }
                // Has to follow the filling, as it goes by each cell's Id. Every filled cell gets
                // the Up flag, even a buried one, so the flags are settled without meshing.
                for (auto& voxel : World->GetChunk(int3{cx, 0, cz})->Blocks)
                    voxel.Visibility = voxel.Id != 0 ? static_cast<uint8_t>(EDirectionFlags::Up) : 0;
            }
        }
        // Heights cover the full 0 to 15 while the blocks end at 5, so about five in eight of
        // these cells start out empty. The same cell may come up twice.
        for (int i = 0; i < 4096; ++i)
            Cells.push_back(int3{static_cast<int>(random() % 128), static_cast<int>(random() % 16),
                                 static_cast<int>(random() % 128)});
    }
    std::unique_ptr<VoxelWorld> World;
    std::vector<int3> Cells;
};

BenchWorld& Shared() {
    static BenchWorld world;
    return world;
}

std::filesystem::path ModelPath() { return std::filesystem::temp_directory_path() / "vv-bench-64-chunks.vox"; }

// The model benchmarks' file goes when the program ends, so runs leave nothing in the temporary folder.
struct RemoveModelAtExit {
    ~RemoveModelAtExit() {
        // With an error code the removal does not throw out of the destructor, and a run that
        // saved no model simply finds nothing to remove.
        std::error_code ignored;
        std::filesystem::remove(ModelPath(), ignored);
    }
} removeModelAtExit;

void BM_SaveModel64Chunks(benchmark::State& state) {
    auto& world = *Shared().World;
    for (auto _ : state) VoxelSaveController::Save(world, ModelPath(), 0x3F);
    // The size is read after the loop, when the file is sure to have been written, and counted
    // once per save; the world does not change between saves.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(ModelPath())));
}
BENCHMARK(BM_SaveModel64Chunks)->Unit(benchmark::kMillisecond);

void BM_LoadModel64ChunksFromBytes(benchmark::State& state) {
    auto& world = *Shared().World;
    // Saves its own file first, so it can run without BM_SaveModel64Chunks. Reading the file back
    // is also kept outside the timed loop, which leaves only the decoding.
    VoxelSaveController::Save(world, ModelPath(), 0x3F);
    const auto bytes = Platform::Files::ReadWholeFile(ModelPath());
    std::vector<std::string> names;
    for (auto _ : state) {
        names.clear();
        auto map = VoxelSaveController::Load(world, std::span<const uint8_t>(bytes), names);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadModel64ChunksFromBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadModel64ChunksFromFile(benchmark::State& state) {
    auto& world = *Shared().World;
    VoxelSaveController::Save(world, ModelPath(), 0x3F);
    std::vector<std::string> names;
    for (auto _ : state) {
        names.clear();
        // Goes through the path each time, so file access is part of the time, unlike in the
        // benchmark above.
        auto map = VoxelSaveController::Load(world, ModelPath(), names);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadModel64ChunksFromFile)->Unit(benchmark::kMicrosecond);

// The plain reference: a hash map of chunk coordinates to a flat 16 x 16 x 16 array of cells, each
// holding its block id (no palette), filled with the same blocks as the shared world.
struct ReferenceWorld {
    using Cells = std::array<Voxel, 4096>;

    // Copies cell by cell at the same index, so the flat arrays share the chunk's cell order. Only
    // the block id is taken over; the other fields are set to zero.
    explicit ReferenceWorld(VoxelWorld& world) {
        for (auto [key, chunk] : world.ChunkMap()) {
            auto cells = std::make_unique<Cells>();
            for (size_t i = 0; i < cells->size(); ++i) (*cells)[i] = Voxel{BlockOf(*chunk, i), 0, 0, 0};
            Chunks.emplace(key, std::move(cells));
        }
    }
    // A chunk cell holds an index into that chunk's own palette, with 0 for empty, so the same
    // index can mean different blocks in two chunks. Going through the palette gives an id that
    // can be compared across chunks. Only the low byte is kept, so block ids have to fit in 8
    // bits.
    static uint8_t BlockOf(const Chunk& chunk, size_t cell) {
        const uint8_t index = chunk.Blocks[cell].Id;
        return index == 0 ? 0 : static_cast<uint8_t>(chunk.Pallete[index]->Id.Value & 0xFF);
    }
    // z runs fastest, then y, then x: cell (17, 3, 5) gives 5 + 1 * 256 + 3 * 16 = 309. This must
    // stay the order of Chunk::Blocks, since the constructor and Matches pair the two by plain
    // index.
    static int32_t Cell(int3 w) { return (w.z & 15) + (w.x & 15) * 256 + (w.y & 15) * 16; }
    bool TryGet(int3 w, Voxel& voxel) const {
        // The shift rounds down, so negative cells work too: x = -1 lies in chunk -1, at position
        // 15 within it.
        const auto found = Chunks.find(int3{w.x >> 4, w.y >> 4, w.z >> 4});
        if (found == Chunks.end()) return false;
        voxel = (*found->second)[static_cast<size_t>(Cell(w))];
        return true;
    }
    void Set(int3 w, uint8_t block) {
        const auto found = Chunks.find(int3{w.x >> 4, w.y >> 4, w.z >> 4});
        // A write outside the copied chunks is dropped; no chunk is created for it.
        if (found != Chunks.end()) (*found->second)[static_cast<size_t>(Cell(w))] = Voxel{block, 0, 0, 0};
    }
    // Whether every cell of the world holds the block this one holds there.
    bool Matches(VoxelWorld& world) const {
        // Goes through the chunks copied at construction and compares block ids only, not the
        // other voxel fields.
        for (const auto& [key, cells] : Chunks) {
            Chunk* chunk = nullptr;
            if (!world.TryGetChunk(key, chunk)) return false;
            for (size_t i = 0; i < cells->size(); ++i)
                if (BlockOf(*chunk, i) != (*cells)[i].Id) return false;
        }
        return true;
    }
    std::unordered_map<int3, std::unique_ptr<Cells>, Int3Hash> Chunks;
};

ReferenceWorld& Reference() {
    // A snapshot of the shared world at the first call. Writes to either one afterwards do not
    // reach the other.
    static ReferenceWorld reference(*Shared().World);
    return reference;
}

// Every cell of the 8 x 8 chunks, z fastest: runs of 16 cells per chunk, 8 chunks per row.
int3 SequentialCell(size_t i) {
    // The low 7 bits are z, the next 4 are y and the next 7 are x: i = 5000 = 2 * 2048 + 7 * 128 +
    // 8 gives (2, 7, 8). Higher bits are masked off, so a counter that keeps growing starts over
    // after 262,144 cells.
    return int3{static_cast<int>((i >> 11) & 127), static_cast<int>((i >> 7) & 15), static_cast<int>(i & 127)};
}

void BM_ReadRandom_World(benchmark::State& state) {
    auto& shared = Shared();
    size_t i = 0;
    Voxel voxel;
    Chunk* chunk = nullptr;
    for (auto _ : state) {
        // The mask wraps the counter over the 4,096 entries of Cells, so it must change along with
        // that list's length.
        benchmark::DoNotOptimize(shared.World->TryGetVoxel(shared.Cells[i++ & 4095], voxel, chunk));
        benchmark::DoNotOptimize(voxel);
    }
}
BENCHMARK(BM_ReadRandom_World);

void BM_ReadRandom_Reference(benchmark::State& state) {
    auto& shared = Shared();
    auto& reference = Reference();
    size_t i = 0;
    Voxel voxel;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference.TryGet(shared.Cells[i++ & 4095], voxel));
        benchmark::DoNotOptimize(voxel);
    }
}
BENCHMARK(BM_ReadRandom_Reference);

void BM_ReadSequential_World(benchmark::State& state) {
    auto& world = *Shared().World;
    size_t i = 0;
    Voxel voxel;
    Chunk* chunk = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.TryGetVoxel(SequentialCell(i++), voxel, chunk));
        benchmark::DoNotOptimize(voxel);
    }
}
BENCHMARK(BM_ReadSequential_World);

void BM_ReadSequential_Reference(benchmark::State& state) {
    auto& reference = Reference();
    size_t i = 0;
    Voxel voxel;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference.TryGet(SequentialCell(i++), voxel));
        benchmark::DoNotOptimize(voxel);
    }
}
BENCHMARK(BM_ReadSequential_Reference);

// Block 4 written at every random cell, or at every cell in row order, into a fresh world and its
// reference: both must hold the same blocks after.
bool SameWrites(bool random) {
    // A fresh world keeps the check's writes out of the shared one that the benchmarks time.
    BenchWorld fresh;
    ReferenceWorld reference(*fresh.World);
    const size_t count = random ? fresh.Cells.size() : size_t{128 * 16 * 128};
    for (size_t i = 0; i < count; ++i) {
        const int3 cell = random ? fresh.Cells[i] : SequentialCell(i);
        // The typed 4 is a block id, which the world turns into a palette index. Matches turns it
        // back, so the check covers that step as well.
        fresh.World->SetVoxel(cell, uint8_t{4}, uint8_t{0});
        reference.Set(cell, uint8_t{4});
    }
    return reference.Matches(*fresh.World);
}

// Writes by block id go through the chunk palette (an existing entry) and the redraw queue.
void BM_WriteRandom_World(benchmark::State& state) {
    auto& shared = Shared();
    size_t i = 0;
    // From the second pass over Cells on, each write puts block 4 where it already stands.
    for (auto _ : state) shared.World->SetVoxel(shared.Cells[i++ & 4095], uint8_t{4}, uint8_t{0});
}
BENCHMARK(BM_WriteRandom_World);

// The voxel form, as rollbacks write: no palette step.
void BM_WriteRandomVoxel_World(benchmark::State& state) {
    auto& shared = Shared();
    size_t i = 0;
    // Here the 2 is a palette index, so it stands for whichever block the cell's chunk keeps at
    // that place.
    for (auto _ : state) shared.World->SetVoxel(shared.Cells[i++ & 4095], Voxel{2, 0, 0, 0});
}
BENCHMARK(BM_WriteRandomVoxel_World);

void BM_WriteRandom_Reference(benchmark::State& state) {
    // No return is needed, because the timed loop does not run once an error is set.
    if (!SameWrites(true)) state.SkipWithError("the world and the reference hold different blocks");
    auto& shared = Shared();
    auto& reference = Reference();
    size_t i = 0;
    for (auto _ : state) {
        reference.Set(shared.Cells[i++ & 4095], uint8_t{4});
        // Makes the compiler treat memory as read after each write, so it cannot drop or merge the
        // stores.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteRandom_Reference);

// The world's writes at the random cells beside the reference's in one run: alternating rounds of
// all 4,096 cells each, ratio = world / reference (the median rounds).
void WriteRandomRatio(benchmark::State& state) {
    if (!SameWrites(true)) return state.SkipWithError("the world and the reference hold different blocks");
    // Both sides start from the same untouched blocks, whatever the other benchmarks wrote
    // earlier.
    BenchWorld fresh;
    ReferenceWorld reference(*fresh.World);
    VoxelWorld& world = *fresh.World;
    const std::vector<int3>& cells = fresh.Cells;
    Bench::SideBySide(
        state, [&] { for (const int3 cell : cells) world.SetVoxel(cell, uint8_t{4}, uint8_t{0}); },
        [&] {
            for (const int3 cell : cells) {
                reference.Set(cell, uint8_t{4});
                benchmark::ClobberMemory();
            }
        },
        static_cast<double>(cells.size()), "ns");
}
BENCHMARK(WriteRandomRatio)->Iterations(400);

void BM_WriteSequential_World(benchmark::State& state) {
    auto& world = *Shared().World;
    size_t i = 0;
    for (auto _ : state) world.SetVoxel(SequentialCell(i++), uint8_t{4}, uint8_t{0});
}
BENCHMARK(BM_WriteSequential_World);

void BM_WriteSequential_Reference(benchmark::State& state) {
    // Checks all 262,144 cells in row order before the timing starts.
    if (!SameWrites(false)) state.SkipWithError("the world and the reference hold different blocks");
    auto& reference = Reference();
    size_t i = 0;
    for (auto _ : state) {
        reference.Set(SequentialCell(i++), uint8_t{4});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteSequential_Reference);

void BM_SetVoxelByName(benchmark::State& state) {
    auto& shared = Shared();
    const std::string name = "Stairs.Block";
    size_t i = 0;
    for (auto _ : state) {
        // As 4,096 is a multiple of 4, each list entry gets the same last argument on every pass:
        // i = 1 and i = 4097 both write entry 1 with 1.
        shared.World->SetVoxel(shared.Cells[i & 4095], name, static_cast<uint8_t>(i & 3));
        ++i;
    }
}
BENCHMARK(BM_SetVoxelByName);

}  // namespace
